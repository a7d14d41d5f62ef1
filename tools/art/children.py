"""The three children at the door, 250 x 270 each: a witch, a mummy and a
werewolf. Heads fill the top ~110 px; each child holds a pale treat sack in
front of the body, a plain light ground for the translucent wish picture
(x 65..185, y 110..230) so the wished sweets and their glow read on every
costume; feet rest near the bottom edge."""
from svgkit import OUTLINE, lin, ol, rad, star, svg

W, H = 250, 270
SKIN = "#f6c9a0"
SKIN2 = "#e9a97e"


SACK_DEFS = lin("sack", [(0, "#fbf1dc"), (1, "#efdfbf")])


def _sack(hands_color):
    """A pale cloth sack held up by its gathered neck. Its body covers the
    wish area with one flat light tone; folds and shading stay at the rim."""
    body = ("M106,104 C76,108 59,140 59,182 C59,222 84,240 125,240 "
            "C166,240 191,222 191,182 C191,140 174,108 144,104 Z")
    return (f'<path d="{body}" fill="url(#sack)" {ol(5)}/>'
            f'<path d="M66,178 C66,210 82,228 108,234" fill="none" stroke="#dcc8a0" stroke-width="5" '
            f'stroke-linecap="round"/>'
            f'<path d="M185,168 C186,198 178,218 162,230" fill="none" stroke="#dcc8a0" stroke-width="4" '
            f'stroke-linecap="round"/>'
            f'<path d="M102,106 Q125,96 148,106 L152,94 Q138,84 125,92 Q112,84 98,94 Z" fill="#f6e9cc" {ol(4)}/>'
            f'<path d="M100,104 Q125,112 150,104" fill="none" stroke="#f28a25" stroke-width="7" '
            f'stroke-linecap="round"/>'
            f'<circle cx="62" cy="150" r="10" fill="{hands_color}" {ol(3.5)}/>'
            f'<circle cx="188" cy="150" r="10" fill="{hands_color}" {ol(3.5)}/>')


def _arms(color, width=10):
    """Both arms reach round the sack to hold it at its sides."""
    out = []
    for d in ("M108,122 Q78,124 64,148", "M142,122 Q172,124 186,148"):
        out.append(f'<path d="{d}" fill="none" {ol(width + 6)}/>'
                   f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{width}" stroke-linecap="round"/>')
    return "".join(out)


def _shoe(x, y, color="#3b2a3a", flip=1):
    return f'<path d="M{x},{y} h{16 * flip} q{14 * flip},0 {14 * flip},10 h-{30 * flip} z" fill="{color}" {ol(4)}/>'


def _face(cx, cy, r=34, cheeks=True):
    s = [f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{SKIN}" {ol(5)}/>',
         f'<ellipse cx="{cx - 12}" cy="{cy - 2}" rx="5" ry="7" fill="{OUTLINE}"/>',
         f'<ellipse cx="{cx + 12}" cy="{cy - 2}" rx="5" ry="7" fill="{OUTLINE}"/>',
         f'<circle cx="{cx - 10}" cy="{cy - 5}" r="2" fill="#ffffff"/>',
         f'<circle cx="{cx + 14}" cy="{cy - 5}" r="2" fill="#ffffff"/>',
         f'<path d="M{cx - 12},{cy + 13} Q{cx},{cy + 24} {cx + 12},{cy + 13}" fill="#b8433a" {ol(3.5)}/>']
    if cheeks:
        s += [f'<circle cx="{cx - 22}" cy="{cy + 9}" r="6" fill="#ff8a8a" opacity="0.6"/>',
              f'<circle cx="{cx + 22}" cy="{cy + 9}" r="6" fill="#ff8a8a" opacity="0.6"/>']
    return "".join(s)


def witch():
    defs = (lin("robe", [(0, "#8a3fc0"), (1, "#5a2484")]) + lin("hat", [(0, "#5a2f8a"), (1, "#34195a")]) +
            SACK_DEFS)
    b = []
    # Broom leaning behind.
    b.append(f'<line x1="214" y1="110" x2="190" y2="262" {ol(10)}/>'
             f'<line x1="214" y1="110" x2="190" y2="262" stroke="#9a6238" stroke-width="5"/>'
             f'<path d="M180,226 l-14,38 h46 l-10,-40 z" fill="#e2b04a" {ol(4)}/>')
    # Legs in striped stockings.
    for x in (104, 136):
        b.append(f'<rect x="{x}" y="222" width="14" height="38" fill="#f28a25" {ol(4)}/>')
        for yy in (230, 244):
            b.append(f'<rect x="{x + 2}" y="{yy}" width="10" height="6" fill="#3a2246"/>')
    b.append(_shoe(96, 256, flip=1) + _shoe(160, 256, flip=-1))
    # Robe with a ragged hem.
    hem = [(48, 236)] + [(48 + i * 19, 236 + (9 if i % 2 else 0)) for i in range(1, 8)] + [(202, 236)]
    b.append(f'<path d="M104,112 Q125,104 146,112 L202,236 {" ".join(f"L{x},{y}" for x, y in reversed(hem))} Z" '
             f'fill="url(#robe)" {ol(5)}/>')
    b.append(f'<path d="M112,118 L125,150 L138,118" fill="#f28a25" {ol(3)}/>')
    # Arms round the sack.
    b.append(_arms("#7a35ad"))
    b.append(_sack(SKIN))
    # Hair, face, hat.
    b.append(f'<path d="M86,66 Q74,112 92,118 Q100,96 104,80 Z M164,66 Q178,112 158,118 Q150,96 146,80 Z" '
             f'fill="#e8742a" {ol(4)}/>')
    b.append(_face(125, 84, 33))
    b.append(f'<path d="M62,66 Q125,46 188,66 Q125,80 62,66 Z" fill="url(#hat)" {ol(5)}/>')
    b.append(f'<path d="M94,62 L124,4 Q132,0 138,8 L150,22 L140,22 L156,62 Z" fill="url(#hat)" {ol(5)}/>')
    b.append(f'<path d="M96,56 Q125,48 154,56 L156,62 Q125,54 94,62 Z" fill="#f28a25" {ol(3)}/>')
    b.append(star(126, 34, 9, "#ffd84a", ol(2)))
    return svg(W, H, "".join(b), defs)


def mummy():
    defs = lin("wrap", [(0, "#f4ecd8"), (1, "#d8ccb0")]) + SACK_DEFS
    b = []
    # Legs.
    for x in (100, 134):
        b.append(f'<rect x="{x}" y="220" width="18" height="42" rx="6" fill="url(#wrap)" {ol(4)}/>')
        b.append(f'<path d="M{x + 2},232 l14,-4 M{x + 2},246 l14,-4" stroke="#b8aa8a" stroke-width="3"/>')
    b.append(_shoe(96, 256, "#8b7b62", 1) + _shoe(166, 256, "#8b7b62", -1))
    # Body wrapped in bandages.
    b.append(f'<rect x="88" y="110" width="76" height="120" rx="26" fill="url(#wrap)" {ol(5)}/>')
    for i, y in enumerate(range(124, 226, 16)):
        b.append(f'<path d="M92,{y + (4 if i % 2 else -4)} L160,{y + (-4 if i % 2 else 4)}" stroke="#b8aa8a" '
                 f'stroke-width="3" stroke-linecap="round"/>')
    # A loose bandage end flutters.
    b.append(f'<path d="M160,160 q24,8 20,30 q-4,14 10,22" fill="none" {ol(10)}/>'
             f'<path d="M160,160 q24,8 20,30 q-4,14 10,22" fill="none" stroke="#efe6d2" stroke-width="5" '
             f'stroke-linecap="round"/>')
    # Arms round the sack.
    b.append(_arms("#ece2c8", 12))
    b.append(_sack("#ece2c8"))
    # Head with an eye gap and a grin.
    b.append(f'<circle cx="126" cy="68" r="46" fill="url(#wrap)" {ol(5)}/>')
    for y, t in ((38, -3), (52, 3), (92, -2), (104, 3)):
        b.append(f'<path d="M86,{y + t} Q126,{y - t * 3} 166,{y - t}" stroke="#b8aa8a" stroke-width="3" fill="none"/>')
    b.append(f'<path d="M84,60 Q126,54 168,62 L166,80 Q126,74 86,80 Z" fill="#3a2a24" {ol(3)}/>')
    for x in (108, 144):
        b.append(f'<circle cx="{x}" cy="69" r="10" fill="#ffffff" {ol(3)}/>'
                 f'<circle cx="{x + 2}" cy="70" r="5" fill="#2b6e3a"/><circle cx="{x + 3}" cy="68" r="1.8" fill="#fff"/>')
    b.append(f'<path d="M110,92 Q126,102 142,92" fill="none" {ol(4)}/>')
    b.append(f'<path d="M150,26 q20,-6 28,8" fill="none" {ol(8)}/>'
             f'<path d="M150,26 q20,-6 28,8" fill="none" stroke="#efe6d2" stroke-width="4" stroke-linecap="round"/>')
    return svg(W, H, "".join(b), defs)


def werewolf():
    defs = (lin("fur", [(0, "#9a6a44"), (1, "#6a4428")]) + rad("belly", [(0, "#e8c9a0"), (1, "#caa27a")]) +
            SACK_DEFS)
    b = []
    # Tail.
    b.append(f'<path d="M160,200 Q214,190 216,140 Q230,190 196,222 Q176,230 160,220 Z" fill="url(#fur)" {ol(5)}/>')
    # Legs and big furry feet.
    for x in (100, 134):
        b.append(f'<rect x="{x}" y="216" width="20" height="40" rx="8" fill="url(#fur)" {ol(4)}/>')
    b.append(f'<ellipse cx="106" cy="260" rx="18" ry="8" fill="#5a3620" {ol(4)}/>'
             f'<ellipse cx="148" cy="260" rx="18" ry="8" fill="#5a3620" {ol(4)}/>')
    # Body with a pale belly and tufts.
    b.append(f'<path d="M86,118 Q126,100 166,118 L172,214 Q126,236 80,214 Z" fill="url(#fur)" {ol(5)}/>')
    b.append(f'<ellipse cx="126" cy="176" rx="30" ry="38" fill="url(#belly)"/>')
    b.append(f'<path d="M80,150 l-8,6 l10,2 M172,150 l8,6 l-10,2" {ol(4)} fill="none"/>')
    # Arms round the sack.
    b.append(_arms("#8a5c3a", 12))
    b.append(_sack("#8a5c3a"))
    # Head: ears, fluffy cheeks, snout, grin with one small fang.
    b.append(f'<path d="M84,48 L80,4 L112,32 Z M168,48 L172,4 L140,32 Z" fill="url(#fur)" {ol(5)}/>')
    b.append(f'<path d="M88,40 L86,16 L104,32 Z M164,40 L166,16 L148,32 Z" fill="#e8a08a"/>')
    b.append(f'<path d="M80,70 Q74,30 126,26 Q178,30 172,70 L182,80 L168,86 Q160,116 126,118 '
             f'Q92,116 84,86 L70,80 Z" fill="url(#fur)" {ol(5)}/>')
    b.append(f'<ellipse cx="126" cy="92" rx="28" ry="20" fill="url(#belly)" {ol(4)}/>')
    for x in (106, 146):
        b.append(f'<ellipse cx="{x}" cy="62" rx="10" ry="11" fill="#ffd84a" {ol(3.5)}/>'
                 f'<ellipse cx="{x + 1}" cy="63" rx="4" ry="6" fill="{OUTLINE}"/>'
                 f'<circle cx="{x + 3}" cy="59" r="2" fill="#fff"/>')
    b.append(f'<path d="M94,50 l18,-5 M158,50 l-18,-5" {ol(5)}/>')
    b.append(f'<ellipse cx="126" cy="82" rx="9" ry="6" fill="#3a2418"/>')
    b.append(f'<path d="M108,96 Q126,112 144,96 Z" fill="#b8433a" {ol(3.5)}/>')
    b.append(f'<path d="M114,98 l4,8 l4,-7 Z" fill="#ffffff" {ol(1.5)}/>')
    return svg(W, H, "".join(b), defs)


def pictures():
    yield "receiver_witch.svg", witch()
    yield "receiver_mummy.svg", mummy()
    yield "receiver_werewolf.svg", werewolf()
