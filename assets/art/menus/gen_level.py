#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Patient selection: background, the two lights and the four patient thumbnails.

The screen (design space, y up): thumbnails slide along y = 612 (centre one at x 384, scale 1;
side ones at x -120 and 888, scale 0.7, so about 48 units of them peek in at each edge); the
arrows sit at y 149.6 near the edges, the home button at (60, 970). Both lights are placed at
(384, 1124): Light1 (lamp and glow) draws behind the thumbnails, Light2 (the beam) in front.
"""

import svgkit as K
from svgkit import INK, Drawing, circle, num, rrect

import menu_parts as MP
import patients

W, H = 768, 1024
THUMB_W, THUMB_H = 480, 560


def thumb(n):
    """Patient n in the dental chair, on a rounded card."""
    d = Drawing(THUMB_W, THUMB_H)
    card = rrect(10, 10, THUMB_W - 20, THUMB_H - 24, 40)
    d.shadow(card, dy=8, std=5, opacity=0.3)
    frame_colour = {1: 'sky', 2: 'green', 3: 'pink', 4: 'purple'}[n]
    d.shape(card, frame_colour, sw=6, shift=10, highlight=False)
    inner = rrect(30, 30, THUMB_W - 60, THUMB_H - 64, 28)
    cid = d.clip(inner)
    with d.group(clip=cid):
        d.add(f'<rect x="0" y="0" width="{THUMB_W}" height="{THUMB_H}" fill="{K.base("wall")}"/>')
        MP.glow(d, THUMB_W / 2, 170, 260, 220, colour='#FFFFFF', a0=0.9)
        MP.tiny_teeth_pattern(d, 30, 30, THUMB_W - 60, 240, step=96, colour='#FFFFFF', opacity=0.7, size=26)
        # chair back and headrest behind the child
        back = rrect(THUMB_W / 2 - 170, 300, 340, 320, 70)
        d.shape(back, 'mint', sw=6, shift=12, highlight=False)
        rest = rrect(THUMB_W / 2 - 130, 100, 260, 190, 80)
        d.shape(rest, 'mint', sw=6, shift=12)
        patients.draw_patient(d, n, THUMB_W / 2, 258, 0.95)
    d.outline(inner, 5)
    # a little sparkle in the corner of the card
    MP.sparkle(d, THUMB_W - 62, 66, 20, 'yellow', sw=3.5)
    return d


def background():
    d = Drawing(W, H)
    # wall: soft stripes and a quiet tooth wallpaper; floor from y 690 (design 334) down
    MP.striped_wall(d, 0, 0, W, 700, base_c=K.base('wall'), stripe_c='#CFEFFC', stripe=64)
    MP.tiny_teeth_pattern(d, 0, 0, W, 640, step=128, colour='#FFFFFF', opacity=0.6, size=38)
    # mint wainscot with a white rail
    d.add(f'<rect x="0" y="560" width="{W}" height="150" fill="{K.base("mint")}"/>')
    d.add(f'<rect x="0" y="560" width="{W}" height="22" fill="{K.light("mint")}"/>')
    d.add(f'<path d="M0,560 H{W} M0,582 H{W}" stroke="{INK}" stroke-width="5"/>')
    for x in range(40, W, 96):
        d.add(f'<rect x="{x}" y="604" width="64" height="84" rx="14" fill="none" stroke="{K.shade("mint")}" '
              f'stroke-width="5"/>')
    # floor
    d.add(f'<rect x="0" y="700" width="{W}" height="{H - 700}" fill="{K.base("floor")}"/>')
    for i, x in enumerate(range(-40, W + 80, 96)):
        d.add(f'<path d="M{x},700 L{x - 160 + i * 14},{H}" stroke="{K.shade("floor")}" stroke-width="4"/>')
    for y in (760, 840, 940):
        d.add(f'<path d="M0,{y} H{W}" stroke="{K.shade("floor")}" stroke-width="4"/>')
    d.add(f'<path d="M0,700 H{W}" stroke="{INK}" stroke-width="6"/>')
    # the spotlight's pool on the floor under the chosen patient
    MP.glow(d, W / 2, 760, 300, 60, colour='#FFFFFF', a0=0.85, mid=(0.6, 0.5))
    # a wide rug where the arrows stand (design y 150), also under them in the tall layout
    # (where the background is stretched 1.35 about the screen's centre)
    rug = K.ellipse(W / 2, 834, 372, 96)
    d.shape(rug, 'sky', sw=6, shift=8, highlight=False)
    d.add(f'<ellipse cx="{W / 2}" cy="834" rx="334" ry="72" fill="none" stroke="{K.light("sky")}" '
          f'stroke-width="8" stroke-dasharray="4 18" stroke-linecap="round"/>')
    # plants in the corners, stars on the wall
    MP.plant(d, 60, 700, 110, pot='pink')
    MP.plant(d, W - 60, 700, 110, pot='yellow')
    for x, y, r in ((110, 190, 18), (660, 170, 22), (600, 300, 12), (170, 330, 12)):
        MP.star(d, x, y, r, 'yellow', sw=3.5)
    return d


def light1():
    """The clinic's round lamp and its glow; hangs from above the screen's top edge."""
    d = Drawing(768, 600)
    # (384, 1124) centre: local y 400 is the screen's top edge (y 1024), local y 229 the top edge
    # in the tall layout; the lamp hangs into view from there.
    MP.glow(d, 384, 560, 380, 170, colour='#FFF3B0', a0=0.75, mid=(0.5, 0.35))
    MP.dental_lamp(d, 384, 0, 520, 220, sw=6)
    return d


def light2():
    """The soft beam from the lamp onto the chosen patient (drawn over the thumbnails)."""
    d = Drawing(768, 1400)
    # local y = 1824 - design y; the lamp's mouth is at design 904 (local 920)
    MP.beam(d, 384, 925, 190, 1380, 620, a_top=0.45)
    return d


K.run({
    'Level_Background': background,
    'Level_Light1': light1,
    'Level_Light2': light2,
    'Level_Thumb1': lambda: thumb(1),
    'Level_Thumb2': lambda: thumb(2),
    'Level_Thumb3': lambda: thumb(3),
    'Level_Thumb4': lambda: thumb(4),
})
