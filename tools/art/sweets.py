"""The eight sweets, 256 x 256 each, drawn centred with a compact outline so
they read at 66 to 80 pixels. Kinds differ by shape first: two lollipops
(round swirl, star), three candies (wrapped bonbon, candy corn, gumdrop) and
three chocolate bars (peeled, labelled chunk, long wafer)."""
import math

from svgkit import OUTLINE, lin, ol, poly, rad, star_points, svg

S = 256


def _shine(x, y, rx, ry, angle=-30, a=0.55):
    return (f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="#ffffff" opacity="{a}" '
            f'transform="rotate({angle} {x} {y})"/>')


def _stick(x0, y0, x1, y1):
    return (f'<line x1="{x0}" y1="{y0}" x2="{x1}" y2="{y1}" stroke="{OUTLINE}" stroke-width="22" '
            f'stroke-linecap="round"/>'
            f'<line x1="{x0}" y1="{y0}" x2="{x1}" y2="{y1}" stroke="#f7ecd6" stroke-width="12" stroke-linecap="round"/>'
            f'<line x1="{x0 + 2}" y1="{y0}" x2="{x1 + 2}" y2="{y1}" stroke="#d9c6a4" stroke-width="3" '
            f'stroke-linecap="round"/>')


def lollipop_red():
    defs = rad("redg", [(0, "#ff6a5a"), (0.8, "#e5312b"), (1, "#b81d1d")], 0.4, 0.35, 0.7)
    cx, cy, r = 128, 104, 82
    pts = []
    for i in range(260):
        t = i / 259
        a = t * math.pi * 2 * 3.2
        rr = 6 + t * (r - 14)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    b = [_stick(150, 150, 196, 240),
         f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#redg)" {ol(8)}/>',
         f'<polyline points="{poly(pts)}" fill="none" stroke="#fff4ee" stroke-width="13" stroke-linecap="round"/>',
         f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" {ol(8)}/>',
         _shine(96, 70, 24, 12)]
    return svg(S, S, "".join(b), defs)


def lollipop_blue():
    defs = rad("blueg", [(0, "#7fb0ff"), (0.7, "#2f6fe8"), (1, "#1d46a8")], 0.4, 0.35, 0.7)
    pts = star_points(128, 104, 96, 48, 5)
    inner = star_points(128, 104, 58, 29, 5)
    b = [_stick(128, 150, 128, 242),
         f'<polygon points="{poly(pts)}" fill="url(#blueg)" {ol(9)}/>',
         f'<polygon points="{poly(inner)}" fill="none" stroke="#cfe0ff" stroke-width="9" stroke-linejoin="round"/>',
         f'<circle cx="128" cy="104" r="12" fill="#ffffff" opacity="0.9"/>',
         _shine(104, 70, 16, 8, -40)]
    return svg(S, S, "".join(b), defs)


def candy_purple():
    """A wrapped bonbon: a plump round body between two broad twisted ends."""
    defs = (rad("purg", [(0, "#d58cff"), (0.75, "#a63fd0"), (1, "#6e2190")], 0.4, 0.35, 0.7) +
            lin("wrapg", [(0, "#c77ef0"), (1, "#7b2aa3")]))
    body = (f'<ellipse cx="128" cy="128" rx="70" ry="66" fill="url(#purg)" {ol(8)}/>'
            f'<path d="M84,90 Q102,128 84,166 M112,66 Q132,128 112,190 M144,66 Q164,128 144,190 M172,90 Q190,128 172,166" '
            f'stroke="#f3d9ff" stroke-width="9" fill="none" stroke-linecap="round" opacity="0.85"/>')
    left = (f'<path d="M62,128 L18,66 Q8,98 20,128 Q8,158 18,190 Z" fill="url(#wrapg)" {ol(8)}/>'
            f'<path d="M52,120 L28,92 M52,136 L28,164" stroke="#e2b6f7" stroke-width="5" stroke-linecap="round"/>')
    right = (f'<path d="M194,128 L238,66 Q248,98 236,128 Q248,158 238,190 Z" fill="url(#wrapg)" {ol(8)}/>'
             f'<path d="M204,120 L228,92 M204,136 L228,164" stroke="#e2b6f7" stroke-width="5" stroke-linecap="round"/>')
    knots = (f'<ellipse cx="62" cy="128" rx="11" ry="19" fill="#8b33b8" {ol(6)}/>'
             f'<ellipse cx="194" cy="128" rx="11" ry="19" fill="#8b33b8" {ol(6)}/>')
    g = f'<g transform="translate(128 128) scale(0.93) translate(-128 -128) rotate(-18 128 128)">{left}{right}{body}{knots}{_shine(102, 100, 24, 11, -10)}</g>'
    return svg(S, S, g, defs)


def candy_yellow():
    """Candy corn: broad yellow base, orange band, white tip."""
    tri = [(128, 22), (214, 206), (42, 206)]
    path = (f'M128,22 Q140,24 146,40 L212,188 Q222,214 196,218 L60,218 Q34,214 44,188 L110,40 Q116,24 128,22 Z')
    defs = (lin("cornY", [(0, "#ffe36b"), (1, "#f4b418")]) + lin("cornO", [(0, "#ff9d3a"), (1, "#f07b14")]) +
            f'<clipPath id="corn"><path d="{path}"/></clipPath>')
    del tri
    b = [f'<g transform="rotate(12 128 128)">',
         f'<g clip-path="url(#corn)">'
         f'<rect x="0" y="0" width="256" height="256" fill="url(#cornY)"/>'
         f'<rect x="0" y="86" width="256" height="66" fill="url(#cornO)"/>'
         f'<rect x="0" y="0" width="256" height="86" fill="#fff8e8"/>'
         f'<path d="M0,86 H256 M0,152 H256" stroke="{OUTLINE}" stroke-width="5"/></g>',
         f'<path d="{path}" fill="none" {ol(8)}/>',
         _shine(110, 70, 8, 24, 20, 0.6), '</g>']
    return svg(S, S, "".join(b), defs)


def candy_pink():
    """A sugared gumdrop."""
    defs = rad("pinkg", [(0, "#ff9ab8"), (0.75, "#ff4f7e"), (1, "#c92a55")], 0.4, 0.3, 0.75)
    dome = "M40,196 Q34,118 80,74 Q128,30 176,74 Q222,118 216,196 Q128,222 40,196 Z"
    dots = []
    for (x, y) in [(86, 120), (120, 92), (156, 110), (178, 150), (100, 160), (140, 150), (70, 176), (190, 184),
                   (130, 190), (160, 80)]:
        dots.append(f'<rect x="{x - 4}" y="{y - 4}" width="8" height="8" rx="2" fill="#fff2f6" opacity="0.9" '
                    f'transform="rotate({x % 45} {x} {y})"/>')
    b = [f'<ellipse cx="128" cy="204" rx="90" ry="16" fill="#c92a55" {ol(7)}/>',
         f'<path d="{dome}" fill="url(#pinkg)" {ol(8)}/>', "".join(dots), _shine(92, 96, 24, 12, -40)]
    return svg(S, S, "".join(b), defs)


def _choc_squares(x, y, cols, rows, size, gap=6):
    out = []
    for r in range(rows):
        for c in range(cols):
            px, py = x + c * (size + gap), y + r * (size + gap)
            out.append(f'<rect x="{px}" y="{py}" width="{size}" height="{size}" rx="5" fill="#7a4424" '
                       f'stroke="#4a2412" stroke-width="3"/>'
                       f'<path d="M{px + 5},{py + size - 6} V{py + 5} H{px + size - 6}" stroke="#a9683c" '
                       f'stroke-width="4" fill="none" stroke-linecap="round"/>')
    return "".join(out)


def choc_yellow():
    """Peeled bar: chocolate squares above a yellow wrapper with a torn foil edge."""
    defs = lin("yw", [(0, "#ffe24d"), (1, "#f0b21a")], 0, 0, 1, 0)
    x, w = 78, 100
    foil = [(x, 112)] + [(x + i * 10, 112 + (8 if i % 2 else -2)) for i in range(1, 10)] + [(x + w, 110)]
    b = [f'<g transform="rotate(-20 128 128)">',
         f'<rect x="{x}" y="24" width="{w}" height="200" rx="12" fill="#5a2e16" {ol(8)}/>',
         _choc_squares(x + 10, 34, 2, 3, 36),
         f'<polygon points="{poly(foil + [(x + w, 150), (x, 150)])}" fill="#d9dde6" {ol(5)}/>',
         f'<path d="M{x - 4},128 H{x + w + 4} V228 Q{x + w / 2},236 {x - 4},228 Z" fill="url(#yw)" {ol(8)}/>',
         f'<path d="M{x + 10},150 H{x + w - 10}" stroke="#b07d12" stroke-width="5" stroke-linecap="round"/>',
         f'<circle cx="{x + w / 2}" cy="186" r="20" fill="#7a4424" {ol(5)}/>',
         f'<path d="M{x + w / 2 - 10},188 q10,-22 20,0" stroke="#ffe24d" stroke-width="5" fill="none"/>',
         _shine(x + 18, 176, 6, 22, 0, 0.5), '</g>']
    return svg(S, S, "".join(b), defs)


def choc_green():
    """A thick chunk of squares with a green paper label round its middle."""
    defs = lin("gw", [(0, "#62e05a"), (1, "#25962a")])
    x, y = 40, 70
    b = [f'<g transform="rotate(-12 128 128)">',
         f'<rect x="{x}" y="{y}" width="176" height="120" rx="14" fill="#5a2e16" {ol(8)}/>',
         _choc_squares(x + 10, y + 10, 4, 2, 34, 8),
         f'<rect x="{x + 52}" y="{y - 10}" width="72" height="140" rx="6" fill="url(#gw)" {ol(7)}/>',
         f'<path d="M{x + 88},{y + 30} q-24,20 0,46 q24,-26 0,-46 z" fill="#c98c4a" {ol(4)}/>',
         f'<path d="M{x + 88},{y + 34} v40" stroke="#8a5a2a" stroke-width="3"/>',
         f'<path d="M{x + 60},{y + 100} h56" stroke="#d8ffd0" stroke-width="5" stroke-linecap="round"/>',
         _shine(x + 64, y + 20, 4, 14, 0, 0.6), '</g>']
    return svg(S, S, "".join(b), defs)


def choc_blue():
    """A chocolate bar in a blue wrapper, opened at one end to show its
    squares, lying on the diagonal."""
    defs = lin("bw", [(0, "#6b66ff"), (0.5, "#3d2fd6"), (1, "#261b9a")], 0, 0, 0, 1)
    y, h = 80, 96
    tear = [(112, y - 2)] + [(112 + (8 if i % 2 else -4), y + i * h / 8) for i in range(1, 8)] + [(112, y + h + 2)]
    b = [f'<g transform="rotate(-34 128 128)">',
         f'<rect x="22" y="{y}" width="120" height="{h}" rx="12" fill="#5a2e16" {ol(8)}/>',
         _choc_squares(32, y + 10, 3, 2, 34, 6),
         f'<polygon points="{poly(tear + [(100, y + h + 2), (100, y - 2)])}" fill="#d9dde6" {ol(5)}/>',
         f'<path d="M{tear[0][0]},{y - 6} {" ".join(f"L{px:.1f},{py:.1f}" for px, py in tear[1:])} '
         f'L236,{y + h + 6} Q240,{y + h / 2} 236,{y - 6} Z" fill="url(#bw)" {ol(8)}/>',
         f'<polygon points="{poly(star_points(178, y + h / 2, 28, 13, 5))}" fill="#ffd84a" {ol(4)}/>',
         f'<path d="M134,{y + 10} H222" stroke="#b8b4ff" stroke-width="6" stroke-linecap="round"/>',
         '</g>']
    return svg(S, S, "".join(b), defs)


def pictures():
    yield "sweet_lollipop1_red.svg", lollipop_red()
    yield "sweet_lollipop2_blue.svg", lollipop_blue()
    yield "sweet_candy1_purple.svg", candy_purple()
    yield "sweet_candy2_yellow.svg", candy_yellow()
    yield "sweet_candy3_pink.svg", candy_pink()
    yield "sweet_chocolatebar1_yellow.svg", choc_yellow()
    yield "sweet_chocolatebar2_green.svg", choc_green()
    yield "sweet_chocolatebar3_blue.svg", choc_blue()
