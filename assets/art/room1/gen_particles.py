#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Generator of the particle textures (svgkit protocol: --list | OUT_DIR [STEM...]).

Every particle file in assets/particles/ draws one of these pictures per particle, stretched to
the particle's size and multiplied by its colour (docs/particles.md). Two kinds:
  - coloured pictures (ring, sparkle, drop, bubble) are drawn in their final colours and the
    files give them white with a fading alpha;
  - tintable pictures (star, confetti, puff, dot) are white or light grey with ink outlines where
    they have outlines, so a file's colour tints the fill and leaves the outline dark.
Pictures are small (32 to 128 px): a particle is rarely drawn larger than its picture.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools"))

import svgkit  # noqa: E402
from svgkit import INK, Drawing, base, light, shade  # noqa: E402


def pic_ring():
    """The hint ring: a glowing yellow ring with a white inner line, soft outside."""
    S = 128
    c = S / 2
    d = Drawing(S, S)
    glow = d.radial([(0.55, light("yellow"), 0), (0.74, base("yellow"), 0.55), (0.9, base("yellow"), 0.15), (1, base("yellow"), 0)])
    d.fill(svgkit.circle(c, c, 62), glow)
    d.add(f'<circle cx="{c}" cy="{c}" r="46" fill="none" stroke="{base("orange")}" stroke-width="16" opacity="0.9"/>')
    d.add(f'<circle cx="{c}" cy="{c}" r="46" fill="none" stroke="{base("yellow")}" stroke-width="11"/>')
    d.add(f'<circle cx="{c}" cy="{c}" r="45" fill="none" stroke="#FFFFFF" stroke-width="3" opacity="0.9"/>')
    # two bright glints on the upper left, where the light comes from
    d.add(f'<path d="{svgkit.arc_path(c, c, 46, 200, 235)}" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round"/>')
    d.add(f'<circle cx="{c + 46 * math.cos(math.radians(250))}" cy="{c + 46 * math.sin(math.radians(250))}" r="3.5" fill="#FFFFFF"/>')
    return d


def pic_sparkle():
    """A four-pointed twinkle: white heart, yellow body, soft golden glow."""
    S = 64
    c = S / 2
    d = Drawing(S, S)
    d.fill(svgkit.circle(c, c, 30), d.radial([(0, "#FFFFFF", 0.9), (0.35, light("yellow"), 0.55), (1, base("yellow"), 0)]))
    d.fill(svgkit.sparkle(c, c, 30, waist=0.2), base("yellow"))
    d.fill(svgkit.sparkle(c, c, 22, waist=0.2), light("yellow"))
    d.fill(svgkit.sparkle(c, c, 12, waist=0.3), "#FFFFFF")
    return d


def pic_star():
    """A round-cornered five-pointed star to be tinted: white fill, grey shade, ink outline."""
    S = 64
    d = Drawing(S, S)
    shp = svgkit.star(32, 34, 27, 12.5, round_r=3.5)
    d.shape(shp, "#FFFFFF", sw=3.5, shade_color="#C8C8D2", shift=3)
    return d


def pic_confetti():
    """A confetti paper strip to be tinted: white with a shaded fold and a thin ink edge."""
    W, H = 40, 24
    d = Drawing(W, H)
    shp = svgkit.rrect(3, 3, W - 6, H - 6, 5)
    d.shape(shp, "#FFFFFF", sw=2.5, shade_color="#CFCFD8", shift=2, highlight=False)
    d.add('<rect x="8" y="6" width="10" height="3" rx="1.5" fill="#FFFFFF" opacity="0.9"/>')
    return d


def pic_drop():
    """A water drop, pointed end up (the spray's droplets fly upward): clear blue with a
    darker blue rim and a white glint, no ink edge, so that many of them read as one jet."""
    W, H = 32, 40
    d = Drawing(W, H)
    drop = svgkit.Shape("M16,3 C23,14 28,20 28,27 C28,34 22.6,38 16,38 C9.4,38 4,34 4,27 C4,20 9,14 16,3 Z", (4, 3, 24, 35))
    d.fill(drop, d.linear([(0, light("sky"), 0.95), (1, base("sky"), 0.95)], 0, 0, 1, 1))
    d.outline(drop, sw=2.5, color=shade("sky"))
    d.add('<ellipse cx="12" cy="25" rx="3" ry="5" fill="#FFFFFF" opacity="0.95" transform="rotate(20 12 25)"/>')
    return d


def pic_puff():
    """A soft round puff of mist or smoke to be tinted: white, opaque in the middle, no edge."""
    S = 64
    d = Drawing(S, S)
    d.fill(svgkit.circle(32, 32, 31), d.radial([(0, "#FFFFFF", 0.95), (0.45, "#FFFFFF", 0.7), (1, "#FFFFFF", 0)]))
    return d


def pic_cloud():
    """A lumpy smoke cloud to be tinted: three soft lobes, lighter on the upper left."""
    S = 96
    d = Drawing(S, S)
    blur = d.blur(3)
    with d.group(filt=blur):
        for cx, cy, r, a in ((36, 54, 26, 0.85), (58, 44, 28, 0.9), (52, 62, 22, 0.8), (30, 38, 18, 0.75)):
            d.fill(svgkit.circle(cx, cy, r), "#EDEDF2", opacity=a)
        d.fill(svgkit.circle(44, 40, 16), "#FFFFFF", opacity=0.9)
    return d


def pic_bubble():
    """A foam bubble: nearly clear with a sky rim and a white glint."""
    S = 48
    d = Drawing(S, S)
    c = svgkit.circle(24, 24, 20)
    d.fill(c, d.radial([(0, "#FFFFFF", 0.35), (0.75, light("sky"), 0.45), (1, "#FFFFFF", 0.9)]))
    d.outline(c, sw=2.5, color=base("sky"))
    d.add('<ellipse cx="17" cy="16" rx="6" ry="3.5" fill="#FFFFFF" transform="rotate(-35 17 16)"/>')
    d.add('<circle cx="30" cy="31" r="2" fill="#FFFFFF" opacity="0.8"/>')
    return d


def pic_dot():
    """A small soft glowing dot to be tinted."""
    S = 32
    d = Drawing(S, S)
    d.fill(svgkit.circle(16, 16, 15.5), d.radial([(0, "#FFFFFF", 1), (0.4, "#FFFFFF", 0.85), (1, "#FFFFFF", 0)]))
    return d


PICTURES = {
    "Particle_Ring": pic_ring,
    "Particle_Sparkle": pic_sparkle,
    "Particle_Star": pic_star,
    "Particle_Confetti": pic_confetti,
    "Particle_Drop": pic_drop,
    "Particle_Puff": pic_puff,
    "Particle_Cloud": pic_cloud,
    "Particle_Bubble": pic_bubble,
    "Particle_Dot": pic_dot,
}

_ = INK

if __name__ == "__main__":
    svgkit.run(PICTURES)
