# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Curve and placement helpers for the room and patient generators (on top of svgkit).

Design space is 768 x 1024 with y up; SVG space is y down. `Frame` converts between the two for
one picture that is placed with its anchor at a design point, so pictures drawn in design
coordinates line up where the game puts them. Standard library only.
"""

import math
import os



# ---------------------------------------------------------------- colours


def _rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i : i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in rgb)


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1)."""
    ra, rb = _rgb(a), _rgb(b)
    return _hex([ra[i] + (rb[i] - ra[i]) * t for i in range(3)])


def light(c, t=0.3):
    return mix(c, "#ffffff", t)


def dark(c, t=0.2):
    return mix(c, "#2a1a3a", t)


# ---------------------------------------------------------------- geometry


def fmt(v):
    s = "%.2f" % v
    s = s.rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pts(points):
    return " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)


def smooth(points, closed=True, tension=1.0):
    """Path data of a Catmull-Rom curve through the points (svgkit.smooth)."""
    import svgkit

    return svgkit.smooth(points, closed, tension)


def poly(points, closed=True):
    d = "M" + " L".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)
    return d + (" Z" if closed else "")


def ellipse_pts(cx, cy, rx, ry, n=24, rot=0.0, wobble=None):
    out = []
    cr, sr = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    for i in range(n):
        a = 2 * math.pi * i / n
        f = 1.0 if wobble is None else wobble(a)
        x, y = rx * math.cos(a) * f, ry * math.sin(a) * f
        out.append((cx + x * cr - y * sr, cy + x * sr + y * cr))
    return out


def rot_pts(points, ang, cx, cy):
    c, s = math.cos(math.radians(ang)), math.sin(math.radians(ang))
    return [(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c) for x, y in points]


def offset_pts(points, dx, dy):
    return [(x + dx, y + dy) for x, y in points]


class Frame:
    """Maps design points (y up) into one picture's SVG space (y down)."""

    def __init__(self, w, h, pos, anchor=(0.5, 0.5)):
        self.w, self.h = w, h
        self.x0 = pos[0] - anchor[0] * w  # design x of the picture's left edge
        self.y1 = pos[1] + (1.0 - anchor[1]) * h  # design y of the picture's top edge

    def p(self, X, Y):
        return (X - self.x0, self.y1 - Y)

    def ps(self, points):
        return [self.p(x, y) for x, y in points]

    def design(self, x, y):
        return (x + self.x0, self.y1 - y)


# ---------------------------------------------------------------- common motifs


def S(d):
    """A svgkit shape from path data."""
    import svgkit

    return svgkit.Shape(d)
