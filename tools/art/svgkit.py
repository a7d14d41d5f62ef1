"""Small helpers for writing the game's SVG artwork by code.

Everything shares one palette and one outline colour so the pictures read as
one set. No opaque pixel is pure black: the game's mask colour is black.
"""
import math
import random

OUTLINE = "#2b1a14"
INK = "#3a2418"

PALETTE = {
    "night": "#1c1842", "night2": "#2e2566", "dusk": "#4a2f6e",
    "moon": "#f7e9b0", "lamp": "#ffd36a", "glow": "#ffb347",
    "wood": "#7b4a2b", "wood2": "#5d3620", "wood3": "#9a6238", "woodhi": "#b9804f",
    "pumpkin": "#f28a25", "pumpkin2": "#d86a14", "pumpkinhi": "#ffb25a",
    "stem": "#557a2c", "leaf1": "#d9532b", "leaf2": "#f0a431", "leaf3": "#a8361e",
    "wall": "#3b3052", "wall2": "#2f2645", "brass": "#e0b04a", "brass2": "#a87a28",
    "cream": "#f6e6c4", "paper": "#f3e2b8", "paper2": "#e2c98e",
}


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" '
            f'viewBox="0 0 {w} {h}">\n<defs>{defs}</defs>\n{body}\n</svg>\n')


def lin(id_, stops, x1=0, y1=0, x2=0, y2=1):
    s = "".join(f'<stop offset="{o}" stop-color="{c}"{op(a)}/>' for o, c, a in _stops(stops))
    return f'<linearGradient id="{id_}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def rad(id_, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
    f = f' fx="{fx}" fy="{fy}"' if fx is not None else ""
    s = "".join(f'<stop offset="{o}" stop-color="{c}"{op(a)}/>' for o, c, a in _stops(stops))
    return f'<radialGradient id="{id_}" cx="{cx}" cy="{cy}" r="{r}"{f}>{s}</radialGradient>'


def _stops(stops):
    for s in stops:
        yield (s[0], s[1], s[2] if len(s) > 2 else 1)


def op(a):
    return "" if a == 1 else f' stop-opacity="{a}"'


def blur(id_, dev):
    return (f'<filter id="{id_}" x="-50%" y="-50%" width="200%" height="200%">'
            f'<feGaussianBlur stdDeviation="{dev}"/></filter>')


def ol(w=5):
    """Stroke attributes for a clean cartoon outline."""
    return f'stroke="{OUTLINE}" stroke-width="{w}" stroke-linejoin="round" stroke-linecap="round"'


def poly(points):
    return " ".join(f"{x:.1f},{y:.1f}" for x, y in points)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(cx, cy, r, fill, extra="", n=5, inner=0.45):
    return f'<polygon points="{poly(star_points(cx, cy, r, r * inner, n))}" fill="{fill}" {extra}/>'


def twinkles(rng, count, box, rmin=1.0, rmax=2.6, color="#fff6d8"):
    x0, y0, x1, y1 = box
    out = []
    for _ in range(count):
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        r = rng.uniform(rmin, rmax)
        a = rng.uniform(0.45, 1.0)
        if r > 2.2:
            out.append(star(x, y, r * 2.2, color, f'opacity="{a:.2f}"', n=4, inner=0.3))
        else:
            out.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="{color}" opacity="{a:.2f}"/>')
    return "".join(out)


def leaf(x, y, size, angle, fill, vein=None):
    """An autumn maple-ish leaf centred on (x, y)."""
    s = size / 40.0
    path = ("M0,-20 L5,-9 L14,-13 L11,-3 L20,0 L11,5 L13,13 L4,9 L0,20 "
            "L-4,9 L-13,13 L-11,5 L-20,0 L-11,-3 L-14,-13 L-5,-9 Z")
    v = vein or "#7a2a12"
    return (f'<g transform="translate({x:.1f},{y:.1f}) rotate({angle:.0f}) scale({s:.3f})">'
            f'<path d="{path}" fill="{fill}" stroke="{OUTLINE}" stroke-width="{2.2 / s * s:.1f}" '
            f'stroke-linejoin="round"/>'
            f'<path d="M0,18 L0,-14 M0,2 L10,-6 M0,2 L-10,-6" stroke="{v}" stroke-width="1.6" fill="none"/>'
            f'<path d="M0,20 L0,27" stroke="{OUTLINE}" stroke-width="2.4"/></g>')


def pumpkin(cx, cy, w, h, face=None, lit=False, rng=None):
    """A cartoon pumpkin whose bottom sits near cy + h/2. face: None, 'happy', 'grin'."""
    ribs = []
    n = 5
    for i in range(n):
        t = (i - (n - 1) / 2) / ((n - 1) / 2)
        rx = w / 2 * (0.42 if i in (0, n - 1) else 0.5 if i in (1, n - 2) else 0.55)
        x = cx + t * w * 0.3
        shade = "url(#pkside)" if i in (0, n - 1) else "url(#pkbody)"
        ribs.append((abs(t), f'<ellipse cx="{x:.1f}" cy="{cy:.1f}" rx="{rx:.1f}" ry="{h / 2:.1f}" '
                               f'fill="{shade}" {ol(4)}/>'))
    ribs.sort(key=lambda r: -r[0])
    body = "".join(r[1] for r in ribs)
    stem = (f'<path d="M{cx - 6:.1f},{cy - h / 2 + 6:.1f} q2,-{h * 0.25:.1f} {h * 0.16:.1f},-{h * 0.3:.1f} '
            f'l6,6 q-{h * 0.1:.1f},6 -{h * 0.08:.1f},{h * 0.26:.1f} z" fill="{PALETTE["stem"]}" {ol(3.5)}/>')
    hl = (f'<path d="M{cx - w * 0.3:.1f},{cy - h * 0.15:.1f} q{w * 0.04:.1f},-{h * 0.22:.1f} '
          f'{w * 0.16:.1f},-{h * 0.3:.1f}" stroke="{PALETTE["pumpkinhi"]}" stroke-width="{max(3, w * 0.04):.1f}" '
          f'fill="none" stroke-linecap="round" opacity="0.8"/>')
    f = ""
    if face:
        fc = PALETTE["lamp"] if lit else INK
        ew, eh = w * 0.12, h * 0.16
        ey = cy - h * 0.1
        f += f'<polygon points="{poly([(cx - w * 0.22, ey + eh / 2), (cx - w * 0.22 + ew, ey + eh / 2), (cx - w * 0.22 + ew / 2, ey - eh / 2)])}" fill="{fc}" {ol(2.5)}/>'
        f += f'<polygon points="{poly([(cx + w * 0.22, ey + eh / 2), (cx + w * 0.22 - ew, ey + eh / 2), (cx + w * 0.22 - ew / 2, ey - eh / 2)])}" fill="{fc}" {ol(2.5)}/>'
        my = cy + h * 0.14
        if face == "happy":
            f += (f'<path d="M{cx - w * 0.25:.1f},{my:.1f} Q{cx:.1f},{my + h * 0.3:.1f} {cx + w * 0.25:.1f},{my:.1f} '
                  f'Q{cx:.1f},{my + h * 0.1:.1f} {cx - w * 0.25:.1f},{my:.1f} z" fill="{fc}" {ol(2.5)}/>')
        else:
            pts = [(cx - w * 0.28, my - 2)]
            for k in range(1, 7):
                pts.append((cx - w * 0.28 + k * w * 0.56 / 6, my + (h * 0.06 if k % 2 else -h * 0.02)))
            pts += [(cx + w * 0.2, my + h * 0.2), (cx - w * 0.2, my + h * 0.2)]
            f += f'<polygon points="{poly(pts)}" fill="{fc}" {ol(2.5)}/>'
    return f'<g>{body}{hl}{stem}{f}</g>'


PUMPKIN_DEFS = (lin("pkbody", [(0, "#ffa23a"), (0.6, "#f07f1c"), (1, "#c95a10")]) +
                lin("pkside", [(0, "#e9801f"), (1, "#b24d0c")]))


def candle_glow(cx, cy, r, color="#ffcf66", alpha=0.55, id_="glow"):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="url(#{id_})" opacity="{alpha}"/>'


def seeded(name):
    return random.Random(sum(ord(c) * (i + 1) for i, c in enumerate(name)))
