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
    """A tray thumb: draw(d) upright at scale k in the art kit's holder cup (svgkit.holder_thumb)."""
    return svgkit.holder_thumb(draw, size, k, rot, cy, w, h)
