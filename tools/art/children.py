"""The three children at the door, 250 x 270 each: a witch, a mummy and a
werewolf. What the game draws over each picture decides its layout:

- the wish picture (120 x 120 at about 65 % alpha, x 65..185, y 110..230) sits
  on a treat sack held out in front: one plain, pale tone over the whole
  square, no folds, hands, arms or costume inside it;
- the impatience bar (x 74..176, y 259..265, under the picture) shows through
  a window in a pale patience plate at the child's feet; the window leaves
  room for the child's sway (up to 3 degrees while it shakes), and feet,
  broom and tail end above the plate.
Heads fill the top ~110 px."""
from svgkit import OUTLINE, lin, ol, rad, star, svg

W, H = 250, 270
SKIN = "#f6c9a0"
SKIN2 = "#e9a97e"

# The sack: a rounded square over the wish area with a little margin.
SACK = (54, 100, 196, 238, 24)
SACK_TONE = "#fbf6ea"
SACK_RIM = "#e9dcbf"
# The plate and the window the impatience bar shows through.
PLATE = (36, 246, 214, 274, 9)
WINDOW = (63, 254.5, 187, 272, 4)
# Drawn smaller and a little higher than the body, so chins and hair stay
# above the wish area.
HEAD = 'transform="translate(0,-3) translate(126,60) scale(0.94) translate(-126,-60)"'


def _rrect_path(x0, y0, x1, y1, r):
    return (f"M{x0 + r},{y0} H{x1 - r} Q{x1},{y0} {x1},{y0 + r} V{y1 - r} Q{x1},{y1} {x1 - r},{y1} "
            f"H{x0 + r} Q{x0},{y1} {x0},{y1 - r} V{y0 + r} Q{x0},{y0} {x0 + r},{y0} Z")


def _sack(hands_color):
    """A trick-or-treat paper bag held out in front, its hands at its sides:
    a serrated top, a rope handle, a pumpkin-orange band above the wishes and
    side folds outside them. The whole wish square is one flat pale tone."""
    x0, y0, x1, y1, r = SACK
    teeth = " ".join(f"L{x0 + 8 + i * 7.875:.2f},{y0 - (5 if i % 2 else 0)}" for i in range(1, 16))
    top = f"M{x0},{y0 + 8} Q{x0},{y0} {x0 + 8},{y0} {teeth} L{x1 - 8},{y0} Q{x1},{y0} {x1},{y0 + 8}"
    body = f"{top} V{y1 - r} Q{x1},{y1} {x1 - r},{y1} H{x0 + r} Q{x0},{y1} {x0},{y1 - r} Z"
    return (f'<path d="M92,102 Q92,70 125,70 Q158,70 158,102" fill="none" {ol(9)}/>'
            f'<path d="M92,102 Q92,70 125,70 Q158,70 158,102" fill="none" stroke="#c98a4a" stroke-width="4"/>'
            f'<path d="{body}" fill="{SACK_TONE}" {ol(5)}/>'
            f'<path d="M{x0 + 3},{y0 + 4} H{x1 - 3} V{y0 + 8.5} H{x0 + 3} Z" fill="#f28a25"/>'
            f'<path d="M{x0 + 6},{y0 + 14} V{y1 - 14} M{x1 - 6},{y0 + 14} V{y1 - 14}" stroke="{SACK_RIM}" '
            f'stroke-width="4" stroke-linecap="round"/>'
            f'<path d="M{x0 + 20},{y1 - 4} H{x1 - 20}" stroke="{SACK_RIM}" stroke-width="4" stroke-linecap="round"/>'
            f'<circle cx="48" cy="168" r="10" fill="{hands_color}" {ol(3.5)}/>'
            f'<circle cx="202" cy="168" r="10" fill="{hands_color}" {ol(3.5)}/>')


def _arms(color, width=10):
    """Both arms reach out to the sack's sides; the sack hides most of them."""
    out = []
    for d in ("M106,120 Q60,122 48,166", "M144,120 Q190,122 202,166"):
        out.append(f'<path d="{d}" fill="none" {ol(width + 6)}/>'
                   f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{width}" stroke-linecap="round"/>')
    return "".join(out)


def _shoe(x, y, color="#3b2a3a", flip=1):
    return f'<path d="M{x},{y} h{16 * flip} q{14 * flip},0 {14 * flip},9 h-{30 * flip} z" fill="{color}" {ol(4)}/>'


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


def _tiny_hourglass(cx, cy):
    return (f'<path d="M{cx - 5},{cy - 6} H{cx + 5} Q{cx + 5},{cy - 2} {cx},{cy} Q{cx + 5},{cy + 2} {cx + 5},{cy + 6} '
            f'H{cx - 5} Q{cx - 5},{cy + 2} {cx},{cy} Q{cx - 5},{cy - 2} {cx - 5},{cy - 6} Z" fill="#cfe7ff" '
            f'{ol(1.8)}/>'
            f'<path d="M{cx - 3},{cy + 5} Q{cx},{cy + 1.5} {cx + 3},{cy + 5} Z" fill="#f2b640"/>')


def _plate():
    """The patience plate: pale, outlined, with a clear window for the bar.
    Pale around the bar's dark track, so the bar reads as soon as it fades in;
    an empty window simply shows the floor."""
    px0, py0, px1, py1, pr = PLATE
    wx0, wy0, wx1, wy1, wr = WINDOW
    ring = _rrect_path(px0, py0, px1, py1, pr) + " " + _rrect_path(wx0, wy0, wx1, wy1, wr)
    return (f'<path d="{ring}" fill="#f3e6c8" fill-rule="evenodd" {ol(3)}/>'
            + _tiny_hourglass(49.5, 260) + _tiny_hourglass(200.5, 260))


def witch():
    defs = (lin("robe", [(0, "#8a3fc0"), (1, "#5a2484")]) + lin("hat", [(0, "#5a2f8a"), (1, "#34195a")]))
    b = []
    # Broom leaning behind, its brush resting above the plate.
    b.append(f'<line x1="222" y1="104" x2="208" y2="220" {ol(10)}/>'
             f'<line x1="222" y1="104" x2="208" y2="220" stroke="#9a6238" stroke-width="5"/>'
             f'<path d="M200,200 l-10,40 h38 l-8,-42 z" fill="#e2b04a" {ol(4)}/>')
    # Legs in striped stockings.
    for x in (104, 134):
        b.append(f'<rect x="{x}" y="226" width="14" height="16" fill="#f28a25" {ol(4)}/>'
                 f'<rect x="{x + 2}" y="234" width="10" height="5" fill="#3a2246"/>')
    b.append(_shoe(96, 236, flip=1) + _shoe(156, 236, flip=-1))
    # Robe with a ragged hem.
    hem = [(40, 232)] + [(40 + i * 21.4, 232 + (9 if i % 2 else 0)) for i in range(1, 8)] + [(210, 232)]
    b.append(f'<path d="M104,112 Q125,104 146,112 L210,232 {" ".join(f"L{x:.1f},{y}" for x, y in reversed(hem))} Z" '
             f'fill="url(#robe)" {ol(5)}/>')
    # Arms to the sack's sides.
    b.append(_arms("#7a35ad"))
    b.append(_sack(SKIN))
    b.append(_plate())
    # Hair, face, hat.
    b.append(f'<g {HEAD}>')
    b.append(f'<path d="M86,66 Q74,112 92,118 Q100,96 104,80 Z M164,66 Q178,112 158,118 Q150,96 146,80 Z" '
             f'fill="#e8742a" {ol(4)}/>')
    b.append(_face(125, 84, 33))
    b.append(f'<path d="M62,66 Q125,46 188,66 Q125,80 62,66 Z" fill="url(#hat)" {ol(5)}/>')
    b.append(f'<path d="M94,62 L124,4 Q132,0 138,8 L150,22 L140,22 L156,62 Z" fill="url(#hat)" {ol(5)}/>')
    b.append(f'<path d="M96,56 Q125,48 154,56 L156,62 Q125,54 94,62 Z" fill="#f28a25" {ol(3)}/>')
    b.append(star(126, 34, 9, "#ffd84a", ol(2)))
    b.append('</g>')
    return svg(W, H, "".join(b), defs)


def mummy():
    defs = lin("wrap", [(0, "#f4ecd8"), (1, "#d8ccb0")])
    b = []
    # Legs.
    for x in (102, 132):
        b.append(f'<rect x="{x}" y="224" width="18" height="20" rx="6" fill="url(#wrap)" {ol(4)}/>')
        b.append(f'<path d="M{x + 2},240 l14,-4" stroke="#b8aa8a" stroke-width="3"/>')
    b.append(_shoe(96, 236, "#8b7b62", 1) + _shoe(162, 236, "#8b7b62", -1))
    # Body wrapped in bandages.
    b.append(f'<rect x="88" y="110" width="76" height="120" rx="26" fill="url(#wrap)" {ol(5)}/>')
    for i, y in enumerate(range(124, 226, 16)):
        b.append(f'<path d="M92,{y + (4 if i % 2 else -4)} L160,{y + (-4 if i % 2 else 4)}" stroke="#b8aa8a" '
                 f'stroke-width="3" stroke-linecap="round"/>')
    # A loose bandage end flutters beside the sack.
    b.append(f'<path d="M60,196 q-22,6 -20,26 q2,12 -10,18" fill="none" {ol(10)}/>'
             f'<path d="M60,196 q-22,6 -20,26 q2,12 -10,18" fill="none" stroke="#efe6d2" stroke-width="5" '
             f'stroke-linecap="round"/>')
    # Arms to the sack's sides.
    b.append(_arms("#ece2c8", 12))
    b.append(_sack("#ece2c8"))
    b.append(_plate())
    # Head with an eye gap and a grin.
    b.append(f'<g {HEAD}>')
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
    b.append('</g>')
    return svg(W, H, "".join(b), defs)


def werewolf():
    defs = (lin("fur", [(0, "#9a6a44"), (1, "#6a4428")]) + rad("belly", [(0, "#e8c9a0"), (1, "#caa27a")]))
    b = []
    # Tail.
    b.append(f'<path d="M180,196 Q226,186 226,136 Q242,188 212,220 Q196,230 180,220 Z" fill="url(#fur)" {ol(5)}/>')
    # Legs and big furry feet.
    for x in (102, 130):
        b.append(f'<rect x="{x}" y="222" width="20" height="22" rx="8" fill="url(#fur)" {ol(4)}/>')
    b.append(f'<ellipse cx="108" cy="240" rx="17" ry="6.5" fill="#5a3620" {ol(4)}/>'
             f'<ellipse cx="144" cy="240" rx="17" ry="6.5" fill="#5a3620" {ol(4)}/>')
    # Body with a pale belly and tufts.
    b.append(f'<path d="M86,118 Q126,100 166,118 L172,214 Q126,236 80,214 Z" fill="url(#fur)" {ol(5)}/>')
    b.append(f'<ellipse cx="126" cy="176" rx="30" ry="38" fill="url(#belly)"/>')
    b.append(f'<path d="M80,150 l-8,6 l10,2 M172,150 l8,6 l-10,2" {ol(4)} fill="none"/>')
    # Arms to the sack's sides.
    b.append(_arms("#8a5c3a", 12))
    b.append(_sack("#8a5c3a"))
    b.append(_plate())
    # Head: ears, fluffy cheeks, snout, grin with one small fang.
    b.append(f'<g {HEAD}>')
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
    b.append('</g>')
    return svg(W, H, "".join(b), defs)


def pictures():
    yield "receiver_witch.svg", witch()
    yield "receiver_mummy.svg", mummy()
    yield "receiver_werewolf.svg", werewolf()
