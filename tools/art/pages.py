"""Title pictures and the introduction page: logo, game-over picture, paper
page, its item frame, the sunburst and the mouse cursor."""
import math

from svgkit import OUTLINE, PALETTE as P, PUMPKIN_DEFS, blur, leaf, lin, ol, poly, pumpkin, rad, seeded, star, svg


def _title_text(x, y, size, text, fill="url(#titlefill)", stroke_w=14):
    common = f'x="{x}" y="{y}" font-family="Griffy" font-size="{size}" text-anchor="middle"'
    return (f'<text {common} fill="{OUTLINE}" stroke="{OUTLINE}" stroke-width="{stroke_w + 10}" '
            f'stroke-linejoin="round" opacity="0.45" transform="translate(6,8)">{text}</text>'
            f'<text {common} fill="{fill}" stroke="{OUTLINE}" stroke-width="{stroke_w}" stroke-linejoin="round" '
            f'paint-order="stroke">{text}</text>'
            f'<text {common} fill="none" stroke="#fff3c8" stroke-width="2" opacity="0.5" '
            f'transform="translate(-2,-3)">{text}</text>')


def _cauldron(cx, cy, s):
    """The brimming kettle of the title: a round pot overflowing with sweets."""
    g = [f'<g transform="translate({cx},{cy}) scale({s})">']
    g.append(f'<ellipse cx="0" cy="40" rx="120" ry="22" fill="#140d24" opacity="0.5"/>')
    # Sweets heaped over the brim.
    for (x, y, c) in [(-60, -62, "#e23b3b"), (-10, -78, "#3f6fe0"), (44, -64, "#f4c430"), (-34, -50, "#a63fd0"),
                      (18, -50, "#3fbf4f"), (66, -44, "#ff6fa0")]:
        g.append(f'<circle cx="{x}" cy="{y}" r="26" fill="{c}" {ol(5)}/>')
        g.append(f'<circle cx="{x - 8}" cy="{y - 9}" r="7" fill="#ffffff" opacity="0.6"/>')
    g.append(f'<rect x="40" y="-130" width="9" height="70" rx="4" fill="#f6e6c4" {ol(4)} transform="rotate(20)"/>')
    g.append(f'<circle cx="82" cy="-128" r="30" fill="url(#swirl)" {ol(5)}/>')
    g.append(f'<path d="M-110,-30 Q-118,60 -60,80 H60 Q118,60 110,-30 Z" fill="url(#pot)" {ol(7)}/>')
    g.append(f'<ellipse cx="0" cy="-30" rx="122" ry="24" fill="#3a3150" {ol(7)}/>')
    g.append(f'<ellipse cx="0" cy="-32" rx="100" ry="15" fill="#2a2238"/>')
    g.append(f'<path d="M-70,0 Q-74,40 -40,58" stroke="#8d84ad" stroke-width="8" fill="none" '
             f'stroke-linecap="round" opacity="0.7"/>')
    g.append(f'<path d="M-80,80 l-16,26 M80,80 l16,26" {ol(14)}/>')
    g.append(f'<path d="M-80,80 l-16,26 M80,80 l16,26" stroke="#4a4062" stroke-width="7" stroke-linecap="round"/>')
    g.append("</g>")
    return "".join(g)


# Words in the pictures, by language; the game picks the picture of the
# language its texts are in (logo.png and gameover.png for English).
SUBTITLE = {"en": "Sweets at the Door", "de": "Süßes an der Tür"}
GAME_OVER = {"en": ("Game Over", 170), "de": ("Spiel vorbei", 150)}


def logo(lang="en"):
    w, h = 1000, 440
    defs = (lin("titlefill", [(0, "#ffd25a"), (0.55, "#f89a2a"), (1, "#d9601a")]) +
            lin("pot", [(0, "#4c4266"), (1, "#241d36")]) +
            rad("swirl", [(0, "#ffffff"), (0.3, "#ff5a5a"), (0.6, "#ffffff"), (1, "#e23b3b")]) +
            rad("halo", [(0, "#ffb347", 0.45), (1, "#ffb347", 0)]) + PUMPKIN_DEFS)
    b = [f'<ellipse cx="500" cy="230" rx="490" ry="200" fill="url(#halo)"/>']
    b.append(_cauldron(500, 110, 0.62))
    b.append(_title_text(500, 300, 178, "Brimkettle"))
    b.append(f'<path d="M250,340 Q500,372 750,340" stroke="{OUTLINE}" stroke-width="12" fill="none" '
             f'stroke-linecap="round"/>')
    b.append(f'<path d="M250,340 Q500,372 750,340" stroke="#7a3d9a" stroke-width="6" fill="none" '
             f'stroke-linecap="round"/>')
    b.append(f'<text x="500" y="410" font-family="Griffy" font-size="52" text-anchor="middle" fill="#f6e6c4" '
             f'stroke="{OUTLINE}" stroke-width="8" paint-order="stroke">{SUBTITLE[lang]}</text>')
    b.append(pumpkin(110, 360, 110, 86, "grin", True))
    b.append(pumpkin(890, 360, 110, 86, "happy", True))
    for (x, y, a) in [(60, 290, 30), (940, 280, -40), (175, 400, 80), (830, 405, 10)]:
        b.append(leaf(x, y, 40, a, [P["leaf1"], P["leaf2"]][x % 2]))
    return svg(w, h, "\n".join(b), defs)


def gameover(lang="en"):
    w, h = 900, 420
    title, size = GAME_OVER[lang]
    defs = (lin("titlefill", [(0, "#fff0b0"), (0.5, "#ffb347"), (1, "#e0522a")]) +
            rad("halo", [(0, "#ffcf66", 0.5), (1, "#ffcf66", 0)]) + PUMPKIN_DEFS)
    b = [f'<ellipse cx="450" cy="220" rx="440" ry="200" fill="url(#halo)"/>']
    # An empty sweet bowl with one lonely wrapper: the night is over.
    b.append(f'<ellipse cx="450" cy="368" rx="170" ry="26" fill="#1a1230" opacity="0.5"/>')
    b.append(f'<path d="M300,300 Q310,380 450,384 Q590,380 600,300 Z" fill="#7a3d9a" {ol(6)}/>')
    b.append(f'<ellipse cx="450" cy="300" rx="150" ry="26" fill="#54276e" {ol(6)}/>')
    b.append(f'<path d="M330,320 Q360,360 420,366" stroke="#b77ad6" stroke-width="7" fill="none" '
             f'stroke-linecap="round"/>')
    b.append(f'<path d="M430,292 l22,-10 l18,12 l-22,10 z" fill="#f4c430" {ol(3)}/>')
    b.append(_title_text(450, 220, size, title))
    b.append(pumpkin(120, 330, 130, 100, "grin", True))
    b.append(pumpkin(780, 330, 130, 100, "grin", True))
    for (x, y, a) in [(200, 380, 20), (700, 385, -30), (60, 240, 60), (850, 230, -70)]:
        b.append(leaf(x, y, 42, a, [P["leaf1"], P["leaf2"], P["leaf3"]][x % 3]))
    return svg(w, h, "\n".join(b), defs)


def paper():
    """750 x 800 page. Title band at (130..620, 160..225) is dark for light
    text; the writing column (140..610) and the item window (155..410,
    395..650) stay light and plain."""
    w, h = 750, 800
    rng = seeded("paper")
    defs = (lin("pagefill", [(0, "#f7e8c2"), (1, "#ead39d")]) +
            rad("pageshade", [(0.6, "#ffffff", 0), (1, "#a9773d", 0.35)], 0.5, 0.5, 0.7) +
            lin("band", [(0, "#5a2c6e"), (1, "#3b1c4c")]))
    edge = []
    n = 40
    for i in range(n + 1):  # a gently torn outline, deterministic
        edge.append((30 + i * (w - 60) / n, 34 + rng.uniform(-4, 4)))
    for i in range(1, n + 1):
        edge.append((w - 30 + rng.uniform(-4, 4), 34 + i * (h - 68) / n))
    for i in range(1, n + 1):
        edge.append((w - 30 - i * (w - 60) / n, h - 34 + rng.uniform(-4, 4)))
    for i in range(1, n):
        edge.append((30 + rng.uniform(-4, 4), h - 34 - i * (h - 68) / n))
    pts = poly(edge)
    b = [f'<polygon points="{pts}" fill="#1a1230" opacity="0.35" transform="translate(8,10)"/>',
         f'<polygon points="{pts}" fill="url(#pagefill)" {ol(5)}/>',
         f'<polygon points="{pts}" fill="url(#pageshade)"/>']
    # Ribbon behind the title.
    b.append(f'<path d="M112,158 H638 l-18,35 l18,35 H112 l18,-35 z" fill="url(#band)" {ol(5)}/>')
    b.append(f'<path d="M136,166 H614" stroke="#8a5aa2" stroke-width="3" opacity="0.8"/>')
    # Corner ornaments and a pumpkin seal, away from the text.
    for (x, y) in [(80, 80), (w - 80, 80), (80, h - 80), (w - 80, h - 80)]:
        b.append(star(x, y, 16, "#c88a3a", ol(3), n=4, inner=0.35))
    b.append(f'<circle cx="{w - 110}" cy="590" r="44" fill="#c9452e" {ol(5)}/>')
    b.append(f'<circle cx="{w - 110}" cy="590" r="32" fill="none" stroke="#f0b05a" stroke-width="4" '
             f'stroke-dasharray="6 6"/>')
    b.append(star(w - 110, 590, 19, "#f0b05a", "", n=5))
    b.append(f'<path d="M150,120 Q375,104 600,120" stroke="#b58d55" stroke-width="3" fill="none"/>')
    b.append(f'<path d="M150,700 Q375,716 600,700" stroke="#b58d55" stroke-width="3" fill="none"/>')
    return svg(w, h, "\n".join(b), defs)


def paper_item_overlay():
    """265 x 265; only [5, 260) shows. A bevelled wooden frame with a glint."""
    w = 265
    defs = (rad("vig", [(0.62, "#2b1a14", 0), (1, "#2b1a14", 0.55)], 0.5, 0.5, 0.72) +
            lin("glint", [(0, "#ffffff", 0.55), (1, "#ffffff", 0)], 0, 0, 1, 1))
    b = [f'<rect x="5" y="5" width="255" height="255" fill="url(#vig)"/>',
         f'<rect x="9" y="9" width="247" height="247" rx="14" fill="none" stroke="{P["wood2"]}" stroke-width="10"/>',
         f'<rect x="9" y="9" width="247" height="247" rx="14" fill="none" stroke="{P["brass"]}" stroke-width="3"/>',
         f'<rect x="16" y="16" width="233" height="233" rx="10" fill="none" stroke="{OUTLINE}" stroke-width="3"/>',
         f'<path d="M26,70 Q30,30 72,24 L96,24 Q48,34 40,80 Z" fill="url(#glint)"/>',
         f'<circle cx="226" cy="226" r="5" fill="#ffffff" opacity="0.35"/>']
    return svg(w, w, "\n".join(b), defs)


def sunburst():
    w = 530
    c = w / 2
    defs = rad("fade", [(0, "#ffffff", 1), (0.55, "#fff3c0", 0.85), (1, "#fff3c0", 0)])
    rays = []
    n = 18
    for i in range(n):
        a0 = math.radians(i * 360 / n)
        a1 = math.radians(i * 360 / n + 360 / n * 0.5)
        r = c
        rays.append(f'M{c},{c} L{c + r * math.cos(a0):.1f},{c + r * math.sin(a0):.1f} '
                    f'L{c + r * math.cos(a1):.1f},{c + r * math.sin(a1):.1f} Z')
    mask = (f'<mask id="m"><rect width="{w}" height="{w}" fill="black"/>'
            f'<circle cx="{c}" cy="{c}" r="{c}" fill="url(#fade)"/></mask>')
    b = [f'<g mask="url(#m)"><path d="{" ".join(rays)}" fill="#fff6cf"/>'
         f'<circle cx="{c}" cy="{c}" r="70" fill="#fffbe8"/></g>']
    return svg(w, w, "\n".join(b), defs + mask)


def cursor():
    """Three 32 x 32 cells; the game shows the middle one with its hot spot at
    the cell centre: a glowing star with a ring."""
    defs = rad("cglow", [(0, "#fff6c8", 0.9), (1, "#ffb347", 0)])
    b = []
    for i, (r, fill) in enumerate([(10, "#ffd36a"), (12, "#ffcf4a"), (10, "#ff9a3a")]):
        cx = 16 + 32 * i
        b.append(f'<circle cx="{cx}" cy="16" r="15" fill="url(#cglow)"/>')
        b.append(star(cx, 16, r, fill, ol(2.2), n=5, inner=0.45))
        b.append(f'<circle cx="{cx}" cy="16" r="1.8" fill="{OUTLINE}"/>')
    return svg(96, 32, "\n".join(b), defs)


def pictures():
    yield "logo.svg", logo()
    yield "logo_de.svg", logo("de")
    yield "gameover.svg", gameover()
    yield "gameover_de.svg", gameover("de")
    yield "paper.svg", paper()
    yield "paper_item_overlay.svg", paper_item_overlay()
    yield "sunburst.svg", sunburst()
    yield "cursor.svg", cursor()
