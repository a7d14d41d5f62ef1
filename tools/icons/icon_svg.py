"""The program icon: the brimming kettle of the title, redrawn for a square.

Two levels of detail. The large one (32 px and up) keeps the heap of round
sweets, the lollipop and the shine on the pot; the small one (16 and 24 px)
has three big sweets, a fat rim and thick outlines, so the shapes still read
when a shape is only two or three pixels wide.

    icon_svg.py SIZE OUT.svg
"""
import sys

OUTLINE = "#2b1a14"
NIGHT = ("#4a2f8a", "#1c1842")
HALO = "#ffb347"
POT = ("#5c5280", "#241d36")
# Lighter where the pot is a few pixels tall, to stand out from the night.
POT_SMALL = ("#7d72a8", "#3e3460")
RIM = "#3a3150"
INSIDE = "#2a2238"
SWEETS = {"red": "#e23b3b", "blue": "#3f6fe0", "yellow": "#f4c430", "purple": "#a63fd0",
          "green": "#3fbf4f", "pink": "#ff6fa0"}


def defs():
    return (f'<radialGradient id="night" cx="0.5" cy="0.42" r="0.7">'
            f'<stop offset="0" stop-color="{NIGHT[0]}"/><stop offset="1" stop-color="{NIGHT[1]}"/>'
            f'</radialGradient>'
            f'<radialGradient id="halo" cx="0.5" cy="0.5" r="0.5">'
            f'<stop offset="0" stop-color="{HALO}" stop-opacity="0.55"/>'
            f'<stop offset="1" stop-color="{HALO}" stop-opacity="0"/></radialGradient>'
            f'<linearGradient id="pot" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{POT[0]}"/><stop offset="1" stop-color="{POT[1]}"/>'
            f'</linearGradient>'
            f'<linearGradient id="potlight" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{POT_SMALL[0]}"/><stop offset="1" stop-color="{POT_SMALL[1]}"/>'
            f'</linearGradient>'
            f'<radialGradient id="swirl" cx="0.5" cy="0.5" r="0.5">'
            f'<stop offset="0" stop-color="#ffffff"/><stop offset="0.3" stop-color="#ff5a5a"/>'
            f'<stop offset="0.6" stop-color="#ffffff"/><stop offset="1" stop-color="#e23b3b"/>'
            f'</radialGradient>')


def outline(width):
    return f'stroke="{OUTLINE}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"'


def sweet(x, y, r, colour, width, shine=True):
    s = f'<circle cx="{x}" cy="{y}" r="{r}" fill="{colour}" {outline(width)}/>'
    if shine:
        s += f'<circle cx="{x - r * 0.32}" cy="{y - r * 0.35}" r="{r * 0.28}" fill="#ffffff" opacity="0.6"/>'
    return s


def pot(width, shine, fill="url(#pot)"):
    """Body, rim and legs in the 256 x 256 square, rim centred at y 132."""
    p = [f'<path d="M60,180 l-14,34 M196,180 l14,34" {outline(width + 14)}/>',
         f'<path d="M60,180 l-14,34 M196,180 l14,34" stroke="#4a4062" stroke-width="{width + 2}" '
         f'stroke-linecap="round"/>',
         f'<path d="M34,132 Q28,208 84,222 H172 Q228,208 222,132 Z" fill="{fill}" {outline(width)}/>']
    if shine:
        p.append(f'<path d="M62,156 Q60,192 88,206" stroke="#8d84ad" stroke-width="10" fill="none" '
                 f'stroke-linecap="round" opacity="0.7"/>')
    return p


def rim(width, inner):
    r = [f'<ellipse cx="128" cy="132" rx="102" ry="22" fill="{RIM}" {outline(width)}/>']
    if inner:
        r.append(f'<ellipse cx="128" cy="130" rx="82" ry="12" fill="{INSIDE}"/>')
    return r


def large():
    b = ['<rect x="8" y="8" width="240" height="240" rx="44" fill="url(#night)" '
         f'stroke="{OUTLINE}" stroke-width="6"/>',
         '<ellipse cx="128" cy="128" rx="118" ry="104" fill="url(#halo)"/>']
    b += pot(8, True)
    # The heap goes between the rim's back and front halves: the back first.
    b += rim(8, True)
    b.append(f'<rect x="150" y="34" width="11" height="74" rx="5" fill="#f6e6c4" {outline(5)} '
             f'transform="rotate(18 155 70)"/>')
    b.append(f'<circle cx="174" cy="50" r="28" fill="url(#swirl)" {outline(6)}/>')
    for x, y, c in [(72, 104, "purple"), (104, 84, "red"), (142, 90, "blue"), (176, 108, "yellow"),
                    (94, 118, "green"), (150, 120, "pink"), (122, 110, "yellow")]:
        b.append(sweet(x, y, 24, SWEETS[c], 6))
    # The front of the rim over the lower half of the heap.
    b.append(f'<path d="M26,132 A102,22 0 0 0 230,132" fill="{RIM}" {outline(8)}/>')
    return b


def small():
    b = ['<rect x="4" y="4" width="248" height="248" rx="40" fill="url(#night)"/>']
    b += pot(16, False, "url(#potlight)")
    b += rim(16, False)
    for x, y, c in [(80, 100, "red"), (176, 100, "yellow"), (128, 72, "blue")]:
        b.append(sweet(x, y, 40, SWEETS[c], 14, shine=False))
    b.append(f'<path d="M26,132 A102,22 0 0 0 230,132" fill="{RIM}" {outline(16)}/>')
    return b


def icon(size):
    body = small() if size <= 24 else large()
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 256 256">\n'
            f'<defs>{defs()}</defs>\n' + "\n".join(body) + "\n</svg>\n")


if __name__ == "__main__":
    size = int(sys.argv[1])
    with open(sys.argv[2], "w", encoding="utf-8") as out:
        out.write(icon(size))
