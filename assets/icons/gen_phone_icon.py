#!/usr/bin/env python3
"""The phone's launcher icons, from the same art as the desktop icon (gen_icon.py): the title
screen's smiling tooth with its pink toothbrush over sunny rays on a sky-blue ground.

  ic_launcher_background   432 x 432 (108 dp at 4x): the adaptive icon's back layer, sky, rays,
                           glow and the mint counter to every edge (the launcher cuts its shape
                           out of it and may move it a little)
  ic_launcher_foreground   432 x 432: the front layer, the toothbrush, the tooth and a sparkle on
                           nothing, all inside the safe circle (66 dp across) that every
                           launcher's shape keeps
  ic_launcher_round        512 x 512: the whole icon in a circle, for launchers that ask for a
                           round one and phones before adaptive icons (API 25)
  ic_launcher              the square icon for phones before API 26 is gen_icon.py's own

Run like the art generators (`--list`, `OUT_DIR [STEM...]`); the build renders the sizes.
"""

import svgkit as K
from svgkit import Drawing, circle, rrect

import menu_parts as MP

LAYER = 432
# The safe circle's radius in the layer: 33 dp of 108.
SAFE_R = LAYER * 33 / 108


def ground(d, size):
    """The sky, rays, glow and mint counter over a size x size square, scaled from the 512
    icon."""
    s = size / 512
    with d.group(transform=f'scale({K.num(s)})'):
        sky = d.linear([(0, K.light('sky'), 1), (1, K.base('sky'), 1)])
        d.fill(rrect(-40, -40, 592, 592, 0), sky)
        MP.rays(d, 256, 250, 400, n=16, colour='#FFF3B0', opacity=0.8)
        MP.glow(d, 256, 250, 190, 190, colour='#FFFFFF', a0=0.6)
        d.shape(rrect(-40, 418, 592, 160, 24), 'mint', sw=10, shift=0, highlight=False)
        d.stroke('M-40,432 H552', sw=8, color='#FFFFFF', opacity=0.6)


def figure(d, cx, cy, scale):
    """The toothbrush, the tooth and a sparkle, as on the desktop icon, its middle at (cx, cy)."""
    # In the 512 icon the figure spans about x 80..450, y 90..440: its middle is (265, 265).
    with d.group(transform=f'translate({K.num(cx)},{K.num(cy)}) scale({K.num(scale)}) translate(-265,-265)'):
        MP.toothbrush(d, 116, 420, 430, 120, 40, colour='pink', sw=9)
        MP.mascot(d, 236, 268, 300, 320, sw=11)
        MP.sparkle(d, 100, 110, 40, 'yellow', sw=7)


def background():
    d = Drawing(LAYER, LAYER)
    ground(d, LAYER)
    return d


def foreground():
    d = Drawing(LAYER, LAYER)
    # The figure's far corners (about 265 from its middle, its lines included) on the safe circle.
    figure(d, LAYER / 2, LAYER / 2, SAFE_R * 0.94 / 265)
    return d


def round_icon():
    d = Drawing(512, 512)
    disc = circle(256, 256, 244)
    d.shadow(disc, dy=6, std=5, opacity=0.25)
    with d.group(clip=d.clip(disc)):
        ground(d, 512)
    figure(d, 256, 262, 0.8)
    d.outline(disc, 10)
    return d


K.run({
    'ic_launcher_background': background,
    'ic_launcher_foreground': foreground,
    'ic_launcher_round': round_icon,
})
