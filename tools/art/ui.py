"""Pictures behind the manifest sprites: GUI buttons and tooltip parts (with
nine-patch marker frames added after rendering) and the head-up display:
score panel, the sweet bag's pieces and the parts of a production stack."""
from svgkit import OUTLINE, PALETTE as P, blur, lin, ol, poly, rad, star, svg


def _np(sx, sy, cx, cy):
    """The nine-patch comment the render step turns into marker pixels."""
    return f"<!-- ninepatch stretch-x={sx[0]}-{sx[1]} stretch-y={sy[0]}-{sy[1]} content-x={cx[0]}-{cx[1]} content-y={cy[0]}-{cy[1]} -->"


BUTTON_MARKERS = _np((21, 40), (16, 35), (11, 50), (6, 45))


def button(state):
    """62 x 52: the art fills the inner 60 x 50, corners inside the fixed
    20 x 15 borders so stretching never bends them."""
    faces = {"": ("#fbefd2", "#e9cd92", "#c27a2e"), "hover": ("#fff8e4", "#ffd98a", "#f28a25"),
             "active": ("#e6cc96", "#d4ad68", "#a8621e")}
    top, bottom, rim = faces[state]
    dy = 1 if state == "active" else 0
    defs = lin("face", [(0, top), (1, bottom)])
    b = [BUTTON_MARKERS,
         f'<rect x="2.5" y="{3.5 + dy}" width="57" height="{45 - dy}" rx="11" fill="#1a1230" opacity="0.35"/>',
         f'<rect x="2.5" y="{2.5 + dy}" width="57" height="{44 - dy}" rx="11" fill="url(#face)" stroke="{OUTLINE}" '
         f'stroke-width="3"/>',
         f'<rect x="5.5" y="{5.5 + dy}" width="51" height="{38 - dy}" rx="8" fill="none" stroke="{rim}" '
         f'stroke-width="2.5"/>']
    if state != "active":
        b.append(f'<path d="M9,{9 + dy} H53" stroke="#ffffff" stroke-width="2.5" stroke-linecap="round" opacity="0.8"/>')
    else:
        b.append(f'<path d="M9,{41} H53" stroke="#ffffff" stroke-width="2" stroke-linecap="round" opacity="0.4"/>')
    return svg(62, 52, "".join(b), defs)


def tooltip_bg():
    defs = lin("tip", [(0, "#fbefd2"), (1, "#efd9a6")])
    b = [_np((9, 24), (9, 24), (7, 26), (5, 28)),
         f'<rect x="2.5" y="2.5" width="29" height="29" rx="6" fill="url(#tip)" stroke="{OUTLINE}" stroke-width="2.5"/>',
         f'<rect x="5" y="5" width="24" height="24" rx="4" fill="none" stroke="#c27a2e" stroke-width="1.5"/>']
    return svg(34, 34, "".join(b), defs)


def tooltip_arrow(direction):
    if direction in ("up", "down"):
        w, h = 16, 10
        pts = [(1, 9.5), (8, 1), (15, 9.5)] if direction == "up" else [(1, 0.5), (8, 9), (15, 0.5)]
    else:
        w, h = 10, 16
        pts = [(9.5, 1), (1, 8), (9.5, 15)] if direction == "left" else [(0.5, 1), (9, 8), (0.5, 15)]
    b = f'<polygon points="{poly(pts)}" fill="#f6e3b6" stroke="{OUTLINE}" stroke-width="2" stroke-linejoin="round"/>'
    return svg(w, h, b)


def _coin(cx, cy, r):
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{P["brass"]}" {ol(4)}/>'
            f'<circle cx="{cx}" cy="{cy}" r="{r * 0.7:.1f}" fill="none" stroke="{P["brass2"]}" stroke-width="3"/>'
            f'<path d="M{cx - 4},{cy - 8} h8 M{cx},{cy - 8} v16 M{cx - 5},{cy + 8} h10" stroke="{P["brass2"]}" '
            f'stroke-width="3.5" stroke-linecap="round"/>'
            f'<path d="M{cx - r * 0.55:.1f},{cy - r * 0.3:.1f} a{r * 0.6:.1f},{r * 0.6:.1f} 0 0 1 {r * 0.5:.1f},-{r * 0.35:.1f}" '
            f'stroke="#fff3c0" stroke-width="3" fill="none" stroke-linecap="round"/>')


def _hourglass(cx, cy):
    return (f'<path d="M{cx - 14},{cy - 20} h28 M{cx - 14},{cy + 20} h28" {ol(8)}/>'
            f'<path d="M{cx - 14},{cy - 20} h28 M{cx - 14},{cy + 20} h28" stroke="{P["woodhi"]}" stroke-width="4" '
            f'stroke-linecap="round"/>'
            f'<path d="M{cx - 11},{cy - 18} Q{cx - 11},{cy - 4} {cx},{cy} Q{cx - 11},{cy + 4} {cx - 11},{cy + 18} '
            f'H{cx + 11} Q{cx + 11},{cy + 4} {cx},{cy} Q{cx + 11},{cy - 4} {cx + 11},{cy - 18} Z" fill="#cfe7ff" {ol(3.5)}/>'
            f'<path d="M{cx - 7},{cy - 12} H{cx + 7} L{cx},{cy - 2} Z M{cx - 8},{cy + 16} Q{cx},{cy + 6} {cx + 8},{cy + 16} Z" '
            f'fill="{P["lamp"]}"/>')


def _hat_icon(cx, cy):
    """Waves: a small witch hat stands for the children still to come."""
    return (f'<path d="M{cx - 24},{cy + 14} Q{cx},{cy + 6} {cx + 24},{cy + 14} Q{cx},{cy + 20} {cx - 24},{cy + 14} Z" '
            f'fill="#7a3d9a" {ol(3.5)}/>'
            f'<path d="M{cx - 12},{cy + 12} L{cx + 2},{cy - 22} L{cx + 14},{cy - 10} L{cx + 8},{cy - 10} L{cx + 12},{cy + 12} Z" '
            f'fill="#7a3d9a" {ol(3.5)}/>'
            f'<path d="M{cx - 11},{cy + 6} Q{cx},{cy + 2} {cx + 12},{cy + 6}" stroke="{P["pumpkin"]}" stroke-width="4"/>')


def hud_top_right():
    """320 x 260 board hanging in the top-right corner. Rows (centres at y 40,
    106, 160, 214) carry an icon left of x 120; the digits sit right of it and
    end at x 310, so the dark inset runs on to x 316 and nothing bright lies
    in the digit column: the rivets sit in the board's rim."""
    w, h = 320, 260
    defs = (lin("board", [(0, "#4a2c1a"), (1, "#2e1a10")]) +
            lin("inset", [(0, "#231520"), (1, "#1a1028")]))
    outer = "M6,0 H320 V254 H60 Q6,254 6,200 Z"
    inner = "M20,0 H316 V240 H66 Q20,240 20,194 Z"
    b = [f'<path d="{outer}" fill="url(#board)" {ol(6)}/>',
         f'<path d="{inner}" fill="url(#inset)" stroke="#6a4128" stroke-width="3"/>']
    for y in (72, 136, 188):
        b.append(f'<path d="M36,{y} H304" stroke="#3a2630" stroke-width="2" opacity="0.9"/>')
    b.append(star(68, 40, 22, "#ffd84a", ol(4)))
    b.append(_coin(68, 106, 20))
    b.append(_hat_icon(68, 162))
    b.append(_hourglass(68, 214))
    for (x, y) in [(13, 12), (34, 226)]:
        b.append(f'<circle cx="{x}" cy="{y}" r="5" fill="{P["brass"]}" {ol(2)}/>')
    b.append(f'<circle cx="296" cy="247.5" r="4" fill="{P["brass"]}" {ol(2)}/>')
    return svg(w, h, "".join(b), defs)


BAG_DEFS = (lin("shelf", [(0, "#8a5430"), (0.5, "#6a3d22"), (1, "#4a2a16")]) +
            lin("slot", [(0, "#1d1222"), (1, "#2d1c2c")]))


def _shelf_band(x0, x1):
    return (f'<rect x="{x0}" y="6" width="{x1 - x0}" height="98" fill="url(#shelf)"/>'
            f'<rect x="{x0}" y="6" width="{x1 - x0}" height="5" fill="#b9804f"/>'
            f'<rect x="{x0}" y="3.5" width="{x1 - x0}" height="5" fill="{OUTLINE}"/>'
            f'<rect x="{x0}" y="101.5" width="{x1 - x0}" height="5" fill="{OUTLINE}"/>')


def bag_left():
    b = [_shelf_band(14, 20),
         f'<path d="M20,3.5 H14 Q2,3.5 2,20 V90 Q2,106.5 14,106.5 H20" fill="url(#shelf)" {ol(5)}/>',
         f'<circle cx="11" cy="55" r="4" fill="{P["brass"]}" {ol(2)}/>']
    return svg(20, 110, "".join(b), BAG_DEFS)


def bag_right():
    b = [_shelf_band(0, 6),
         f'<path d="M0,3.5 H6 Q18,3.5 18,20 V90 Q18,106.5 6,106.5 H0" fill="url(#shelf)" {ol(5)}/>',
         f'<circle cx="9" cy="55" r="4" fill="{P["brass"]}" {ol(2)}/>']
    return svg(20, 110, "".join(b), BAG_DEFS)


def bag_center():
    """One stack's piece; its slot recess spans x 10..110, y 18..98."""
    b = [_shelf_band(0, 120),
         f'<rect x="8" y="16" width="104" height="84" rx="12" fill="url(#slot)" stroke="{OUTLINE}" stroke-width="3"/>',
         f'<path d="M12,96 H108" stroke="#9a6238" stroke-width="2" opacity="0.7"/>']
    return svg(120, 110, "".join(b), BAG_DEFS)


def bag_slot_bg():
    """84 x 80, light so the kind's colour tints it."""
    defs = rad("pocket", [(0, "#ffffff"), (0.7, "#e6e6e6"), (1, "#bdbdbd")], 0.5, 0.45, 0.65)
    b = [f'<rect x="2" y="2" width="80" height="76" rx="12" fill="url(#pocket)"/>']
    for (x, y, r) in [(18, 18, 5), (66, 22, 4), (22, 62, 4), (62, 60, 5), (42, 12, 3)]:
        b.append(star(x, y, r, "#ffffff", 'opacity="0.8"', 4, 0.4))
    return svg(84, 80, "".join(b), defs)


def bag_slot_bg_overlay():
    """Drawn untinted over the sweet: an inner glow along the rim keeps a
    sweet of the pocket's own colour apart from it."""
    defs = (lin("gloss", [(0, "#ffffff", 0.55), (1, "#ffffff", 0)]) + blur("rimglow", 2.5) +
            f'<clipPath id="pocketclip"><rect x="2" y="2" width="80" height="76" rx="12"/></clipPath>')
    b = [f'<rect x="2" y="2" width="80" height="76" rx="12" fill="none" stroke="#ffffff" stroke-width="12" '
         f'opacity="0.6" filter="url(#rimglow)" clip-path="url(#pocketclip)"/>',
         f'<rect x="2" y="2" width="80" height="76" rx="12" fill="none" stroke="{OUTLINE}" stroke-width="3"/>',
         f'<rect x="4.5" y="4.5" width="75" height="71" rx="10" fill="none" stroke="#ffffff" stroke-width="2" '
         f'opacity="0.75"/>',
         f'<path d="M8,18 Q10,7 22,6 H62 Q74,7 76,18 Q42,12 8,18 Z" fill="url(#gloss)"/>']
    return svg(84, 80, "".join(b), defs)


# The gauge stands right of the pocket (drawn at +83) and the count badge
# over its foot (+76, +53): 18 wide keeps the tube inside the bag's recess,
# and the badge only covers what is below +56.
GAUGE_W = 18
TUBE = (1.75, 1.5, 16.25, 78.5)


def _tube(fill, stroke_w=2.5):
    x0, y0, x1, y1 = TUBE
    return (f'<rect x="{x0}" y="{y0}" width="{x1 - x0}" height="{y1 - y0}" rx="{(x1 - x0) / 2}" fill="{fill}" '
            f'stroke="{OUTLINE}" stroke-width="{stroke_w}"/>')


def bag_slot_progress():
    """The empty tube: smoky glass with a pale rim, darker than the syrup by
    far but lighter than the recess behind it, so an empty gauge still shows
    as a track and a filling one reads at once."""
    defs = lin("tube", [(0, "#5d5076"), (0.5, "#4a3f60"), (1, "#3a3150")], 0, 0, 1, 0)
    x0, y0, x1, y1 = TUBE
    b = (_tube("url(#tube)") +
         f'<rect x="{x0 + 2}" y="{y0 + 2}" width="{x1 - x0 - 4}" height="{y1 - y0 - 4}" rx="{(x1 - x0) / 2 - 2}" '
         f'fill="none" stroke="#a99cc6" stroke-width="1.4"/>'
         f'<path d="M5.5,20 H12.5 M5.5,40 H12.5" stroke="#a99cc6" stroke-width="1.4" stroke-linecap="round"/>')
    return svg(GAUGE_W, 80, b, defs)


def bag_slot_progress_overlay():
    """The full gauge, exactly 80 tall: bright syrup drawn over the empty
    tube from the bottom up as production advances."""
    defs = lin("syrup", [(0, "#fff0a0"), (0.35, "#ffd250"), (1, "#ff9a2a")], 0, 0, 1, 0)
    b = (_tube("url(#syrup)") +
         f'<path d="M6,8 V72" stroke="#fffbe6" stroke-width="2.4" stroke-linecap="round" opacity="0.9"/>'
         f'<circle cx="11.5" cy="30" r="1.8" fill="#fffbe6"/><circle cx="11" cy="50" r="1.4" fill="#fffbe6"/>')
    return svg(GAUGE_W, 80, b, defs)


def bag_slot_counter():
    """The count (one figure: a stack holds three, four at the most) is
    written in "score" 22 centred on (+13, +18) of the badge; its figure
    covers about x 7..18, y 6..25 in the game's faces. A compact dark badge
    with a brass ring around it, clear above y 3 so the gauge behind shows
    down to there."""
    b = (f'<rect x="1" y="3.5" width="24" height="25.5" rx="8" fill="#22132e" stroke="{OUTLINE}" '
         f'stroke-width="2"/>'
         f'<rect x="2.75" y="5.25" width="20.5" height="22" rx="6.5" fill="none" stroke="{P["brass"]}" '
         f'stroke-width="1.5"/>')
    return svg(26, 30, b)


def pictures():
    yield "gui/button_default.svg", button("")
    yield "gui/button_default_hover.svg", button("hover")
    yield "gui/button_default_active.svg", button("active")
    yield "gui/tooltip_bg.svg", tooltip_bg()
    for d in ("up", "down", "left", "right"):
        yield f"gui/tooltip_arrow_{d}.svg", tooltip_arrow(d)
    yield "hud/hud_top_right.svg", hud_top_right()
    yield "hud/bag_left.svg", bag_left()
    yield "hud/bag_center.svg", bag_center()
    yield "hud/bag_right.svg", bag_right()
    yield "hud/bag_slot_bg.svg", bag_slot_bg()
    yield "hud/bag_slot_bg_overlay.svg", bag_slot_bg_overlay()
    yield "hud/bag_slot_progress.svg", bag_slot_progress()
    yield "hud/bag_slot_progress_overlay.svg", bag_slot_progress_overlay()
    yield "hud/bag_slot_counter.svg", bag_slot_counter()
