#!/usr/bin/env python3
"""The game's application icon: the title screen's smiling tooth with its pink toothbrush, in
front of sunny rays on a sky-blue rounded tile, so that a parent who has seen the game knows the
icon in a menu.

Three drawings (SVG coordinates, y down):
  toothclinic          512 x 512, the full icon: the scalable icon and the sizes from 48 px up
  toothclinic-small    64 x 64, the same tooth and tile with the details a small picture cannot
                       hold left out (toothbrush, sparkles, rays) and thicker lines: 16 to 32 px
  toothclinic-maskable 512 x 512 for home screens that cut icons to their own shape: sky and
                       rays to every edge, the tooth and its toothbrush inside the central circle
                       of 40 % of the side that every such shape keeps

Run like the art generators (`--list`, `OUT_DIR [STEM...]`); the build renders the sizes.
"""

import svgkit as K
from svgkit import Drawing, rrect

import menu_parts as MP


def tile(size):
    """A square drawing with the sky-blue rounded tile every size shares: the drawing and the
    tile's shape (for clipping and the outline drawn last)."""
    d = Drawing(size, size)
    m = size * 0.04
    t = rrect(m, m, size - 2 * m, size - 2 * m, size * 0.22)
    d.shadow(t, dy=size * 0.012, std=size * 0.01, opacity=0.25)
    sky = d.linear([(0, K.light('sky'), 1), (1, K.base('sky'), 1)])
    d.fill(t, sky)
    return d, t


def icon():
    d, t = tile(512)
    with d.group(clip=d.clip(t)):
        MP.rays(d, 256, 250, 330, n=16, colour='#FFF3B0', opacity=0.8)
        MP.glow(d, 256, 250, 190, 190, colour='#FFFFFF', a0=0.6)
        # a mint counter at the bottom, as on the title screen
        d.shape(rrect(-20, 418, 552, 140, 24), 'mint', sw=10, shift=0, highlight=False)
        d.stroke('M0,432 H512', sw=8, color='#FFFFFF', opacity=0.6)
    # the pink toothbrush behind the tooth, head up to the right
    MP.toothbrush(d, 116, 420, 430, 120, 40, colour='pink', sw=9)
    MP.mascot(d, 236, 268, 300, 320, sw=11)
    MP.sparkle(d, 86, 98, 40, 'yellow', sw=7)
    MP.sparkle(d, 420, 360, 26, '#FFFFFF', sw=6)
    d.outline(t, 10)
    return d


def icon_small():
    d, t = tile(64)
    with d.group(clip=d.clip(t)):
        MP.glow(d, 32, 30, 26, 26, colour='#FFFFFF', a0=0.7)
    MP.mascot(d, 32, 33, 46, 48, sw=3.2, cheeks=False, shine=False)
    d.outline(t, 3)
    return d


def icon_maskable():
    d = Drawing(512, 512)
    sky = d.linear([(0, K.light('sky'), 1), (1, K.base('sky'), 1)])
    d.fill('M0,0 H512 V512 H0 Z', sky)
    MP.rays(d, 256, 256, 380, n=16, colour='#FFF3B0', opacity=0.8)
    MP.glow(d, 256, 256, 170, 170, colour='#FFFFFF', a0=0.6)
    # The full icon's tooth, toothbrush and sparkles, shrunk about its middle into the safe circle.
    with d.group(transform='translate(256 256) scale(0.62) translate(-256 -262)'):
        MP.toothbrush(d, 116, 420, 430, 120, 40, colour='pink', sw=9)
        MP.mascot(d, 236, 268, 300, 320, sw=11)
        MP.sparkle(d, 86, 98, 40, 'yellow', sw=7)
        MP.sparkle(d, 420, 360, 26, '#FFFFFF', sw=6)
    return d


K.run({
    'toothclinic': icon,
    'toothclinic-small': icon_small,
    'toothclinic-maskable': icon_maskable,
})
