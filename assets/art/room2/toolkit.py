# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Drawing helpers for the tools and dirt of treatment rooms 2 and 4 (on top of svgkit).

A held tool is drawn once, in the coordinates of its held picture, with its working point where
the room puts the tool's probe: for a picture W x H held at anchor (ax, ay) (fractions, y up)
with the probe at offset (dx, dy) from the finger, the working point is (ax * W + dx, ay * H + dy)
from the picture's lower left corner, y up. A tray thumb is the same drawing, upright and smaller,
with a white sticker edge (thumbs are picked by their painted pixels) standing in a cream holder
whose front carries the done mark at (52, 20).

Room 4's generator imports this module from here, so a change here must be followed by a
rebuild of room 4's pictures too (touch assets/art/room4/gen_room4.py).
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools"))

import svgkit  # noqa: E402
from svgkit import INK, Drawing, base, num, shade  # noqa: E402
from svgkit import capsule, halo_filter  # noqa: E402,F401

METAL = base("grey")
METAL_SH = shade("grey")

THUMB_W, THUMB_H = 104, 196


def work_point(tool):
    """The working point of a tool row (size, anchor, offset) in its picture, y up."""
    (w, h), (ax, ay), (dx, dy) = tool["size"], tool["anchor"], tool["offset"]
    return (ax * w + dx, ay * h + dy)


def svg_pt(tool, p):
    """A y-up point of the tool's picture in SVG coordinates (y down)."""
    return (p[0], tool["size"][1] - p[1])


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1); palette names allowed."""
    ra, rb = (tuple(int(base(c).lstrip("#")[i:i + 2], 16) for i in (0, 2, 4)) for c in (a, b))
    return "#%02x%02x%02x" % tuple(int(round(ra[i] + (rb[i] - ra[i]) * t)) for i in range(3))




def holder(d, front=True):
    """The cream cup a thumb stands in (the art kit's svgkit.holder_cup): the shadow and back rim,
    or (front=True) the front that hides the tool's lower end and carries the done mark."""
    svgkit.holder_cup(d, THUMB_W / 2, THUMB_H, front)


def thumb(tool, draw, k, rot=0.0, cy=97, empty=False, centre=None):
    """A tray thumb: the held drawing draw(d, frame) of a tool row, scaled by k and turned by rot
    degrees round its middle (or round centre, a point of the drawing in SVG coordinates), put
    at (52, cy) of the canvas, in its holder. empty: the holder
    alone, with a dark hollow where the tool stood (the thumb that stays on the tray)."""

    def f():
        w, h = tool["size"]
        mx, my = centre if centre else (w / 2, h / 2)
        d = Drawing(THUMB_W, THUMB_H)
        cx = THUMB_W / 2
        holder(d, front=False)
        if empty:
            d.fill(svgkit.ellipse(cx, THUMB_H - 58, 28, 6), base("mouth"), opacity=0.55)
            d.fill(svgkit.sparkle(cx + 20, THUMB_H - 96, 12), "yellow")
            d.outline(svgkit.sparkle(cx + 20, THUMB_H - 96, 12), sw=2.5)
            d.fill(svgkit.sparkle(cx - 22, THUMB_H - 78, 8), "yellow")
            d.outline(svgkit.sparkle(cx - 22, THUMB_H - 78, 8), sw=2)
        else:
            tr = f"translate({num(cx)},{num(cy)}) rotate({num(rot)}) scale({num(k)}) translate({num(-mx)},{num(-my)})"
            halo = halo_filter(d, 6 / k)
            with d.group(transform=tr):
                with d.group(filt=halo):
                    draw(d, 0)
                draw(d, 0)
        holder(d, front=True)
        return d

    return f


# ================================================================ dirt

FILM = ("#C9E27A", "#9DBB4A")  # green-yellow film, as in hint bubble 5
TARTAR = ("#FFD97A", "#E0AE3A")  # yellow crust, as in hint bubble 6
STAIN = ("#B07A4A", "#86552E")  # brown stain, as in hint bubble 10
CANDY = ("pink", "green", "orange", "purple", "sky", "yellow")  # candy bits, as in hint bubble 7


def blob_pts(cx, cy, rx, ry, seed, n=10, amp=0.12, rot=0.0):
    """A soft, lumpy oval (few points, gentle waves: no spikes)."""
    out = []
    cr, sr = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    for i in range(n):
        a = 2 * math.pi * i / n
        f = 1 + amp * math.sin(3 * a + seed) + amp * 0.5 * math.sin(5 * a + 2 * seed)
        x, y = rx * math.cos(a) * f, ry * math.sin(a) * f
        out.append((cx + x * cr - y * sr, cy + x * sr + y * cr))
    return out


def blob(cx, cy, rx, ry, seed, **kw):
    return svgkit.Shape(svgkit.smooth(blob_pts(cx, cy, rx, ry, seed, **kw)),
                        (cx - rx * 1.2, cy - ry * 1.2, rx * 2.4, ry * 2.4))


def stain(d, cx, cy, rx, ry, colors, seed, spots=True):
    """A soft stain: a wobbly blob with a lighter middle and a few freckles of its shade."""
    top, sh = colors
    d.shape(blob(cx, cy, rx, ry, seed), top, sw=3.5, shade_color=sh, highlight=False)
    d.fill(blob(cx - rx * 0.15, cy - ry * 0.15, rx * 0.55, ry * 0.45, seed + 1, amp=0.06),
           mix(top, "#FFFFFF", 0.35), opacity=0.7)
    if spots:
        for fx, fy, r in ((0.42, 0.3, 2.6), (-0.4, 0.38, 2.0), (0.2, -0.48, 1.8)):
            d.fill(svgkit.circle(cx + fx * rx, cy + fy * ry, r), sh, opacity=0.9)


def tartar(d, cx, cy, rx, ry, seed):
    """A crust of tartar: a lumpy yellow ridge with a few pits, the bubbles' target."""
    shp = blob(cx, cy, rx, ry, seed, n=12, amp=0.16)
    d.shape(shp, TARTAR[0], sw=3.5, shade_color=TARTAR[1], highlight=False)
    for fx, fy, r in ((-0.45, -0.2, 3.2), (0.1, 0.35, 2.6), (0.5, -0.3, 2.2), (-0.1, -0.45, 1.8)):
        d.fill(svgkit.circle(cx + fx * rx, cy + fy * ry, r), TARTAR[1])
    d.fill(svgkit.ellipse(cx - rx * 0.3, cy - ry * 0.35, rx * 0.25, ry * 0.14), "#FFFFFF", opacity=0.6)


def candy(d, cx, cy, w, h, color, rot):
    """A sticky bit of candy: a rounded square with a glint and a stripe."""
    with d.group(transform=f"rotate({num(rot)} {num(cx)} {num(cy)})"):
        shp = svgkit.rrect(cx - w / 2, cy - h / 2, w, h, min(w, h) * 0.35)
        d.shadow(shp, dy=3, std=2)
        d.shape(shp, color, sw=3.5)
        d.stroke(f"M{num(cx - w * 0.3)},{num(cy + h * 0.15)} L{num(cx + w * 0.3)},{num(cy - h * 0.2)}", sw=3,
                 color=mix(color, "#FFFFFF", 0.5))
        d.fill(svgkit.circle(cx - w * 0.22, cy - h * 0.22, 2.6), "#FFFFFF", opacity=0.9)
