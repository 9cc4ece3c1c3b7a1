#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Main screen pictures and the splash.

Where the game puts them (design space, y up; SVG below is y down, svg_y = 1024 - y):
  background, vignette  full screen
  Light1                (600, 910), 400 x 400 glow
  Rays                  (407.46, 786.55), turning about their centre, behind the title
  Tittle                (350.03, 995), anchor (0.5, 0.9): 560 x 500, so it hangs from y 1045 down
                        to 545 and its tooth sits on the rays' centre (local (337, 259))
  Light2                (384, 1204): 768 x 1200; only the bottom ~425 px show (the lamp
                        peeks in at the top edge, its beam falls on the title)
  Table                 (384, 145): 768 x 300, the counter the title character stands behind;
                        the Play button (263 x 263 at (154.88, 247.93)) sits on its left end, the
                        sound and music buttons (120) on its front at y 165
"""

import math

import svgkit as K
from svgkit import INK, Drawing, Shape, circle, ellipse, num, rrect

import menu_parts as MP

W, H = 768, 1024


def background():
    d = Drawing(W, H)
    wall = d.linear([(0, '#EAFBFF', 1), (0.6, K.base('wall'), 1), (1, '#C8ECFA', 1)])
    d.add(f'<rect width="{W}" height="{H}" fill="{wall}"/>')
    MP.striped_wall(d, 0, 0, W, 700, base_c='none', stripe_c='#FFFFFF', stripe=56)
    d.add(f'<rect width="{W}" height="700" fill="{wall}" opacity="0.55"/>')
    MP.tiny_teeth_pattern(d, 0, 0, W, 640, step=120, colour='#FFFFFF', opacity=0.7, size=36)
    # a big soft glow where the title hangs
    MP.glow(d, 400, 240, 420, 360, colour='#FFFFFF', a0=0.9, mid=(0.55, 0.5))
    # a window with a sunny sky and curtains, left of the character (a rounded rectangle, so
    # the tall layout's vertical stretch only makes it taller)
    wx, wy, ww, wh = 34, 486, 176, 150
    frame = rrect(wx - 12, wy - 12, ww + 24, wh + 24, 24)
    d.shadow(frame, dy=6, std=4)
    d.shape(frame, 'cream', sw=6, shift=5, highlight=False)
    glass = rrect(wx, wy, ww, wh, 14)
    sky = d.linear([(0, '#9FDCFF', 1), (1, K.base('sky'), 1)])
    cid = d.clip(glass)
    with d.group(clip=cid):
        d.add(f'<rect x="{wx}" y="{wy}" width="{ww}" height="{wh}" fill="{sky}"/>')
        d.shape(circle(wx + 130, wy + 40, 24), 'yellow', sw=4, shift=3, highlight=False)
        MP.cloud(d, wx + 62, wy + 84, 40, sw=3.5)
        MP.cloud(d, wx + 140, wy + 118, 28, sw=3.5)
        d.add(f'<path d="M{wx + 20},{wy + wh} L{wx + 70},{wy} L{wx + 96},{wy} L{wx + 46},{wy + wh} Z" '
              f'fill="#FFFFFF" opacity="0.35"/>')
    d.outline(glass, 5)
    d.add(f'<path d="M{wx + ww / 2},{wy} V{wy + wh} M{wx},{wy + wh / 2} H{wx + ww}" stroke="{K.base("cream")}" '
          f'stroke-width="8"/>')
    for side in (0, 1):
        x0 = wx - 22 if side == 0 else wx + ww + 22
        inward = 1 if side == 0 else -1
        curtain = Shape(f'M{x0},{wy - 24} L{x0 + inward * 58},{wy - 24} C{x0 + inward * 40},{wy + 60} '
                        f'{x0 + inward * 26},{wy + 90} {x0 + inward * 40},{wy + wh + 20} '
                        f'L{x0},{wy + wh + 20} Z', (min(x0, x0 + inward * 58), wy - 24, 58, wh + 44))
        d.shape(curtain, 'pink', sw=5, shift=6, highlight=False)
        d.stroke(f'M{x0 + inward * 14},{wy - 14} C{x0 + inward * 12},{wy + 60} {x0 + inward * 10},{wy + 100} '
                 f'{x0 + inward * 14},{wy + wh + 10}', sw=3.5, color=K.shade('pink'))
    rod = rrect(wx - 34, wy - 34, ww + 68, 14, 7)
    d.shape(rod, 'wood', sw=5, shift=3, highlight=False)
    # wall shelf on the right (the title character stands in front of it)
    d.shadow(rrect(560, 470, 208, 22, 8), dy=8, std=4)
    MP.plant(d, 724, 470, 70, pot='pink')
    MP.toothpaste(d, 612, 440, 34, 58, colour='sky', sw=4, rot=-12)
    cup = rrect(640, 420, 40, 50, 10)
    MP.toothbrush(d, 660, 440, 650, 370, 10, colour='pink', sw=3.5)
    MP.toothbrush(d, 662, 440, 684, 372, 10, colour='green', sw=3.5)
    d.shape(cup, 'yellow', sw=4, shift=4, highlight=False)
    d.shape(rrect(556, 466, 212, 20, 8), 'wood', sw=5, shift=4, highlight=False)
    # mint tiles below a white rail (the table hides most of them; more show in the tall layout)
    d.add(f'<rect x="0" y="690" width="{W}" height="{H - 690}" fill="{K.light("mint")}"/>')
    for x in range(0, W + 1, 48):
        d.add(f'<path d="M{x},700 V{H}" stroke="#FFFFFF" stroke-width="4"/>')
    for y in range(738, H, 48):
        d.add(f'<path d="M0,{y} H{W}" stroke="#FFFFFF" stroke-width="4"/>')
    d.add(f'<rect x="0" y="676" width="{W}" height="20" fill="#FFFFFF"/>')
    d.add(f'<path d="M0,676 H{W} M0,696 H{W}" stroke="{INK}" stroke-width="5"/>')
    d.add(f'<rect x="0" y="900" width="{W}" height="{H - 900}" fill="{K.base("floor")}"/>')
    d.add(f'<path d="M0,900 H{W}" stroke="{INK}" stroke-width="5"/>')
    for x, y, r in ((40, 420, 14), (260, 620, 10), (520, 600, 12), (730, 380, 12)):
        MP.star(d, x, y, r, 'yellow', sw=3)
    return d


def vignette():
    """The dark overlay: clear in the middle, a soft plum shadow towards the corners."""
    d = Drawing(W, H)
    g = d.radial([(0, INK, 0), (0.55, INK, 0), (0.85, INK, 0.22), (1, INK, 0.45)], cx=0.5, cy=0.45, r=0.72)
    d.add(f'<rect width="{W}" height="{H}" fill="{g}"/>')
    return d


def light1():
    """A warm glow with a few twinkles (top right, behind the title and the character)."""
    d = Drawing(400, 400)
    MP.glow(d, 200, 200, 200, 200, colour='#FFF3B0', a0=0.8, mid=(0.45, 0.4))
    MP.glow(d, 200, 200, 80, 80, colour='#FFFFFF', a0=0.8)
    for x, y, r in ((120, 110, 16), (290, 150, 11), (250, 300, 14), (95, 260, 9)):
        MP.sparkle(d, x, y, r, '#FFFFFF', sw=3)
    return d


def light2():
    """A small lamp hanging from above the screen, its soft beam falling on the title."""
    d = Drawing(768, 1200)
    # local y = 1804 - design y (the screen's top edge is local 780; 776 in the tall layout)
    MP.beam(d, 384, 835, 100, 1195, 640, a_top=0.5)
    MP.dental_lamp(d, 384, 0, 832, 118, sw=5)
    return d


def title_rays():
    d = Drawing(680, 680)
    MP.rays(d, 340, 340, 340, n=18, colour='#FFF3B0', opacity=0.95)
    MP.glow(d, 340, 340, 200, 200, colour='#FFFFFF', a0=0.7)
    return d


def title():
    """The title as a picture: the smiling tooth, a toothbrush, sparkles, a ribbon."""
    d = Drawing(560, 500)
    tx, ty, tw, th = 337, 236, 270, 292
    # toothbrush behind the tooth, head up to the left
    MP.toothbrush(d, 455, 330, 118, 96, 30, colour='pink', sw=5)
    # bubbles
    for x, y, r in ((486, 184, 16), (512, 236, 10), (470, 272, 8), (150, 306, 12), (178, 274, 7)):
        d.fill(circle(x, y, r), '#FFFFFF', opacity=0.85)
        d.outline(circle(x, y, r), 3.5)
        d.stroke(K.arc_path(x, y, r * 0.6, 200, 260), sw=2.5, color=K.light('sky'))
    MP.mascot(d, tx, ty, tw, th, sw=6)
    # ribbon across the bottom, smiling like the tooth
    ribbon_y = 402
    for side in (-1, 1):
        x0 = 280 + side * 230
        tail = Shape(f'M{num(x0 - side * 40)},{num(ribbon_y - 28)} L{num(x0 + side * 44)},{num(ribbon_y - 38)} '
                     f'L{num(x0 + side * 24)},{num(ribbon_y + 4)} L{num(x0 + side * 50)},{num(ribbon_y + 42)} '
                     f'L{num(x0 - side * 40)},{num(ribbon_y + 40)} Z')
        d.shape(tail, 'pink', shade_color=K.shade('pink'), fill=K.shade('pink'), sw=6, shift=0, highlight=False)
    band = Shape(f'M40,{ribbon_y - 40} C180,{ribbon_y - 6} 380,{ribbon_y - 6} 520,{ribbon_y - 40} '
                 f'L520,{ribbon_y + 22} C380,{ribbon_y + 56} 180,{ribbon_y + 56} 40,{ribbon_y + 22} Z',
                 (40, ribbon_y - 40, 480, 96))
    d.shape(band, 'pink', sw=6, shift=8, highlight=False)
    d.stroke(f'M58,{ribbon_y - 24} C190,{ribbon_y + 6} 370,{ribbon_y + 6} 502,{ribbon_y - 24}', sw=4,
             color=K.light('pink'))
    for i, x in enumerate((130, 205, 280, 355, 430)):
        y = ribbon_y + 8 + 12 * (1 - ((x - 280) / 150) ** 2)
        if i % 2 == 0:
            MP.star(d, x, y, 17, 'yellow', sw=3.5)
        else:
            d.shape(K.heart(x, y + 2, 13), '#FFFFFF', shade_color='#D6E6F2', sw=3.5, shift=2, highlight=False)
    # sparkles around the tooth
    MP.sparkle(d, 112, 70, 36, 'yellow', sw=4)
    MP.sparkle(d, 512, 110, 26, 'yellow', sw=4)
    MP.sparkle(d, 470, 40, 14, '#FFFFFF', sw=3)
    MP.sparkle(d, 60, 190, 16, '#FFFFFF', sw=3)
    MP.sparkle(d, 230, 118, 18, '#FFFFFF', sw=3)
    return d


def table():
    """The counter across the bottom of the main screen."""
    d = Drawing(768, 300)
    # front panel
    front = rrect(-20, 40, 808, 300, 20)
    d.shape(front, 'mint', sw=6, shift=0, highlight=False)
    shade_band = d.linear([(0, K.shade('mint'), 0.7), (1, K.shade('mint'), 0)])
    d.add(f'<rect x="0" y="58" width="768" height="40" fill="{shade_band}"/>')
    # drawers with round knobs, the buttons sit between them
    for x0 in (20, 276, 532):
        panel = rrect(x0, 96, 216, 170, 22)
        d.add(f'<path d="{panel}" fill="{K.light("mint")}" opacity="0.35"/>')
        d.outline(panel, 5, color=K.shade('mint'))
    for x in (128, 384, 640):
        d.shape(circle(x, 252, 9), 'yellow', sw=4, shift=2, highlight=False)
    # kick plate
    d.add(f'<rect x="0" y="280" width="768" height="20" fill="{K.shade("mint")}"/>')
    d.add(f'<path d="M0,280 H768" stroke="{INK}" stroke-width="5"/>')
    # counter top: cream slab with a wooden edge
    top = rrect(-20, 10, 808, 46, 18)
    d.shadow(top, dy=8, std=4, opacity=0.3)
    d.shape(top, 'cream', sw=6, shift=8, highlight=False)
    d.stroke('M10,22 H758', sw=5, color='#FFFFFF', opacity=0.9)
    d.add(f'<rect x="0" y="40" width="768" height="10" fill="{K.base("wood")}"/>')
    d.outline(top, 6)
    return d


# ------------------------------------------------------------------ the splash


def splash():
    """A cheerful clinic: the smiling tooth waves a toothbrush in front of sunny rays, a
    dental chair and toys around it; no text."""
    d = Drawing(W, H)
    sky = d.linear([(0, '#8ED8FF', 1), (1, '#D9F4FF', 1)])
    d.add(f'<rect width="{W}" height="{H}" fill="{sky}"/>')
    MP.rays(d, 384, 470, 720, n=20, colour='#FFFFFF', opacity=0.45)
    MP.tiny_teeth_pattern(d, 0, 0, W, 620, step=140, colour='#FFFFFF', opacity=0.45, size=40)
    MP.cloud(d, 330, 90, 56, sw=5)
    MP.cloud(d, 630, 110, 64, sw=5)
    # the floor: a mint stage with a rug
    d.add(f'<rect x="0" y="760" width="{W}" height="{H - 760}" fill="{K.base("floor")}"/>')
    d.add(f'<path d="M0,760 H{W}" stroke="{INK}" stroke-width="6"/>')
    for y in (820, 900, 990):
        d.add(f'<path d="M0,{y} H{W}" stroke="{K.shade("floor")}" stroke-width="4"/>')
    rug = ellipse(384, 850, 330, 72)
    d.shape(rug, 'pink', sw=6, shift=8, highlight=False)
    d.add(f'<ellipse cx="384" cy="850" rx="290" ry="52" fill="none" stroke="{K.light("pink")}" stroke-width="8" '
          f'stroke-dasharray="4 18" stroke-linecap="round"/>')
    # the dental chair on the left, a plant and a toothpaste on the right
    _chair(d, 136, 760)
    MP.plant(d, 690, 770, 120, pot='yellow')
    MP.toothpaste(d, 585, 730, 70, 120, colour='sky', sw=5, rot=18)
    # the hero: a big smiling tooth, arms out, a toothbrush in one hand
    cx, cy = 384, 600
    tw, th = 380, 410
    d.add(f'<ellipse cx="{cx}" cy="{cy + th / 2 + 12}" rx="180" ry="34" fill="{INK}" opacity="0.22"/>')
    hx, hy = cx - tw * 0.72, cy - 150
    _balloon(d, 86, 230, 'red', hx, hy)
    _balloon(d, 196, 170, 'purple', hx, hy)
    _arm(d, cx - tw * 0.46, cy - 10, cx - tw * 0.72, cy - 150)
    _arm(d, cx + tw * 0.46, cy - 10, cx + tw * 0.70, cy - 120)
    MP.toothbrush(d, cx + tw * 0.62, cy - 70, cx + tw * 0.86, cy - 330, 28, colour='green', sw=5)
    d.shape(circle(cx + tw * 0.70, cy - 120, 26), 'tooth', sw=6, shift=4, highlight=False)
    d.shape(circle(cx - tw * 0.72, cy - 150, 26), 'tooth', sw=6, shift=4, highlight=False)
    MP.mascot(d, cx, cy, tw, th, face='happy', sw=6.5)
    # sparkles
    for x, y, r, c in ((300, 300, 34, 'yellow'), (540, 330, 28, 'yellow'), (60, 380, 18, '#FFFFFF'),
                       (690, 560, 22, '#FFFFFF'), (440, 200, 14, '#FFFFFF'), (700, 300, 16, 'yellow')):
        MP.sparkle(d, x, y, r, c, sw=4)
    # toys on the floor: two blocks (a star and a heart on them) and a ball
    _block(d, 70, 930, 86, 'yellow', 'star')
    _block(d, 150, 960, 70, 'sky', 'heart')
    ball = circle(670, 945, 48)
    d.shadow(ball, dy=8, std=4)
    d.shape(ball, 'red', sw=6, shift=6)
    d.stroke(K.arc_path(670, 945, 48, 200, 340), sw=12, color='#FFFFFF')
    d.outline(ball, 6)
    # bubbles rising
    for x, y, r in ((200, 660, 16), (236, 610, 10), (570, 640, 12), (600, 700, 20), (620, 600, 8)):
        d.fill(circle(x, y, r), '#FFFFFF', opacity=0.8)
        d.outline(circle(x, y, r), 3.5)
    return d


def _block(d, cx, cy, s, colour, mark):
    box = rrect(cx - s / 2, cy - s / 2, s, s, s * 0.16)
    d.shadow(box, dy=7, std=4)
    d.shape(box, colour, sw=6, shift=s * 0.1)
    if mark == 'star':
        d.shape(K.star(cx - 2, cy - 2, s * 0.3, s * 0.14), '#FFFFFF', shade_color='#D6E6F2', sw=4, shift=2,
                highlight=False)
    else:
        d.shape(K.heart(cx - 2, cy - 2, s * 0.26), '#FFFFFF', shade_color='#D6E6F2', sw=4, shift=2, highlight=False)


def _arm(d, x0, y0, x1, y1):
    d.stroke(f'M{num(x0)},{num(y0)} Q{num((x0 + x1) / 2 + (y1 - y0) * 0.15)},{num((y0 + y1) / 2)} '
             f'{num(x1)},{num(y1)}', sw=34, color=INK)
    d.stroke(f'M{num(x0)},{num(y0)} Q{num((x0 + x1) / 2 + (y1 - y0) * 0.15)},{num((y0 + y1) / 2)} '
             f'{num(x1)},{num(y1)}', sw=22, color='#FFFFFF')


def _balloon(d, cx, cy, colour, hx, hy):
    """A balloon whose string ends in the hand at (hx, hy)."""
    my = (cy + 70 + hy) / 2
    d.stroke(f'M{cx},{cy + 62} C{cx - 16},{num(my)} {num(hx + 16)},{num(my)} {num(hx)},{num(hy)}', sw=3.5)
    b = ellipse(cx, cy, 46, 58)
    d.shape(b, colour, sw=5, shift=6)
    d.shape(K.rounded_polygon([(cx - 9, cy + 68), (cx + 9, cy + 68), (cx, cy + 56)], 2), colour, sw=4, shift=0,
            highlight=False)


def _chair(d, x, floor_y):
    """A side view of the clinic's mint dental chair (its seat faces right)."""
    base = rrect(x - 60, floor_y - 30, 120, 30, 12)
    d.shape(base, 'grey', sw=6, shift=4, highlight=False)
    d.shape(rrect(x - 14, floor_y - 120, 28, 95, 8), 'grey', sw=6, shift=4, highlight=False)
    seat = rrect(x - 90, floor_y - 170, 200, 56, 26)
    back = Shape(f'M{x - 90},{floor_y - 150} L{x - 120},{floor_y - 330} C{x - 124},{floor_y - 362} {x - 80},{floor_y - 372} '
                 f'{x - 70},{floor_y - 340} L{x - 36},{floor_y - 160} Z', (x - 124, floor_y - 372, 88, 222))
    d.shape(back, 'mint', sw=6, shift=8)
    d.shape(seat, 'mint', sw=6, shift=8)
    head = ellipse(x - 104, floor_y - 372, 34, 22)
    d.shape(head, 'mint', sw=6, shift=4)
    arm = rrect(x + 40, floor_y - 196, 90, 24, 12)
    d.shape(arm, 'grey', sw=5, shift=3, highlight=False)


K.run({
    'Mainscreen_Background': background,
    'Mainscreen_Blackbackground': vignette,
    'Mainscreen_Light1': light1,
    'Mainscreen_Light2': light2,
    'Tittle_Rays': title_rays,
    'Tittle': title,
    'MainScreen_Table': table,
    'SplashIPAD': splash,
})
