#!/usr/bin/env python3
"""The game's round buttons and shared icons: one disc style, one white symbol per button.

Sizes (pixels = design units) are chosen so that every button is at least 90 units across at
the scale the game shows it (the settings row and the home button at 0.8).
"""

import math

import svgkit as K
from svgkit import INK, Drawing, circle, num, rounded_polygon, rrect

GLYPH_SW = 4.5  # outline of the white symbols (on the 120 layout grid)


def disc(d, size, colour, r=None, cy=None):
    """The button base: soft shadow, shaded disc, light inner rim. Returns (cx, cy, r)."""
    cx = size / 2
    r = r if r is not None else size / 2 - 9
    cy = cy if cy is not None else size / 2 - 2
    d.shadow(circle(cx, cy, r), dy=4, std=2.5, opacity=0.28)
    d.shape(circle(cx, cy, r), colour, sw=K.OUTLINE_BUTTON, shift=r * 0.12, highlight=False)
    # rim: a light ring inside the outline, brighter at the top left
    d.stroke(K.arc_path(cx, cy, r - 8, 150, 300), sw=5, color=K.light(colour), opacity=0.9)
    d.stroke(K.arc_path(cx, cy, r - 8, 305, 320), sw=5, color=K.light(colour), opacity=0.9)
    return cx, cy, r


def glyph(d, shape, fill='#FFFFFF', sw=GLYPH_SW, dy=3):
    """A symbol on a button: small drop shadow, flat fill, ink outline."""
    d.shadow(shape, dy=dy, dx=1, std=1.2, opacity=0.30)
    d.add(f'<path d="{shape}" fill="{K.base(fill)}" stroke="{INK}" stroke-width="{num(sw)}" '
          f'stroke-linejoin="round" stroke-linecap="round"/>')


def slash(d, cx, cy, r):
    """The red 'off' stroke across a symbol (outlined so it reads on any colour)."""
    a = math.radians(45)
    x0, y0 = cx - r * math.cos(a), cy - r * math.sin(a)
    x1, y1 = cx + r * math.cos(a), cy + r * math.sin(a)
    line = f'M{num(x0)},{num(y0)} L{num(x1)},{num(y1)}'
    d.stroke(line, sw=17, color=INK)
    d.stroke(line, sw=9, color=K.base('red'))


# ------------------------------------------------------------------ symbols


def gear_shape(cx, cy, r_out, r_in, teeth=8, tooth_w=0.42):
    pts = []
    step = 2 * math.pi / teeth
    for i in range(teeth):
        a = i * step
        half = step * tooth_w / 2
        for ang, rad in ((a - step / 2 + half * 0.2, r_in), (a - half, r_in), (a - half * 0.75, r_out),
                         (a + half * 0.75, r_out), (a + half, r_in)):
            pts.append((cx + rad * math.cos(ang), cy + rad * math.sin(ang)))
    return rounded_polygon(pts, 3.0)


def speaker_shape(cx, cy, s):
    """Speaker facing right, centred near (cx, cy); s is about its height."""
    pts = [(cx - 0.55 * s, cy - 0.2 * s), (cx - 0.2 * s, cy - 0.2 * s), (cx + 0.2 * s, cy - 0.5 * s),
           (cx + 0.2 * s, cy + 0.5 * s), (cx - 0.2 * s, cy + 0.2 * s), (cx - 0.55 * s, cy + 0.2 * s)]
    return rounded_polygon(pts, 0.07 * s)


def note_shape(cx, cy, s):
    """Two beamed notes."""
    hx1, hy1 = cx - 0.30 * s, cy + 0.32 * s
    hx2, hy2 = cx + 0.30 * s, cy + 0.22 * s
    rx, ry = 0.18 * s, 0.13 * s
    st = 0.075 * s  # stem width
    top1, top2 = cy - 0.40 * s, cy - 0.50 * s
    beam = 0.17 * s
    x1 = hx1 + rx - st
    x2 = hx2 + rx - st
    d = (f'M{num(x1)},{num(hy1 - 0.02 * s)} L{num(x1)},{num(top1)} L{num(x2 + st)},{num(top2)} '
         f'L{num(x2 + st)},{num(hy2 - 0.02 * s)} '
         f'A{num(rx)},{num(ry)} -18 1,1 {num(x2)},{num(hy2 - 0.06 * s)} '
         f'L{num(x2)},{num(top2 + beam + 0.02 * s)} L{num(x1 + st)},{num(top1 + beam + 0.01 * s)} '
         f'L{num(x1 + st)},{num(hy1 - 0.02 * s)} '
         f'A{num(rx)},{num(ry)} -18 1,1 {num(x1)},{num(hy1 - 0.06 * s)} Z')
    return K.Shape(d, (cx - 0.5 * s, cy - 0.5 * s, s, s))


def house_shapes(cx, cy, s):
    roof = rounded_polygon([(cx - 0.56 * s, cy - 0.02 * s), (cx, cy - 0.52 * s), (cx + 0.56 * s, cy - 0.02 * s)],
                           0.08 * s)
    body = rrect(cx - 0.38 * s, cy - 0.12 * s, 0.76 * s, 0.58 * s, 0.08 * s)
    door = rrect(cx - 0.12 * s, cy + 0.14 * s, 0.24 * s, 0.32 * s, 0.1 * s)
    chimney = rrect(cx + 0.22 * s, cy - 0.48 * s, 0.14 * s, 0.26 * s, 0.04 * s)
    return roof, body, door, chimney


def arrow_shape(cx, cy, s):
    """Fat arrow pointing right."""
    pts = [(cx - 0.46 * s, cy - 0.17 * s), (cx + 0.02 * s, cy - 0.17 * s), (cx + 0.02 * s, cy - 0.42 * s),
           (cx + 0.50 * s, cy), (cx + 0.02 * s, cy + 0.42 * s), (cx + 0.02 * s, cy + 0.17 * s),
           (cx - 0.46 * s, cy + 0.17 * s)]
    return rounded_polygon(pts, 0.06 * s)


def cross_shape(cx, cy, s, w=0.26):
    """An X of two rounded bars (one outline)."""
    h = s / 2
    t = s * w / 2
    k = t * math.sqrt(2)
    pts = [(cx - h, cy - h + k), (cx - h + k, cy - h), (cx, cy - k), (cx + h - k, cy - h), (cx + h, cy - h + k),
           (cx + k, cy), (cx + h, cy + h - k), (cx + h - k, cy + h), (cx, cy + k), (cx - h + k, cy + h),
           (cx - h, cy + h - k), (cx - k, cy)]
    return rounded_polygon(pts, 0.05 * s)


def check_shape(cx, cy, s):
    pts = [(cx - 0.48 * s, cy + 0.02 * s), (cx - 0.30 * s, cy - 0.16 * s), (cx - 0.12 * s, cy + 0.04 * s),
           (cx + 0.30 * s, cy - 0.40 * s), (cx + 0.48 * s, cy - 0.22 * s), (cx - 0.12 * s, cy + 0.40 * s)]
    return rounded_polygon(pts, 0.06 * s)


def play_shape(cx, cy, s):
    pts = [(cx - 0.34 * s, cy - 0.46 * s), (cx + 0.50 * s, cy), (cx - 0.34 * s, cy + 0.46 * s)]
    return rounded_polygon(pts, 0.14 * s)


# ------------------------------------------------------------------ buttons


BUTTON = 128  # pixels; the disc with its outline is 119 across: 95 design units at scale 0.8
LAYOUT = 120  # the symbols are laid out on a 120 grid and scaled up to BUTTON


def round_button(colour, symbol, size=BUTTON):
    """A round button: the disc in colour with symbol(d, cx, cy) on it."""
    d = Drawing(size, size)
    with d.group(transform=f'scale({num(size / LAYOUT)})'):
        cx, cy, r = disc(d, LAYOUT, colour, r=53.5, cy=57.5)
        symbol(d, cx, cy)
    return d


def speaker_symbol(off):
    def draw(d, cx, cy):
        glyph(d, speaker_shape(cx - 10, cy, 56))
        if not off:
            for r, span in ((17, 45), (31, 48)):
                d.stroke(K.arc_path(cx + 6, cy, r, -span, span), sw=12, color=INK)
                d.stroke(K.arc_path(cx + 6, cy, r, -span, span), sw=5, color='#FFFFFF')
        else:
            slash(d, cx, cy, 38)
    return draw


def music_symbol(off):
    def draw(d, cx, cy):
        glyph(d, note_shape(cx, cy + 2, 66))
        if off:
            slash(d, cx, cy, 38)
    return draw


def gear_symbol(d, cx, cy):
    glyph(d, gear_shape(cx, cy, 39, 30, teeth=8))
    d.add(f'<circle cx="{num(cx)}" cy="{num(cy)}" r="12" fill="{K.base("purple")}" stroke="{INK}" '
          f'stroke-width="{GLYPH_SW}"/>')


def house_symbol(d, cx, cy):
    roof, body, door, chimney = house_shapes(cx, cy + 2.5, 68)
    glyph(d, chimney, fill='red')
    glyph(d, body)
    glyph(d, roof, fill='red')
    d.add(f'<path d="{door}" fill="{K.base("orange")}" stroke="{INK}" stroke-width="{num(GLYPH_SW - 0.5)}" '
          f'stroke-linejoin="round"/>')


def share_symbol(d, cx, cy):
    # drawn left of centre: in the unfolded settings row the camera button, 56 units to the
    # right, covers the right part of this one
    cx -= 9
    a = (cx + 16, cy - 22)
    b = (cx - 18, cy + 1)
    c = (cx + 16, cy + 24)
    for p, q in ((a, b), (b, c)):
        line = f'M{num(p[0])},{num(p[1])} L{num(q[0])},{num(q[1])}'
        d.stroke(line, sw=15, color=INK)
        d.stroke(line, sw=6, color='#FFFFFF')
    for p in (a, b, c):
        glyph(d, circle(p[0], p[1], 12))


def camera_symbol(d, cx, cy):
    body = rrect(cx - 35, cy - 18, 70, 47, 12)
    bump = rrect(cx - 14, cy - 28, 28, 16, 6)
    glyph(d, bump)
    glyph(d, body)
    d.add(f'<circle cx="{num(cx)}" cy="{num(cy + 5)}" r="15" fill="{K.base("sky")}" stroke="{INK}" '
          f'stroke-width="{GLYPH_SW}"/>')
    d.add(f'<circle cx="{num(cx - 5)}" cy="{num(cy)}" r="4.5" fill="#FFFFFF"/>')
    d.add(f'<circle cx="{num(cx + 23)}" cy="{num(cy - 9)}" r="4" fill="{K.base("red")}" stroke="{INK}" '
          f'stroke-width="2.5"/>')


def arrow_symbol(d, cx, cy):
    glyph(d, arrow_shape(cx + 2, cy, 66), sw=5)


def apps_symbol(d, cx, cy):
    for colour, sx, sy in (('pink', -1, -1), ('yellow', 1, -1), ('green', -1, 1), ('sky', 1, 1)):
        t = rrect(cx + sx * 15 - 12.5, cy + sy * 15 - 12.5, 25, 25, 7)
        d.shadow(t, dy=3, dx=1, std=1.2, opacity=0.3)
        d.shape(t, colour, sw=4, shift=3, highlight=False)


def close_button():
    d = Drawing(110, 110)
    cx, cy, r = disc(d, 110, 'red')
    glyph(d, cross_shape(cx, cy, 46), sw=4.5)
    return d


def more_apps_button():
    d = Drawing(120, 120)
    cx, cy, r = disc(d, 120, 'purple')
    tiles = (('pink', -1, -1), ('yellow', 1, -1), ('green', -1, 1), ('sky', 1, 1))
    for colour, sx, sy in tiles:
        x = cx + sx * 14 - 12
        y = cy + sy * 14 - 12
        t = rrect(x, y, 24, 24, 7)
        d.shadow(t, dy=3, dx=1, std=1.2, opacity=0.3)
        d.shape(t, colour, sw=4, shift=3, highlight=False)
    return d


def check_badge():
    d = Drawing(72, 72)
    cx, cy, r = disc(d, 72, 'green', r=29, cy=34)
    glyph(d, check_shape(cx, cy + 1, 40), sw=3.5, dy=2)
    return d


# ------------------------------------------------------------------ the main screen's Play button

PLAY = 263  # content size: the shadow child sits at (131.46, 131.62), the button's centre


def play_button():
    d = Drawing(PLAY, PLAY)
    c = PLAY / 2
    rim = circle(c, c, 122)
    d.shape(rim, 'yellow', sw=6, shift=10, highlight=False)
    # sunny dots on the rim
    for i in range(12):
        a = math.radians(i * 30 + 15)
        d.fill(circle(c + 110 * math.cos(a), c + 110 * math.sin(a), 4.5), 'light' and K.light('yellow'))
    inner = circle(c, c, 99)
    d.shape(inner, 'green', sw=6, shift=12, highlight=False)
    d.stroke(K.arc_path(c, c, 86, 160, 285), sw=9, color=K.light('green'), opacity=0.9)
    d.stroke(K.arc_path(c, c, 86, 292, 305), sw=9, color=K.light('green'), opacity=0.9)
    tri = play_shape(c + 10, c, 112)
    d.shadow(tri, dy=6, dx=2, std=2, opacity=0.3)
    d.add(f'<path d="{tri}" fill="#FFFFFF" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
    # a glint on the triangle
    d.stroke(f'M{num(c - 18)},{num(c - 30)} L{num(c - 18)},{num(c - 6)}', sw=7, color=K.light('sky'))
    return d


def play_shadow():
    d = Drawing(300, 300)
    f = d.blur(7)
    d.add(f'<ellipse cx="158" cy="166" rx="124" ry="122" fill="{INK}" opacity="0.35" filter="url(#{f})"/>')
    return d


# ------------------------------------------------------------------ pointing hand


def pointing_hand():
    """A friendly yellow hand, index finger pointing up and to the left (towards the lamp
    above-left of where it stands in the rooms); the fingertip is near the top-left corner."""
    d = Drawing(130, 140)
    with d.group(transform='rotate(-35 66 76)'):
        finger = rrect(50, 8, 27, 70, 13.5)
        palm = rrect(42, 52, 64, 70, 24)
        cuff = rrect(46, 116, 56, 20, 8)
        d.shadow(palm, dy=4, dx=2, std=2, opacity=0.25)
        d.shadow(finger, dy=4, dx=2, std=2, opacity=0.25)
        d.shape(cuff, 'sky', sw=5, shift=3, highlight=False)
        d.shape(palm, 'yellow', sw=5, shift=6, highlight=False)
        d.shape(finger, 'yellow', sw=5, shift=4)
        # three folded fingers across the front of the fist
        for i, y in enumerate((60, 78, 96)):
            knuckle = rrect(64, y, 46 - 3 * i, 20, 10)
            d.shape(knuckle, 'yellow', sw=4.5, shift=3, highlight=False)
        thumb = K.Shape('M36,94 C30,84 36,74 46,76 L70,84 C80,88 78,102 66,102 L48,102 C42,102 38,99 36,94 Z',
                        (34, 74, 44, 28))
        d.shape(thumb, 'yellow', sw=4.5, shift=3, highlight=False)
    return d


# Other groups import the disc and symbol helpers above; only running the file draws.
if __name__ == '__main__':
    K.run({
        'Sound': lambda: round_button('sky', speaker_symbol(False)),
        'mute': lambda: round_button('grey', speaker_symbol(True)),
        'Music': lambda: round_button('pink', music_symbol(False)),
        'musicoff': lambda: round_button('grey', music_symbol(True)),
        'Setting': lambda: round_button('purple', gear_symbol),
        'Level': lambda: round_button('orange', house_symbol),
        'Home': lambda: round_button('orange', house_symbol),
        'Share': lambda: round_button('blue', share_symbol),
        'Setting_Camera': lambda: round_button('yellow', camera_symbol),
        'View_Next': lambda: round_button('green', arrow_symbol),
        'Popup_close': close_button,
        'More_apps': lambda: round_button('purple', apps_symbol),
        'Right_complet': check_badge,
        'Mainscreen_Playbutton': play_button,
        'Mainscreen_PlayShadow': play_shadow,
        'Inidication_hand': pointing_hand,
    })
