# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Shared drawing helpers of the decoration studio's pictures (on top of svgkit and artkit).

The round button base and the white symbols match assets/art/buttons/gen_buttons.py (which
cannot be imported: it runs its pictures at import). Faces, paint blobs and the sticker look
are used by both studio generators. Standard library only; SVG space (y down).
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.dirname(HERE)
for _p in (os.path.join(ART, "room"), os.path.join(os.path.dirname(ART), "tools")):
    if _p not in sys.path:
        sys.path.insert(0, _p)

import svgkit as K  # noqa: E402
from svgkit import INK, circle, num  # noqa: E402

from artkit import S, dark, ellipse_pts, mix, smooth  # noqa: E402,F401

GLYPH_SW = 4.5


def rgb(r, g, b):
    return "#%02X%02X%02X" % (r, g, b)


# The game tints the studio's colours with these exact values (teeth colours and pencil colours):
# the thumbs show the very colour a tooth or a line gets.
TEETH_COLORS = [
    (220, 12, 29), (250, 125, 29), (252, 202, 28), (85, 255, 28), (43, 254, 255),
    (30, 125, 255), (29, 6, 255), (108, 0, 255), (230, 0, 255),
]
PENCIL_COLORS = [
    (188, 52, 103), (190, 65, 54), (199, 22, 228), (72, 0, 236), (71, 155, 255),
    (83, 248, 251), (53, 245, 52), (233, 228, 32), (252, 192, 70),
]


def disc(d, size, colour, cx=None, cy=None, r=None):
    """The house button base: soft shadow, shaded disc, light inner rim. Returns (cx, cy, r)."""
    cx = size / 2 if cx is None else cx
    r = size / 2 - 9 if r is None else r
    cy = size / 2 - 2 if cy is None else cy
    d.shadow(circle(cx, cy, r), dy=4, std=2.5, opacity=0.28)
    d.shape(circle(cx, cy, r), colour, sw=K.OUTLINE_BUTTON, shift=r * 0.12, highlight=False)
    ring = max(6.0, r * 0.15)
    d.stroke(K.arc_path(cx, cy, r - ring, 150, 300), sw=ring * 0.62, color=K.light(colour), opacity=0.9)
    d.stroke(K.arc_path(cx, cy, r - ring, 305, 320), sw=ring * 0.62, color=K.light(colour), opacity=0.9)
    return cx, cy, r


def glyph(d, shape, fill="#FFFFFF", sw=GLYPH_SW, dy=3):
    """A symbol on a button: small drop shadow, flat fill, ink outline."""
    d.shadow(shape, dy=dy, dx=1, std=1.2, opacity=0.30)
    d.add(f'<path d="{shape}" fill="{K.base(fill)}" stroke="{INK}" stroke-width="{num(sw)}" '
          f'stroke-linejoin="round" stroke-linecap="round"/>')


def flat(d, shape, fill, sw=GLYPH_SW, opacity=None):
    """Filled and outlined in one path (no shade): small parts of a symbol."""
    op = f' opacity="{num(opacity)}"' if opacity is not None else ""
    d.add(f'<path d="{shape}" fill="{K.base(fill)}" stroke="{INK}" stroke-width="{num(sw)}" '
          f'stroke-linejoin="round" stroke-linecap="round"{op}/>')


def dot(d, x, y, r, fill=INK):
    d.add(f'<circle cx="{num(x)}" cy="{num(y)}" r="{num(r)}" fill="{K.base(fill)}"/>')


def shine(d, x, y, rx, ry, rot=-30, opacity=0.6):
    d.add(f'<ellipse cx="{num(x)}" cy="{num(y)}" rx="{num(rx)}" ry="{num(ry)}" fill="#FFFFFF" '
          f'opacity="{num(opacity)}" transform="rotate({num(rot)} {num(x)} {num(y)})"/>')


def face(d, cx, cy, s, mood="smile", cheeks=True, sw=None):
    """A happy little face: two ink eyes with a white dot, a smile, pink cheeks. s is the
    distance between the eyes."""
    sw = sw if sw is not None else max(2.5, s * 0.09)
    er = s * 0.17
    for ex in (cx - s / 2, cx + s / 2):
        if mood == "wink" and ex > cx:
            d.stroke(f"M{num(ex - er)},{num(cy)} Q{num(ex)},{num(cy - er * 1.2)} {num(ex + er)},{num(cy)}", sw=sw)
            continue
        d.add(f'<ellipse cx="{num(ex)}" cy="{num(cy)}" rx="{num(er)}" ry="{num(er * 1.15)}" fill="{INK}"/>')
        dot(d, ex - er * 0.35, cy - er * 0.4, er * 0.38, "#FFFFFF")
    if cheeks:
        for ex in (cx - s * 0.78, cx + s * 0.78):
            d.add(f'<ellipse cx="{num(ex)}" cy="{num(cy + s * 0.32)}" rx="{num(s * 0.2)}" ry="{num(s * 0.13)}" '
                  f'fill="#FF9DBB" opacity="0.8"/>')
    my = cy + s * 0.28
    if mood == "open":
        m = (f"M{num(cx - s * 0.3)},{num(my)} Q{num(cx)},{num(my + s * 0.05)} {num(cx + s * 0.3)},{num(my)} "
             f"Q{num(cx + s * 0.25)},{num(my + s * 0.5)} {num(cx)},{num(my + s * 0.5)} "
             f"Q{num(cx - s * 0.25)},{num(my + s * 0.5)} {num(cx - s * 0.3)},{num(my)} Z")
        d.add(f'<path d="{m}" fill="{K.base("mouth")}" stroke="{INK}" stroke-width="{num(sw)}" '
              f'stroke-linejoin="round"/>')
        d.add(f'<ellipse cx="{num(cx)}" cy="{num(my + s * 0.36)}" rx="{num(s * 0.13)}" ry="{num(s * 0.07)}" '
              f'fill="{K.base("gum")}"/>')
    else:
        d.stroke(f"M{num(cx - s * 0.28)},{num(my)} Q{num(cx)},{num(my + s * 0.34)} {num(cx + s * 0.28)},{num(my)}",
                 sw=sw)


def blob_pts(cx, cy, r, bumps=5, amp=0.1, phase=0.0, n=40):
    return ellipse_pts(cx, cy, r, r, n=n, wobble=lambda a: 1.0 + amp * math.sin(bumps * a + phase))


def splat(cx, cy, r):
    """A round paint splat with three drips hanging down (SVG points)."""
    pts = []
    n = 60
    drips = {(-0.55, 0.55), (0.05, 0.8), (0.55, 0.45)}
    for i in range(n):
        a = 2 * math.pi * i / n
        rr = r * (1.0 + 0.06 * math.sin(5 * a + 0.7))
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    # drips: stretch points near the given x offsets on the lower side
    out = []
    for x, y in pts:
        dy = 0.0
        if y > cy:
            for fx, depth in drips:
                k = math.exp(-(((x - cx) / r - fx) / 0.13) ** 2)
                dy = max(dy, k * depth * r)
        out.append((x, y + dy))
    return out


def star_shape(cx, cy, r, inner=0.5, rot=-90, round_k=0.16):
    return K.star(cx, cy, r, r * inner, rot=rot, round_r=r * round_k)


def mustache_path(cx, cy, s):
    """A curly handlebar mustache, s = half its width (SVG points)."""
    k = s / 100.0

    def P(x, y):
        return f"{num(cx + x * k)},{num(cy + y * k)}"

    return K.Shape(
        f"M{P(0, -14)} C{P(18, -34)} {P(48, -30)} {P(62, -10)} C{P(72, 4)} {P(88, 2)} {P(90, -16)} "
        f"C{P(104, 0)} {P(92, 30)} {P(66, 26)} C{P(44, 24)} {P(20, 12)} {P(0, 10)} "
        f"C{P(-20, 12)} {P(-44, 24)} {P(-66, 26)} C{P(-92, 30)} {P(-104, 0)} {P(-90, -16)} "
        f"C{P(-88, 2)} {P(-72, 4)} {P(-62, -10)} C{P(-48, -30)} {P(-18, -34)} {P(0, -14)} Z",
        (cx - 100 * k, cy - 34 * k, 200 * k, 64 * k))
