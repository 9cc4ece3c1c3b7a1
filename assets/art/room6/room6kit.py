# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Shared drawing helpers of room 6's generator: bars, the white sticker halo of the tray thumbs
and the cream holder cup the small tools stand in (the same look as room 1's thumbs)."""

import math

import svgkit
from svgkit import INK, num
from svgkit import capsule, halo_filter  # noqa: F401

THUMB_W, THUMB_H = 104, 196




def holder_thumb(draw, size, k, rot=0, cy=97, w=THUMB_W, h=THUMB_H):
    """A tray thumb: draw(d) (a picture of the given size) upright at scale k with a sticker edge,
    standing in a cream holder cup; the check mark sits on the cup's front at (w / 2, 20)."""
    d = svgkit.Drawing(w, h)
    cx = w / 2
    pw, ph = size
    d.fill(svgkit.ellipse(cx + 5, h - 10, 40, 8), INK, opacity=0.2)
    tr = f"translate({num(cx)},{num(cy)}) rotate({rot}) scale({k}) translate({num(-pw / 2)},{num(-ph / 2)})"
    halo = halo_filter(d, 6 / k)
    back = svgkit.ellipse(cx, h - 58, 36, 10)
    d.shape(back, svgkit.shade("cream"), sw=4.5, highlight=False)
    with d.group(transform=tr):
        with d.group(filt=halo):
            draw(d)
        draw(d)
    front = svgkit.Shape(
        f"M{num(cx - 36)},{h - 58} C{num(cx - 30)},{h - 34} {num(cx - 30)},{h - 16} {num(cx - 22)},{h - 12} "
        f"L{num(cx + 22)},{h - 12} C{num(cx + 30)},{h - 16} {num(cx + 30)},{h - 34} {num(cx + 36)},{h - 58} "
        f"C{num(cx + 20)},{h - 46} {num(cx - 20)},{h - 46} {num(cx - 36)},{h - 58} Z",
        (cx - 36, h - 58, 72, 46))
    d.shape(front, "cream", sw=4.5)
    d.stroke(f"M{num(cx - 26)},{h - 40} Q{num(cx - 24)},{h - 26} {num(cx - 18)},{h - 20}", sw=4, color="#FFFFFF", opacity=0.9)
    return d
