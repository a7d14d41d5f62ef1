"""The two full-screen backgrounds: the porch of the play screen and the
moonlit garden of the start screen (1920 x 1080 each)."""
import math

from svgkit import (OUTLINE, PALETTE as P, PUMPKIN_DEFS, blur, leaf, lin, ol, poly, pumpkin, rad, seeded, star,
                    svg, twinkles)

W, H = 1920, 1080
LEAF_COLORS = [P["leaf1"], P["leaf2"], P["leaf3"], "#e8782a"]


def _scatter_leaves(rng, count, box, size=(22, 38)):
    x0, y0, x1, y1 = box
    return "".join(leaf(rng.uniform(x0, x1), rng.uniform(y0, y1), rng.uniform(*size), rng.uniform(0, 360),
                        rng.choice(LEAF_COLORS)) for _ in range(count))


def _window(x, y, w, h):
    """A lit window with curtains and a pumpkin on the sill."""
    bar = 10
    s = (f'<rect x="{x - 18}" y="{y - 18}" width="{w + 36}" height="{h + 36}" rx="6" fill="{P["wood2"]}" {ol(5)}/>'
         f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="url(#winlight)" {ol(4)}/>'
         f'<path d="M{x},{y} q{w * 0.28},{h * 0.35} {w * 0.1},{h} h-{w * 0.1} z" fill="#8b2f3c" {ol(3)}/>'
         f'<path d="M{x + w},{y} q-{w * 0.28},{h * 0.35} -{w * 0.1},{h} h{w * 0.1} z" fill="#8b2f3c" {ol(3)}/>'
         f'<rect x="{x + w / 2 - bar / 2}" y="{y}" width="{bar}" height="{h}" fill="{P["wood2"]}" {ol(3)}/>'
         f'<rect x="{x}" y="{y + h * 0.45}" width="{w}" height="{bar}" fill="{P["wood2"]}" {ol(3)}/>'
         f'<rect x="{x - 30}" y="{y + h + 10}" width="{w + 60}" height="22" rx="4" fill="{P["wood3"]}" {ol(4)}/>')
    return s


def _grandparent(x, y):
    """The old grandparent, standing on the porch with a bowl of sweets;
    (x, y) is the point between the feet. About 520 tall, 230 wide."""
    skin, skin2 = "#f4c7a1", "#e3a882"
    hair, hair2 = "#e9e6ef", "#c4bfd0"
    g = [f'<g transform="translate({x},{y})">',
         f'<ellipse cx="0" cy="4" rx="108" ry="16" fill="#1f130c" opacity="0.45"/>']
    # Shoes, stockings, long dress and apron.
    for sx in (-28, 28):
        g.append(f'<rect x="{sx - 13}" y="-92" width="26" height="84" fill="#cfae90" {ol(4)}/>')
        g.append(f'<path d="M{sx - 26},-2 Q{sx - 26},-22 {sx},-22 Q{sx + 30},-22 {sx + 32},-2 Z" fill="#4a2a22" {ol(4)}/>')
    g.append(f'<path d="M-66,-300 Q0,-318 66,-300 L112,-96 Q0,-72 -112,-96 Z" fill="url(#dress)" {ol(6)}/>')
    g.append(f'<path d="M-46,-282 H46 L64,-112 Q0,-100 -64,-112 Z" fill="#f3ead8" {ol(5)}/>')
    g.append(f'<path d="M-58,-118 Q0,-106 58,-118" fill="none" stroke="#d7c7a8" stroke-width="4"/>')
    g.append(f'<rect x="-30" y="-196" width="60" height="44" rx="8" fill="#eadcc0" {ol(4)}/>')
    g.append(f'<path d="M-30,-186 H30" stroke="#c94f3c" stroke-width="4"/>')
    # Cardigan over the shoulders, buttons down its front.
    g.append(f'<path d="M-84,-372 Q0,-404 84,-372 L76,-292 Q0,-278 -76,-292 Z" fill="url(#cardigan)" {ol(6)}/>')
    g.append(f'<path d="M-22,-388 L0,-330 L22,-388" fill="#f3ead8" {ol(4)}/>')
    for by in (-320, -300):
        g.append(f'<circle cx="0" cy="{by}" r="5" fill="{P["brass"]}" {ol(2)}/>')
    # Arms bent forward round a bowl of sweets held at the waist.
    for side in (-1, 1):
        d = f"M{side * 76},-366 Q{side * 102},-320 {side * 62},-290"
        g.append(f'<path d="{d}" fill="none" {ol(34)}/>'
                 f'<path d="{d}" fill="none" stroke="#4f7f6a" stroke-width="26" stroke-linecap="round"/>')
        g.append(f'<circle cx="{side * 58}" cy="-290" r="15" fill="{skin}" {ol(4)}/>')
    g.append(f'<path d="M-82,-298 Q0,-292 82,-298 Q76,-244 0,-240 Q-76,-244 -82,-298 Z" fill="#c94f3c" {ol(5)}/>')
    g.append(f'<path d="M-70,-282 Q0,-272 70,-282" fill="none" stroke="#f3ead8" stroke-width="5"/>')
    for (cx, cy, c) in [(-44, -306, "#ff4f7e"), (-16, -312, "#ffd84a"), (14, -310, "#3f6fe0"),
                        (42, -306, "#62c05a"), (-28, -322, "#a63fd0"), (26, -324, "#f28a25")]:
        g.append(f'<circle cx="{cx}" cy="{cy}" r="12" fill="{c}" {ol(3)}/>')
    g.append(f'<ellipse cx="0" cy="-298" rx="82" ry="8" fill="#a83a2c" {ol(4)}/>')
    # Head: white bun, round glasses, a kind smile.
    g.append(f'<circle cx="0" cy="-494" r="26" fill="{hair}" {ol(5)}/>')
    g.append(f'<rect x="-14" y="-410" width="28" height="26" fill="{skin2}" {ol(4)}/>')
    g.append(f'<circle cx="0" cy="-438" r="50" fill="{skin}" {ol(6)}/>')
    g.append(f'<path d="M-52,-436 Q-56,-494 0,-494 Q56,-494 52,-436 Q40,-470 0,-472 Q-40,-470 -52,-436 Z" '
             f'fill="{hair}" {ol(5)}/>')
    g.append(f'<path d="M-30,-480 Q0,-490 30,-480" fill="none" stroke="{hair2}" stroke-width="4"/>')
    for ex in (-19, 19):
        g.append(f'<circle cx="{ex}" cy="-436" r="15" fill="#fff6e8" fill-opacity="0.5" stroke="{P["brass2"]}" '
                 f'stroke-width="4.5"/>')
        g.append(f'<path d="M{ex - 6},-434 Q{ex},-440 {ex + 6},-434" fill="none" {ol(3.5)}/>')
    g.append(f'<path d="M-4,-436 H4" stroke="{P["brass2"]}" stroke-width="4"/>')
    g.append(f'<path d="M-4,-424 Q0,-414 4,-424" fill="none" stroke="{skin2}" stroke-width="4" stroke-linecap="round"/>')
    g.append(f'<path d="M-16,-408 Q0,-396 16,-408" fill="none" {ol(4)}/>')
    for cx in (-34, 34):
        g.append(f'<circle cx="{cx}" cy="-416" r="8" fill="#ff8a8a" opacity="0.55"/>')
    g.append('</g>')
    return "".join(g)


def porch():
    rng = seeded("porch")
    defs = (PUMPKIN_DEFS +
            lin("wallgrad", [(0, "#2a2247"), (1, "#3e3159")]) +
            lin("floorgrad", [(0, "#6a4229"), (1, "#3e2617")]) +
            lin("doorgrad", [(0, "#8d5431"), (1, "#6a3d22")], 0, 0, 1, 0) +
            lin("beam", [(0, "#3a2416"), (1, "#2e1c12")]) +
            rad("lampglow", [(0, "#ffd978", 0.75), (0.35, "#ffb84f", 0.28), (1, "#ffb84f", 0)]) +
            rad("winlight", [(0, "#ffe9a3"), (0.7, "#ffc45e"), (1, "#e9903a")]) +
            rad("vignette", [(0.55, "#000000", 0), (1, "#0a0614", 0.55)], 0.5, 0.55, 0.75) +
            lin("dress", [(0, "#7a3d6a"), (1, "#4e2444")]) +
            lin("cardigan", [(0, "#5a9079"), (1, "#3f6b5a")]) +
            blur("soft", 6))
    b = [f'<rect width="{W}" height="{H}" fill="url(#wallgrad)"/>']
    # Clapboard siding: calm lines that give the wall texture without noise.
    for y in range(150, 800, 46):
        b.append(f'<rect x="0" y="{y}" width="{W}" height="6" fill="#241d3c" opacity="0.7"/>')
        b.append(f'<rect x="0" y="{y + 6}" width="{W}" height="3" fill="#4a3d68" opacity="0.5"/>')
    # Eave beam across the top: plain and dark so the sweet bag reads on it.
    b.append(f'<rect x="0" y="0" width="{W}" height="132" fill="url(#beam)"/>')
    b.append(f'<rect x="0" y="126" width="{W}" height="14" fill="#1f130c"/>')
    for x in range(0, W, 240):
        b.append(f'<rect x="{x}" y="0" width="3" height="126" fill="#4b3020" opacity="0.6"/>')
    # Bunting under the eave.
    flags = []
    for i, x in enumerate(range(20, W, 74)):
        if 1560 < x < W:  # keep the corner under the score panel plain
            continue
        c = ["#f28a25", "#7a3d9a", "#f2c230"][i % 3]
        sag = 10 * (1 - abs(((x % 370) - 185) / 185))
        flags.append(f'<polygon points="{poly([(x, 146 + sag), (x + 56, 146 + sag), (x + 28, 196 + sag)])}" '
                     f'fill="{c}" {ol(3)}/>')
    b.append(f'<path d="M0,146 ' + " ".join(f"Q{x + 185},166 {x + 370},146" for x in range(0, 1560, 370)) +
             f'" fill="none" stroke="{OUTLINE}" stroke-width="3"/>')
    b += flags
    # Lamp light washes the wall around the door.
    b.append(f'<circle cx="560" cy="380" r="520" fill="url(#lampglow)"/>')
    b.append(f'<circle cx="1290" cy="380" r="380" fill="url(#lampglow)" opacity="0.6"/>')
    b.append(_window(150, 300, 250, 300))
    b.append(_window(1520, 320, 250, 280))
    # Door frame, door and transom light.
    dx, dw, dy, db = 770, 380, 250, 800
    b.append(f'<rect x="{dx - 46}" y="{dy - 70}" width="{dw + 92}" height="{db - dy + 70}" rx="10" '
             f'fill="{P["wood2"]}" {ol(6)}/>')
    b.append(f'<path d="M{dx - 20},{dy - 8} a{dw / 2 + 20},60 0 0 1 {dw + 40},0 z" fill="#ffd06a" {ol(5)}/>')
    for k in range(1, 6):
        b.append(f'<line x1="{dx + dw / 2}" y1="{dy - 8}" x2="{dx - 20 + k * (dw + 40) / 6}" y2="{dy - 58 + abs(3 - k) * 12}" '
                 f'stroke="{P["wood2"]}" stroke-width="6"/>')
    b.append(f'<rect x="{dx}" y="{dy}" width="{dw}" height="{db - dy}" rx="6" fill="url(#doorgrad)" {ol(6)}/>')
    for (px, py, pw, ph) in [(dx + 36, dy + 40, 130, 200), (dx + dw - 166, dy + 40, 130, 200),
                             (dx + 36, dy + 290, 130, 220), (dx + dw - 166, dy + 290, 130, 220)]:
        b.append(f'<rect x="{px}" y="{py}" width="{pw}" height="{ph}" rx="8" fill="{P["wood2"]}" {ol(4)}/>')
        b.append(f'<rect x="{px + 12}" y="{py + 12}" width="{pw - 24}" height="{ph - 24}" rx="5" '
                 f'fill="{P["wood"]}" stroke="#4a2a17" stroke-width="3"/>')
    # A small leafy wreath high on the door with the knocker in it: the level
    # announcement floats over the middle of the door (y 360..610), where a
    # busy wreath would break up its letters.
    wx, wy = dx + dw / 2, dy + 66
    for i in range(16):
        a = i * 22.5
        lx = wx + 38 * math.cos(math.radians(a))
        ly = wy + 38 * math.sin(math.radians(a))
        b.append(leaf(lx, ly, 24, a + 90, LEAF_COLORS[i % 4]))
    b.append(f'<circle cx="{wx}" cy="{wy + 4}" r="17" fill="none" stroke="{P["brass"]}" stroke-width="7"/>')
    b.append(f'<circle cx="{wx}" cy="{wy + 4}" r="17" fill="none" stroke="{OUTLINE}" stroke-width="2" '
             f'stroke-dasharray="4 200"/>')
    b.append(f'<circle cx="{wx}" cy="{wy - 14}" r="8" fill="{P["brass2"]}" {ol(3)}/>')
    # The knob sits near the edge, clear of the announcement's lines.
    b.append(f'<circle cx="{dx + dw - 27}" cy="{dy + 365}" r="13" fill="{P["brass"]}" {ol(4)}/>')
    # Wall lantern left of the door, clear of the introduction page (x 585..1335).
    lx, ly = 510, 370
    b.append(f'<rect x="{lx - 8}" y="{ly - 90}" width="16" height="40" fill="{P["wood2"]}" {ol(3)}/>')
    b.append(f'<path d="M{lx - 40},{ly - 50} h80 l-14,-22 h-52 z" fill="#3b2a22" {ol(4)}/>')
    b.append(f'<rect x="{lx - 34}" y="{ly - 50}" width="68" height="92" fill="#ffe08a" {ol(4)}/>')
    b.append(f'<path d="M{lx},{ly - 50} v92 M{lx - 34},{ly - 4} h68" stroke="#3b2a22" stroke-width="4"/>')
    b.append(f'<path d="M{lx - 40},{ly + 42} h80 l-12,16 h-56 z" fill="#3b2a22" {ol(4)}/>')
    b.append(f'<circle cx="{lx}" cy="{ly - 4}" r="16" fill="#fff6d0" filter="url(#soft)"/>')
    # Porch floor in gentle perspective.
    b.append(f'<rect x="0" y="790" width="{W}" height="{H - 790}" fill="url(#floorgrad)"/>')
    b.append(f'<rect x="0" y="782" width="{W}" height="18" fill="{P["woodhi"]}" {ol(4)}/>')
    for i in range(-12, 13):
        x_top = 960 + i * 90
        x_bot = 960 + i * 190
        b.append(f'<line x1="{x_top}" y1="800" x2="{x_bot}" y2="{H}" stroke="#2e1b10" stroke-width="3" opacity="0.6"/>')
    for y in (860, 950, 1050):
        b.append(f'<line x1="0" y1="{y}" x2="{W}" y2="{y}" stroke="#2e1b10" stroke-width="2" opacity="0.35"/>')
    b.append(f'<rect x="{dx - 10}" y="806" width="{dw + 20}" height="60" rx="10" fill="#7a2d33" {ol(4)}/>')
    b.append(f'<rect x="{dx + 8}" y="818" width="{dw - 16}" height="36" rx="6" fill="none" stroke="#e7a33d" '
             f'stroke-width="3" stroke-dasharray="14 8"/>')
    b.append(_scatter_leaves(rng, 26, (20, 830, 1900, 1070)))
    # Pumpkins at both ends of the porch, out of the children's way.
    # The grandparent waits by the door, left of where the children stand.
    b.append(_grandparent(262, 1000))
    b.append(pumpkin(90, 960, 150, 120, "grin", True))
    b.append(pumpkin(50, 1030, 90, 70))
    b.append(pumpkin(1760, 935, 200, 160, "happy", True))
    b.append(pumpkin(1620, 1000, 120, 95, "grin", True))
    b.append(pumpkin(1870, 1015, 90, 75))
    b.append(f'<rect width="{W}" height="{H}" fill="url(#vignette)"/>')
    return svg(W, H, "\n".join(b), defs)


def garden():
    rng = seeded("garden")
    defs = (PUMPKIN_DEFS +
            lin("sky", [(0, "#120f33"), (0.55, "#2b2264"), (1, "#4b2f6e")]) +
            rad("moonglow", [(0, "#fff3c4", 0.55), (0.4, "#f7e9b0", 0.15), (1, "#f7e9b0", 0)]) +
            lin("hill1", [(0, "#2a2148"), (1, "#1c1634")]) +
            lin("hill2", [(0, "#221a3c"), (1, "#140f26")]) +
            lin("path", [(0, "#6b5a7a"), (1, "#3b2f4c")]) +
            rad("winlight", [(0, "#ffe9a3"), (0.7, "#ffc45e"), (1, "#e9903a")]) +
            blur("soft", 5))
    b = [f'<rect width="{W}" height="{H}" fill="url(#sky)"/>']
    b.append(twinkles(rng, 140, (0, 0, W, 600)))
    mx, my = 1640, 220
    b.append(f'<circle cx="{mx}" cy="{my}" r="380" fill="url(#moonglow)"/>')
    b.append(f'<circle cx="{mx}" cy="{my}" r="130" fill="{P["moon"]}" stroke="#e6d08e" stroke-width="4"/>')
    for (cx, cy, r) in [(-40, -30, 22), (30, 40, 30), (50, -50, 14), (-50, 55, 12)]:
        b.append(f'<circle cx="{mx + cx}" cy="{my + cy}" r="{r}" fill="#e9d79a" opacity="0.8"/>')
    # Bats around the moon.
    for (bx, by, s) in [(1480, 160, 1.0), (1780, 330, 0.8), (1560, 400, 0.6), (300, 120, 0.7)]:
        b.append(f'<g transform="translate({bx},{by}) scale({s})"><path d="M0,0 q-20,-22 -46,-10 q12,6 10,20 '
                 f'q-12,-8 -22,0 q14,2 18,16 q20,-14 40,-14 q20,0 40,14 q4,-14 18,-16 q-10,-8 -22,0 '
                 f'q-2,-14 10,-20 q-26,-12 -46,10 z" fill="#1a1230" {ol(3)}/></g>')
    # Far hills, the house on the left, a crooked tree on the right.
    b.append(f'<path d="M0,640 Q300,560 620,620 T1260,600 T1920,630 V1080 H0 Z" fill="url(#hill1)"/>')
    hx, hy = 120, 360
    b.append(f'<path d="M{hx},{hy + 120} L{hx + 200},{hy - 40} L{hx + 400},{hy + 120} Z" fill="#2b2040" {ol(6)}/>')
    b.append(f'<rect x="{hx + 30}" y="{hy + 110}" width="340" height="300" fill="#30254a" {ol(6)}/>')
    b.append(f'<rect x="{hx + 300}" y="{hy - 10}" width="44" height="90" fill="#30254a" {ol(5)}/>')
    for (wx, wy) in [(hx + 70, hy + 160), (hx + 250, hy + 160)]:
        b.append(f'<rect x="{wx}" y="{wy}" width="80" height="90" fill="url(#winlight)" {ol(4)}/>')
        b.append(f'<path d="M{wx + 40},{wy} v90 M{wx},{wy + 45} h80" stroke="#30254a" stroke-width="6"/>')
    b.append(f'<rect x="{hx + 165}" y="{hy + 290}" width="70" height="120" rx="30" fill="#ffcf6a" {ol(4)}/>')
    b.append(f'<circle cx="{hx + 200}" cy="{hy + 130}" r="26" fill="url(#winlight)" {ol(4)}/>')
    tx = 1620
    b.append(f'<path d="M{tx},{700} C{tx - 10},600 {tx + 20},520 {tx - 20},430 M{tx - 8},540 C{tx + 60},500 '
             f'{tx + 120},500 {tx + 170},450 M{tx - 14},480 C{tx - 80},440 {tx - 110},400 {tx - 140},340 '
             f'M{tx + 90},494 C{tx + 110},470 {tx + 110},440 {tx + 140},420" stroke="#16102a" stroke-width="24" '
             f'fill="none" stroke-linecap="round"/>')
    b.append(f'<path d="M0,760 Q420,690 900,740 T1920,720 V1080 H0 Z" fill="url(#hill2)"/>')
    # The garden path, wide at the front and narrowing to the house.
    b.append(f'<path d="M760,1080 C820,900 560,820 330,772 L380,764 C640,800 980,880 1160,1080 Z" '
             f'fill="url(#path)" opacity="0.55"/>')
    b.append(_scatter_leaves(rng, 12, (40, 900, 620, 1010)))
    b.append(_scatter_leaves(rng, 12, (1320, 880, 1880, 1060)))
    b.append(pumpkin(520, 930, 170, 130, "grin", True))
    b.append(pumpkin(380, 980, 110, 85, "happy", True))
    b.append(pumpkin(1430, 930, 180, 140, "happy", True))
    b.append(pumpkin(1610, 990, 120, 95, "grin", True))
    b.append(pumpkin(1790, 950, 150, 120))
    # Fence posts along the hill give depth without crowding the menu column.
    for x in list(range(20, 620, 90)) + list(range(1300, 1920, 90)):
        b.append(f'<path d="M{x},{760 - (x % 3) * 4} l12,-16 l12,16 v70 h-24 z" fill="#2a1f3a" {ol(3)}/>')
    b.append(f'<rect x="0" y="785" width="620" height="10" fill="#2a1f3a" {ol(2)}/>')
    b.append(f'<rect x="1300" y="780" width="620" height="10" fill="#2a1f3a" {ol(2)}/>')
    return svg(W, H, "\n".join(b), defs)
