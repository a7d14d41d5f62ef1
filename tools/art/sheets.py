"""Contact sheet and screen mock-ups of the rendered pictures, for review.

Usage: sheets.py GFX_DIR OUT_DIR
Writes contact_sheet.png (every picture on a checkerboard with its name),
mockup_play.png and mockup_start.png (1920 x 1080 screens composed from the
pictures at their layout positions) and half-size copies of the mock-ups (and of the
game-over screen) as the default 960 x 540 window shows them.
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONT = os.path.join(HERE, "..", "..", "res", "fonts", "griffy", "Griffy-Regular.ttf")


def font(size):
    try:
        return ImageFont.truetype(FONT, size)
    except OSError:
        return ImageFont.load_default()


def checker(w, h, s=16):
    img = Image.new("RGBA", (w, h), (200, 200, 200, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, h, s):
        for x in range(0, w, s):
            if (x // s + y // s) % 2:
                d.rectangle([x, y, x + s - 1, y + s - 1], fill=(150, 150, 150, 255))
    return img


def contact_sheet(gfx, out):
    files = []
    for dirpath, _, names in os.walk(gfx):
        for n in sorted(names):
            if n.endswith(".png"):
                files.append(os.path.relpath(os.path.join(dirpath, n), gfx))
    files.sort()
    cell, cols, label = 300, 6, 44
    rows = math.ceil(len(files) / cols)
    sheet = Image.new("RGBA", (cols * cell, rows * (cell + label)), (40, 34, 60, 255))
    d = ImageDraw.Draw(sheet)
    for i, rel in enumerate(files):
        img = Image.open(os.path.join(gfx, rel)).convert("RGBA")
        x0, y0 = (i % cols) * cell, (i // cols) * (cell + label)
        bg = checker(cell - 10, cell - 10)
        scale = min((cell - 20) / img.width, (cell - 20) / img.height, 4.0)
        th = img.resize((max(1, int(img.width * scale)), max(1, int(img.height * scale))),
                        Image.NEAREST if scale > 1 else Image.LANCZOS)
        bg.alpha_composite(th, ((bg.width - th.width) // 2, (bg.height - th.height) // 2))
        sheet.alpha_composite(bg, (x0 + 5, y0 + 5))
        # Name and size on two lines, the name shrunk until it fits its own cell.
        size = 20
        while size > 9 and d.textlength(rel, font=font(size)) > cell - 16:
            size -= 1
        d.text((x0 + 8, y0 + cell - 2), rel, font=font(size), fill=(255, 240, 200, 255))
        d.text((x0 + 8, y0 + cell + 20), f"{img.width} x {img.height}", font=font(16), fill=(200, 190, 160, 255))
    sheet.save(os.path.join(out, "contact_sheet.png"))


class Gfx:
    def __init__(self, root):
        self.root = root

    def get(self, rel):
        p = os.path.join(self.root, rel)
        return Image.open(p).convert("RGBA") if os.path.exists(p) else None


def paste(dst, img, x, y, scale=1.0, align=(0, 0), alpha=1.0, tint=None, angle=0.0):
    if img is None:
        return
    if tint:
        r, g, b, a = img.split()
        r = r.point(lambda v: v * tint[0] // 255)
        g = g.point(lambda v: v * tint[1] // 255)
        b = b.point(lambda v: v * tint[2] // 255)
        img = Image.merge("RGBA", (r, g, b, a))
    if scale != 1.0:
        img = img.resize((max(1, int(img.width * scale)), max(1, int(img.height * scale))), Image.LANCZOS)
    if angle:
        img = img.rotate(angle, Image.BICUBIC, expand=True)
    if alpha < 1.0:
        a = img.split()[3].point(lambda v: int(v * alpha))
        img.putalpha(a)
    dst.alpha_composite(img, (int(x - align[0] * img.width), int(y - align[1] * img.height)))


def strip_frame(img):
    return img.crop((1, 1, img.width - 1, img.height - 1))


def nine_patch(img, w, h, borders):
    """Stretches a marker-framed picture to w x h keeping borders (l, t, r, b)."""
    src = strip_frame(img)
    l, t, r, b = borders
    out = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    xs = [(0, l, 0, l), (l, src.width - r, l, w - r), (src.width - r, src.width, w - r, w)]
    ys = [(0, t, 0, t), (t, src.height - b, t, h - b), (src.height - b, src.height, h - b, h)]
    for sx0, sx1, dx0, dx1 in xs:
        for sy0, sy1, dy0, dy1 in ys:
            if sx1 > sx0 and sy1 > sy0 and dx1 > dx0 and dy1 > dy0:
                out.alpha_composite(src.crop((sx0, sy0, sx1, sy1)).resize((dx1 - dx0, dy1 - dy0)), (dx0, dy0))
    return out


def text_block(d, s, box, size, fill, anchor="mm"):
    x, y, w, h = box
    d.text((x + w / 2, y + h / 2), s, font=font(size), fill=fill, anchor=anchor)


SWEETS = ["sweet_lollipop2_blue", "sweet_chocolatebar3_blue", "sweet_candy3_pink", "sweet_candy2_yellow",
          "sweet_lollipop1_red", "sweet_candy1_purple", "sweet_chocolatebar2_green", "sweet_chocolatebar1_yellow"]
SLOT_TINTS = [(58, 75, 121), (78, 75, 134), (148, 81, 92), (121, 111, 58)]


def play(g, out):
    W, H = 1920, 1080
    s = Image.new("RGBA", (W, H), (0, 0, 0, 255))
    paste(s, g.get("bg.png"), 0, 0)
    d = ImageDraw.Draw(s)
    # Bag with four stacks.
    n = 4
    bx = int(0.5 * (W - (40 + 120 * n)))
    x = bx
    left, center, right = g.get("hud/bag_left.png"), g.get("hud/bag_center.png"), g.get("hud/bag_right.png")
    paste(s, left, x, 10)
    x += left.width if left else 20
    for _ in range(n):
        paste(s, center, x, 10)
        x += center.width if center else 120
    paste(s, right, x, 10)
    for i in range(n):
        sx, sy = bx + 30 + 120 * i, 28
        paste(s, g.get("hud/bag_slot_bg.png"), sx - 2, sy, tint=SLOT_TINTS[i])
        paste(s, g.get(SWEETS[i] + ".png"), sx + 40, sy + 40, 0.3125, (0.5, 0.5))
        paste(s, g.get("hud/bag_slot_bg_overlay.png"), sx - 2, sy)
        paste(s, g.get("hud/bag_slot_progress.png"), sx + 83, sy)
        full = g.get("hud/bag_slot_progress_overlay.png")
        if full:
            p = [0.3, 0.6, 0.9, 0.0][i]
            hpx = int(80 * p)
            if hpx > 0:
                s.alpha_composite(full.crop((0, 80 - hpx, full.width, 80)), (sx + 83, sy + 80 - hpx))
        paste(s, g.get("hud/bag_slot_counter.png"), sx + 76, sy + 53)
        text_block(d, str(i + 1), (sx + 74, sy + 56, 30, 30), 22, (255, 255, 255, 255))
    # HUD panel and its four rows.
    hud = g.get("hud/hud_top_right.png")
    paste(s, hud, W, 0, align=(1, 0))
    for (y, t) in [(10, "12.345"), (76, "8"), (130, "1 / 3"), (184, "57s")]:
        d.text((1910, y + 30), t, font=font(40), fill=(235, 235, 235, 255), anchor="rm")
    # Children at the door with their wishes.
    kids = ["receiver_witch.png", "receiver_mummy.png", "receiver_werewolf.png", "receiver_witch.png"]
    for i, k in enumerate(kids):
        img = g.get(k)
        cx = 400 + 300 * i
        paste(s, img, cx, 810)
        wish = Image.new("RGBA", (120, 120), (0, 0, 0, 0))
        wd = ImageDraw.Draw(wish)
        wd.ellipse([30, 30, 90, 90], fill=(200, 60, 60, 128))
        paste(wish, g.get(SWEETS[i + 2] + ".png"), 60, 60, 0.2578125, (0.5, 0.5))
        paste(s, wish, cx + 65, 810 + 110, alpha=0.65)
        if img:
            d.rectangle([cx + 74, 810 + img.height - 11, cx + img.width - 74, 810 + img.height - 5],
                        fill=(30, 30, 30, 255))
            d.rectangle([cx + 75, 810 + img.height - 10, cx + 75 + (img.width - 150) * 0.6, 810 + img.height - 6],
                        fill=(220, 60, 40, 255))
    # The introduction page over the play field.
    pap = g.get("paper.png")
    if pap:
        px, py = int(960 - pap.width / 2), int(540 - pap.height / 2)
        paste(s, pap, px, py)
        d.text((px + 140, py + 170), "Blue Boodle", font=font(40), fill=(240, 240, 240, 255))
        d.multiline_text((px + 140, py + 230), "A new sweet for the bag!\nDrag it to a child who wants it.",
                         font=font(30), fill=(20, 20, 20, 255))
        win = Image.new("RGBA", (255, 255), (0, 0, 0, 0))
        sun = g.get("sunburst.png")
        if sun:
            # Rotation centre (px + 150 + w/4, py + 390 + h/4), in window coordinates.
            c = (150 + sun.width * 0.25 - 155, 390 + sun.height * 0.25 - 395)
            paste(win, sun.rotate(15, Image.BICUBIC), c[0], c[1], align=(0.5, 0.5), alpha=0.25)
        paste(win, g.get(SWEETS[0] + ".png"), 128, 128 + 5, 1.0, (0.5, 0.5))
        ov = g.get("paper_item_overlay.png")
        if ov:
            win.alpha_composite(ov.crop((5, 5, 260, 260)), (0, 0))
        s.alpha_composite(win, (px + 155, py + 395))
        text_block(d, "Click to continue", (px + 140, py + 650, 470, 60), 30, (120, 90, 50, 255))
    cur = g.get("cursor.png")
    if cur:
        s.alpha_composite(cur.crop((32, 0, 64, 32)), (1100 - 16, 600 - 16))
    s.save(os.path.join(out, "mockup_play.png"))
    s.resize((960, 540), Image.LANCZOS).save(os.path.join(out, "mockup_play_960.png"))


# Words on the mock-ups and the pictures with words, by language.
LANGUAGES = {
    "en": {"suffix": "", "welcome": "Welcome back Old Joe.", "hint": "Hit ESCAPE to return to main menu",
           "buttons": ["Start Game", "Profile", "Small Window", "Full Window", "Exit"]},
    "de": {"suffix": "_de", "welcome": "Willkommen zurück, Old Joe.", "hint": "Mit ESCAPE zurück zum Hauptmenü",
           "buttons": ["Spiel starten", "Profil", "Kleines Fenster", "Großes Fenster", "Beenden"]},
}


def _tag(lang):
    return "" if lang == "en" else "_" + lang


def start(g, out, lang="en"):
    words = LANGUAGES[lang]
    W, H = 1920, 1080
    s = Image.new("RGBA", (W, H), (0, 0, 0, 255))
    paste(s, g.get("bg_startscreen.png"), 0, 0)
    paste(s, g.get(f"logo{words['suffix']}.png"), 960, 320, align=(0.5, 0.5))
    d = ImageDraw.Draw(s)
    d.text((960, 600), words["welcome"], font=font(32), fill=(235, 235, 235, 255), anchor="mt")
    btn = g.get("gui/button_default.png")
    hov = g.get("gui/button_default_hover.png")
    boxes = [(760, 700, 400, 50), (760, 770, 400, 50), (760, 875, 190, 50), (970, 875, 190, 50), (760, 980, 400, 50)]
    for i, (label, (x, y, w, h)) in enumerate(zip(words["buttons"], boxes)):
        img = hov if i == 1 and hov else btn
        if img:
            s.alpha_composite(nine_patch(img, w, h, (20, 15, 20, 15)), (x, y))
        text_block(d, label, (x, y + 1, w, h), 28, (255, 255, 255, 128))
        text_block(d, label, (x, y, w, h), 28, (25, 25, 25, 255))
    d.text((20, H - 40), "v0.1.4c", font=font(20), fill=(190, 150, 0, 204))
    s.save(os.path.join(out, f"mockup_start{_tag(lang)}.png"))
    s.resize((960, 540), Image.LANCZOS).save(os.path.join(out, f"mockup_start{_tag(lang)}_960.png"))


def over(g, out, lang="en"):
    words = LANGUAGES[lang]
    W, H = 1920, 1080
    s = Image.new("RGBA", (W, H), (0, 0, 0, 255))
    paste(s, g.get("bg.png"), 0, 0)
    s.alpha_composite(Image.new("RGBA", (W, H), (0, 0, 0, 153)))
    paste(s, g.get(f"gameover{words['suffix']}.png"), 960, 380, align=(0.5, 0.5))
    d = ImageDraw.Draw(s)
    text_block(d, words["hint"], (660, 690, 600, 100), 40, (235, 235, 235, 255))
    s.resize((960, 540), Image.LANCZOS).save(os.path.join(out, f"mockup_gameover{_tag(lang)}_960.png"))


def main():
    gfx, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    contact_sheet(gfx, out)
    g = Gfx(gfx)
    play(g, out)
    for lang in LANGUAGES:
        start(g, out, lang)
        over(g, out, lang)
    print(f"sheets: wrote the contact sheet and mock-ups to {out}")


if __name__ == "__main__":
    main()
