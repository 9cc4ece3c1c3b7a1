#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Generator of the decoration studio's stickers, stamps and magic-camera pictures (svgkit
protocol: --list | OUT_DIR [STEM...]).

- "Teeth_Stickers_thumb_1..9.png" (110 x 110): picker thumbs and, at 0.4 (0.3 on the last
  molars), the stickers on the teeth: star, heart, flower, smiley, kitten, bunny, butterfly,
  ladybird, rainbow. Thick outlines so that they still read 40 units wide.
- "Drawing_stickers1..9.png" (120 x 120): stamps printed into the drawing at full size and the
  stamp picker's thumbs: sun, fish, chick, teddy, balloons, paw, happy tooth, frog, ice cream.
- "Camera_Magic1..9.png": funny things for the patient's face, drawn for the place the game
  puts them (1 to 3 on the nose and upper lip at (387.49, 714.09), 4 and 5 on the head at
  (447.49, 914.09), 6 to 9 round the chin at (392.99, 381.71)): mustache, pig snout, cat
  whiskers; crown, party hat; white beard, butterfly on the cheek, rainbow beard, brown beard.
  The beards leave the lips free (the mouth's outer lip line). "Camera_Magic_thumb1..9.png"
  (120 x 120) shows each on a little face.
"""

import math

import studio_kit as SK  # first: puts the room group (mouth geometry) on the path
import svgkit as K
from artkit import Frame

import mouth as M
from studio_kit import INK, dot, flat, num, shine
from svgkit import Drawing, circle, rrect

STICKER = 110
STAMP = 120


def outlined(d, shape, colour, sw, shift=None, hl=True, shade_color=None):
    d.shape(shape, colour, sw=sw, shift=shift, highlight=hl, shade_color=shade_color)


# ================================================================ motifs (centre, size, outline)


def m_star(d, cx, cy, r, sw):
    s = SK.star_shape(cx, cy + r * 0.06, r, 0.5)
    outlined(d, s, "yellow", sw, shift=r * 0.1, hl=False)
    shine(d, cx - r * 0.32, cy - r * 0.3, r * 0.14, r * 0.07, rot=-40)
    SK.face(d, cx, cy + r * 0.08, r * 0.42, sw=sw * 0.6)


def m_heart(d, cx, cy, r, sw, colour="red"):
    h = K.heart(cx, cy + r * 0.12, r * 1.18)
    outlined(d, h, colour, sw, shift=r * 0.1, hl=False)
    shine(d, cx - r * 0.48, cy - r * 0.3, r * 0.2, r * 0.1, rot=-40, opacity=0.7)
    shine(d, cx - r * 0.2, cy - r * 0.46, r * 0.06, r * 0.05, opacity=0.7)


def m_flower(d, cx, cy, r, sw, petal="pink"):
    for i in range(5):
        a = math.radians(-90 + i * 72)
        p = circle(cx + r * 0.56 * math.cos(a), cy + r * 0.56 * math.sin(a), r * 0.44)
        outlined(d, p, petal, sw, shift=r * 0.06, hl=False)
    outlined(d, circle(cx, cy, r * 0.42), "yellow", sw, shift=r * 0.05, hl=False)
    SK.face(d, cx, cy - r * 0.04, r * 0.26, sw=sw * 0.55, cheeks=False)


def m_smiley(d, cx, cy, r, sw):
    outlined(d, circle(cx, cy, r), "yellow", sw, shift=r * 0.1, hl=False)
    shine(d, cx - r * 0.45, cy - r * 0.5, r * 0.22, r * 0.1, rot=-35)
    SK.face(d, cx, cy - r * 0.14, r * 0.7, mood="open", sw=sw * 0.7)


def m_kitten(d, cx, cy, r, sw, colour="orange"):
    for sx in (-1, 1):
        ear = K.rounded_polygon([(cx + sx * r * 0.95, cy - r * 0.98), (cx + sx * r * 0.22, cy - r * 0.62),
                                 (cx + sx * r * 0.9, cy - r * 0.1)], r * 0.12)
        outlined(d, ear, colour, sw, shift=2, hl=False)
        inner = K.rounded_polygon([(cx + sx * r * 0.8, cy - r * 0.72), (cx + sx * r * 0.46, cy - r * 0.56),
                                   (cx + sx * r * 0.76, cy - r * 0.3)], r * 0.05)
        d.fill(inner, "pink")
    head = K.ellipse(cx, cy + r * 0.08, r * 0.92, r * 0.8)
    outlined(d, head, colour, sw, shift=r * 0.08, hl=False)
    shine(d, cx - r * 0.42, cy - r * 0.28, r * 0.16, r * 0.08, rot=-30)
    SK.face(d, cx, cy + r * 0.02, r * 0.62, sw=sw * 0.6)
    nose = K.rounded_polygon([(cx - r * 0.1, cy + r * 0.16), (cx + r * 0.1, cy + r * 0.16), (cx, cy + r * 0.26)], 2)
    d.add(f'<path d="{nose}" fill="{K.base("pink")}" stroke="{INK}" stroke-width="{num(sw * 0.4)}"/>')
    for sx in (-1, 1):
        for dy in (-0.04, 0.1):
            d.stroke(f"M{num(cx + sx * r * 0.55)},{num(cy + r * (0.3 + dy))} L{num(cx + sx * r * 1.02)},"
                     f"{num(cy + r * (0.24 + dy * 1.8))}", sw=sw * 0.45)


def m_bunny(d, cx, cy, r, sw):
    for sx in (-1, 1):
        ear = K.ellipse(cx + sx * r * 0.36, cy - r * 0.62, r * 0.22, r * 0.46)
        outlined(d, ear, "#FFC2DA", sw, shift=2, hl=False, shade_color="#F7A6C6")
        d.fill(K.ellipse(cx + sx * r * 0.36, cy - r * 0.6, r * 0.1, r * 0.32), "pink")
    head = K.ellipse(cx, cy + r * 0.24, r * 0.8, r * 0.66)
    outlined(d, head, "#FFC2DA", sw, shift=r * 0.08, hl=False, shade_color="#F7A6C6")
    SK.face(d, cx, cy + r * 0.16, r * 0.56, sw=sw * 0.6)
    dot(d, cx, cy + r * 0.3, r * 0.07, K.base("pink"))


def m_butterfly(d, cx, cy, r, sw):
    for sx in (-1, 1):
        up = K.ellipse(cx + sx * r * 0.5, cy - r * 0.3, r * 0.5, r * 0.44)
        lo = K.ellipse(cx + sx * r * 0.42, cy + r * 0.38, r * 0.36, r * 0.32)
        outlined(d, lo, "sky", sw, shift=2, hl=False)
        outlined(d, up, "purple", sw, shift=3, hl=False)
        flat(d, circle(cx + sx * r * 0.56, cy - r * 0.32, r * 0.16), "yellow", sw=sw * 0.5)
        flat(d, circle(cx + sx * r * 0.42, cy + r * 0.4, r * 0.1), "pink", sw=sw * 0.5)
    body = K.ellipse(cx, cy + r * 0.06, r * 0.14, r * 0.6)
    outlined(d, body, "#5B4470", sw, shift=2, hl=False, shade_color=INK)
    for sx in (-1, 1):
        d.stroke(f"M{num(cx + sx * r * 0.05)},{num(cy - r * 0.5)} Q{num(cx + sx * r * 0.12)},{num(cy - r * 0.9)} "
                 f"{num(cx + sx * r * 0.32)},{num(cy - r * 0.92)}", sw=sw * 0.5)
        dot(d, cx + sx * r * 0.32, cy - r * 0.92, r * 0.07)
    dot(d, cx - r * 0.05, cy - r * 0.32, r * 0.04, "#FFFFFF")


def m_ladybird(d, cx, cy, r, sw):
    head = circle(cx, cy - r * 0.6, r * 0.36)
    outlined(d, head, "#4A3A5A", sw, shift=2, hl=False, shade_color=INK)
    for ex in (-0.14, 0.14):
        dot(d, cx + ex * r, cy - r * 0.68, r * 0.08, "#FFFFFF")
        dot(d, cx + ex * r, cy - r * 0.66, r * 0.04)
    body = circle(cx, cy + r * 0.1, r * 0.78)
    outlined(d, body, "red", sw, shift=r * 0.08, hl=False)
    d.stroke(f"M{num(cx)},{num(cy - r * 0.64)} L{num(cx)},{num(cy + r * 0.86)}", sw=sw * 0.7)
    for x, y, rr in ((-0.4, -0.12, 0.15), (0.4, -0.12, 0.15), (-0.36, 0.38, 0.13), (0.36, 0.38, 0.13),
                     (-0.12, 0.68, 0.08), (0.12, 0.68, 0.08)):
        dot(d, cx + x * r, cy + y * r, rr * r, "#3B2A4A")
    shine(d, cx - r * 0.4, cy - r * 0.38, r * 0.14, r * 0.07, rot=-35)


def m_rainbow(d, cx, cy, r, sw):
    cols = ["red", "orange", "yellow", "green", "sky"]
    band = r * 0.16
    base_y = cy + r * 0.3
    outer = r * 0.95
    d.add(f'<path d="{K.arc_path(cx, base_y, outer - band * 2.5, 180, 360)}" fill="none" stroke="{INK}" '
          f'stroke-width="{num(band * 5 + sw * 2)}" stroke-linecap="round"/>')
    for i, c in enumerate(cols):
        d.stroke(K.arc_path(cx, base_y, outer - band * (i + 0.5), 180, 360), sw=band + 0.6, color=K.base(c))
        d.add(f'<path d="{K.arc_path(cx, base_y, outer - band * (i + 0.5), 180, 360)}" fill="none"/>')
    for sx in (-1, 1):
        x = cx + sx * (outer - band * 2.5)
        cl = [circle(x - r * 0.2, base_y + r * 0.08, r * 0.2), circle(x + r * 0.18, base_y + r * 0.08, r * 0.2),
              circle(x, base_y - r * 0.06, r * 0.24)]
        for c in cl:
            d.add(f'<path d="{c}" fill="none" stroke="{INK}" stroke-width="{num(sw * 2)}"/>')
        for c in cl:
            d.fill(c, "#FFFFFF")
        d.fill(K.ellipse(x + r * 0.06, base_y + r * 0.18, r * 0.3, r * 0.06), "#D6E6F2")


def m_sun(d, cx, cy, r, sw):
    for i in range(10):
        a = math.radians(i * 36)
        ray = K.rounded_polygon([(cx + r * 0.62 * math.cos(a - 0.2), cy + r * 0.62 * math.sin(a - 0.2)),
                                 (cx + r * math.cos(a), cy + r * math.sin(a)),
                                 (cx + r * 0.62 * math.cos(a + 0.2), cy + r * 0.62 * math.sin(a + 0.2))], r * 0.06)
        flat(d, ray, "orange", sw=sw * 0.8)
    outlined(d, circle(cx, cy, r * 0.64), "yellow", sw, shift=r * 0.06, hl=False)
    shine(d, cx - r * 0.3, cy - r * 0.34, r * 0.14, r * 0.07, rot=-35)
    SK.face(d, cx, cy - r * 0.06, r * 0.44, sw=sw * 0.6)


def m_fish(d, cx, cy, r, sw):
    tail = K.rounded_polygon([(cx + r * 0.5, cy), (cx + r * 0.98, cy - r * 0.5), (cx + r * 0.92, cy + r * 0.5)], r * 0.12)
    outlined(d, tail, "orange", sw, shift=2, hl=False)
    body = K.ellipse(cx - r * 0.1, cy, r * 0.72, r * 0.54)
    outlined(d, body, "orange", sw, shift=r * 0.08, hl=False)
    for x in (-0.05, 0.2):
        d.stroke(K.arc_path(cx + r * (x - 0.32), cy, r * 0.42, -40, 40), sw=sw * 0.8, color=K.base("yellow"))
    fin = K.Shape(f"M{num(cx - r * 0.3)},{num(cy - r * 0.5)} Q{num(cx)},{num(cy - r * 0.9)} "
                  f"{num(cx + r * 0.3)},{num(cy - r * 0.42)} Z")
    flat(d, fin, "yellow", sw=sw * 0.8)
    dot(d, cx - r * 0.46, cy - r * 0.1, r * 0.12)
    dot(d, cx - r * 0.5, cy - r * 0.14, r * 0.05, "#FFFFFF")
    d.stroke(f"M{num(cx - r * 0.72)},{num(cy + r * 0.14)} Q{num(cx - r * 0.6)},{num(cy + r * 0.24)} "
             f"{num(cx - r * 0.48)},{num(cy + r * 0.16)}", sw=sw * 0.6)
    for x, y, rr in ((-0.9, -0.6, 0.1), (-0.72, -0.86, 0.07)):
        flat(d, circle(cx + x * r, cy + y * r, rr * r), "#B8E6FF", sw=sw * 0.5)


def m_chick(d, cx, cy, r, sw):
    body = K.ellipse(cx, cy + r * 0.16, r * 0.78, r * 0.7)
    for sx in (-1, 1):
        d.stroke(f"M{num(cx + sx * r * 0.2)},{num(cy + r * 0.82)} L{num(cx + sx * r * 0.24)},{num(cy + r * 0.98)}",
                 sw=sw * 1.3, color=INK)
        d.stroke(f"M{num(cx + sx * r * 0.2)},{num(cy + r * 0.82)} L{num(cx + sx * r * 0.24)},{num(cy + r * 0.98)}",
                 sw=sw * 0.5, color=K.base("orange"))
    outlined(d, body, "yellow", sw, shift=r * 0.08, hl=False)
    tuft = K.Shape(f"M{num(cx - r * 0.1)},{num(cy - r * 0.5)} Q{num(cx - r * 0.1)},{num(cy - r * 0.86)} "
                   f"{num(cx + r * 0.12)},{num(cy - r * 0.8)} Q{num(cx)},{num(cy - r * 0.66)} {num(cx + r * 0.12)},{num(cy - r * 0.52)} Z")
    flat(d, tuft, "yellow", sw=sw * 0.7)
    wing = K.ellipse(cx + r * 0.46, cy + r * 0.3, r * 0.26, r * 0.18)
    flat(d, wing, K.shade("yellow"), sw=sw * 0.7)
    SK.face(d, cx - r * 0.06, cy - r * 0.06, r * 0.5, sw=sw * 0.6)
    beak = K.rounded_polygon([(cx - r * 0.2, cy + r * 0.1), (cx + r * 0.08, cy + r * 0.1), (cx - r * 0.06, cy + r * 0.28)], 2)
    flat(d, beak, "orange", sw=sw * 0.6)


def m_teddy(d, cx, cy, r, sw):
    for sx in (-1, 1):
        outlined(d, circle(cx + sx * r * 0.62, cy - r * 0.6, r * 0.3), "wood", sw, shift=2, hl=False)
        d.fill(circle(cx + sx * r * 0.62, cy - r * 0.6, r * 0.14), K.light("wood"))
    outlined(d, K.ellipse(cx, cy + r * 0.06, r * 0.84, r * 0.76), "wood", sw, shift=r * 0.08, hl=False)
    outlined(d, K.ellipse(cx, cy + r * 0.34, r * 0.36, r * 0.28), K.light("wood"), sw * 0.7, shift=2, hl=False,
             shade_color=K.base("wood"))
    SK.face(d, cx, cy - r * 0.08, r * 0.72, sw=sw * 0.6, cheeks=True)
    d.add(f'<ellipse cx="{num(cx)}" cy="{num(cy + r * 0.24)}" rx="{num(r * 0.13)}" ry="{num(r * 0.09)}" fill="{INK}"/>')


def m_balloons(d, cx, cy, r, sw):
    for bx, by, c, rr in ((-0.34, -0.24, "sky", 0.42), (0.3, -0.36, "red", 0.46)):
        x, y = cx + bx * r, cy + by * r
        d.stroke(f"M{num(x)},{num(y + rr * r * 1.1)} C{num(x + r * 0.2)},{num(y + r * 0.9)} "
                 f"{num(x - r * 0.2)},{num(cy + r * 0.8)} {num(cx + bx * r * 0.1)},{num(cy + r * 0.96)}", sw=sw * 0.55)
        knot = K.rounded_polygon([(x, y + rr * r * 1.02), (x + r * 0.07, y + rr * r * 1.2), (x - r * 0.07, y + rr * r * 1.2)], 2)
        flat(d, knot, c, sw=sw * 0.6)
        outlined(d, K.ellipse(x, y, rr * r, rr * r * 1.12), c, sw, shift=r * 0.06, hl=False)
        shine(d, x - rr * r * 0.4, y - rr * r * 0.45, rr * r * 0.22, rr * r * 0.12, rot=-40, opacity=0.7)
    m_heart(d, cx + r * 0.3, cy - r * 0.38, r * 0.16, sw * 0.5, colour="pink")


def m_paw(d, cx, cy, r, sw):
    pad = K.Shape(SK.smooth([(cx - r * 0.5, cy + r * 0.4), (cx - r * 0.36, cy + r * 0.0), (cx, cy - r * 0.12),
                             (cx + r * 0.36, cy + r * 0.0), (cx + r * 0.5, cy + r * 0.4), (cx + r * 0.26, cy + r * 0.72),
                             (cx, cy + r * 0.6), (cx - r * 0.26, cy + r * 0.72)]))
    outlined(d, pad, "pink", sw, shift=r * 0.06, hl=False)
    for x, y in ((-0.66, -0.26), (-0.26, -0.62), (0.26, -0.62), (0.66, -0.26)):
        outlined(d, K.ellipse(cx + x * r, cy + y * r, r * 0.2, r * 0.25), "pink", sw, shift=2, hl=False)
    shine(d, cx - r * 0.2, cy + r * 0.12, r * 0.14, r * 0.07, rot=-20)


def m_tooth(d, cx, cy, r, sw):
    t = K.tooth(cx, cy + r * 0.04, r * 1.6, r * 1.66)
    outlined(d, t, "tooth", sw, shift=r * 0.08, hl=False)
    shine(d, cx - r * 0.46, cy - r * 0.5, r * 0.16, r * 0.08, rot=-35, opacity=0.9)
    SK.face(d, cx, cy - r * 0.16, r * 0.6, sw=sw * 0.6)
    flat(d, K.sparkle(cx + r * 0.8, cy - r * 0.78, r * 0.26), "yellow", sw=sw * 0.5)


def m_frog(d, cx, cy, r, sw):
    for sx in (-1, 1):
        outlined(d, circle(cx + sx * r * 0.44, cy - r * 0.42, r * 0.3), "green", sw, shift=2, hl=False)
        d.fill(circle(cx + sx * r * 0.44, cy - r * 0.42, r * 0.18), "#FFFFFF")
        dot(d, cx + sx * r * 0.44, cy - r * 0.4, r * 0.1)
        dot(d, cx + sx * r * 0.44 - r * 0.04, cy - r * 0.45, r * 0.04, "#FFFFFF")
    outlined(d, K.ellipse(cx, cy + r * 0.16, r * 0.92, r * 0.62), "green", sw, shift=r * 0.08, hl=False)
    d.stroke(f"M{num(cx - r * 0.5)},{num(cy + r * 0.2)} Q{num(cx)},{num(cy + r * 0.6)} {num(cx + r * 0.5)},{num(cy + r * 0.2)}",
             sw=sw * 0.7)
    for sx in (-1, 1):
        d.add(f'<ellipse cx="{num(cx + sx * r * 0.62)}" cy="{num(cy + r * 0.3)}" rx="{num(r * 0.14)}" '
              f'ry="{num(r * 0.09)}" fill="#FF9DBB" opacity="0.85"/>')
        dot(d, cx + sx * r * 0.1, cy + r * 0.02, r * 0.04)


def m_icecream(d, cx, cy, r, sw):
    cone = K.rounded_polygon([(cx - r * 0.46, cy + r * 0.02), (cx + r * 0.46, cy + r * 0.02), (cx, cy + r * 0.98)], r * 0.08)
    cid = d.clip(cone)
    d.add(f'<path d="{cone}" fill="{K.base("wood")}"/>')
    d.add(f'<g clip-path="url(#{cid})">')
    for k in range(-3, 4):
        d.stroke(f"M{num(cx + k * r * 0.22 - r * 0.5)},{num(cy)} L{num(cx + k * r * 0.22 + r * 0.5)},{num(cy + r)}",
                 sw=sw * 0.4, color=K.shade("wood"))
        d.stroke(f"M{num(cx + k * r * 0.22 + r * 0.5)},{num(cy)} L{num(cx + k * r * 0.22 - r * 0.5)},{num(cy + r)}",
                 sw=sw * 0.4, color=K.shade("wood"))
    d.add("</g>")
    d.outline(cone, sw=sw)
    scoop = K.Shape(SK.smooth(SK.blob_pts(cx, cy - r * 0.24, r * 0.5, bumps=6, amp=0.07, n=36)))
    outlined(d, scoop, "pink", sw, shift=r * 0.06, hl=False)
    d.stroke(f"M{num(cx - r * 0.5)},{num(cy + r * 0.02)} Q{num(cx - r * 0.25)},{num(cy + r * 0.16)} {num(cx)},{num(cy + r * 0.04)} "
             f"Q{num(cx + r * 0.25)},{num(cy + r * 0.16)} {num(cx + r * 0.5)},{num(cy + r * 0.02)}", sw=sw)
    shine(d, cx - r * 0.22, cy - r * 0.44, r * 0.14, r * 0.07, rot=-30)
    for x, y, c in ((-0.22, -0.2, "yellow"), (0.12, -0.34, "sky"), (0.24, -0.12, "green"), (-0.02, -0.06, "purple")):
        d.add(f'<rect x="{num(cx + x * r - r * 0.06)}" y="{num(cy + y * r - r * 0.025)}" width="{num(r * 0.12)}" '
              f'height="{num(r * 0.05)}" rx="{num(r * 0.025)}" fill="{K.base(c)}" '
              f'transform="rotate({num(30 * x * 7)} {num(cx + x * r)} {num(cy + y * r)})"/>')
    outlined(d, circle(cx + r * 0.06, cy - r * 0.8, r * 0.16), "red", sw * 0.8, shift=2, hl=False)
    d.stroke(f"M{num(cx + r * 0.08)},{num(cy - r * 0.94)} Q{num(cx + r * 0.12)},{num(cy - r * 1.06)} "
             f"{num(cx + r * 0.26)},{num(cy - r * 1.04)}", sw=sw * 0.5)


STICKERS = [m_star, m_heart, m_flower, m_smiley, m_kitten, m_bunny, m_butterfly, m_ladybird, m_rainbow]
STAMPS = [m_sun, m_fish, m_chick, m_teddy, m_balloons, m_paw, m_tooth, m_frog, m_icecream]


def sticker(n):
    def f():
        d = Drawing(STICKER, STICKER)
        STICKERS[n - 1](d, STICKER / 2, STICKER / 2, 46, 6)
        return d

    return f


def stamp(n):
    def f():
        d = Drawing(STAMP, STAMP)
        STAMPS[n - 1](d, STAMP / 2, STAMP / 2 + 2, 50, 5)
        return d

    return f


# ================================================================ magic-camera pictures
# Each is drawn in design coordinates through a Frame at the game's place for its group, so a
# picture lands on the patient's face where it belongs.

PLACES = {1: (387.49, 714.09), 2: (387.49, 714.09), 3: (387.49, 714.09), 4: (447.49, 914.09),
          5: (447.49, 914.09), 6: (392.99, 381.71), 7: (392.99, 381.71), 8: (392.99, 381.71),
          9: (392.99, 381.71)}
SIZES = {1: (360, 180), 2: (360, 180), 3: (360, 180), 4: (360, 260), 5: (360, 260), 6: (580, 320),
         7: (580, 320), 8: (580, 320), 9: (580, 320)}
BROWN, BROWN_SHADE = "#6B4226", "#4A2C18"
NOSE = (384.0, 733.0)


def g_mustache(d, fr, sw):
    x, y = fr.p(387, 700)
    m = SK.mustache_path(x, y, 128)
    d.shadow(m, dy=5, std=3, opacity=0.25)
    d.shape(m, BROWN, sw=sw, shade_color=BROWN_SHADE, shift=6, highlight=False)
    shine(d, x - 60, y - 10, 22, 6, rot=-12, opacity=0.4)
    shine(d, x + 50, y - 12, 16, 5, rot=10, opacity=0.3)


def g_pig(d, fr, sw):
    x, y = fr.p(*NOSE)
    y += 4
    s = K.ellipse(x, y, 70, 50)
    d.shadow(s, dy=5, std=3, opacity=0.25)
    d.shape(s, "#FF9EC0", sw=sw, shade_color="#E97AA3", shift=6, highlight=False)
    shine(d, x - 36, y - 26, 16, 6, rot=-20, opacity=0.6)
    for sx in (-1, 1):
        d.add(f'<ellipse cx="{num(x + sx * 24)}" cy="{num(y + 4)}" rx="11" ry="17" fill="{K.shade("mouth")}" '
              f'stroke="{INK}" stroke-width="{num(sw * 0.7)}"/>')


def g_cat(d, fr, sw):
    x, y = fr.p(*NOSE)
    for sx in (-1, 1):
        for k, dy in enumerate((-18, 0, 18)):
            x0 = x + sx * 46
            x1 = x + sx * 166
            y1 = y + 14 + dy * 2.2
            line = f"M{num(x0)},{num(y + 16 + dy * 0.6)} Q{num((x0 + x1) / 2)},{num(y + 6 + dy * 1.4)} {num(x1)},{num(y1)}"
            d.stroke(line, sw=sw * 1.6, color=INK)
            d.stroke(line, sw=sw * 0.6, color="#FFFFFF")
        d.add(f'<ellipse cx="{num(x + sx * 34)}" cy="{num(y + 22)}" rx="12" ry="9" fill="{INK}" opacity="0.0"/>')
    nose = K.rounded_polygon([(x - 30, y - 12), (x + 30, y - 12), (x, y + 22)], 10)
    d.shape(nose, "pink", sw=sw, shift=4, highlight=False)
    shine(d, x - 10, y - 4, 8, 4, rot=-10, opacity=0.7)
    for sx in (-1, 1):
        dot(d, x + sx * 62, y + 10, 5)
        dot(d, x + sx * 78, y - 2, 5)
        dot(d, x + sx * 80, y + 20, 5)


def g_crown(d, fr, sw):
    x, y = fr.p(450, 930)
    with d.group(transform=f"rotate(12 {num(x)} {num(y)})"):
        w, h = 220, 120
        pts = [(x - w / 2, y + h / 2), (x - w / 2, y - h / 2 + 10), (x - w / 4, y - h * 0.05), (x, y - h / 2 - 10),
               (x + w / 4, y - h * 0.05), (x + w / 2, y - h / 2 + 10), (x + w / 2, y + h / 2)]
        c = K.rounded_polygon(pts, 8)
        d.shadow(c, dy=6, std=3, opacity=0.25)
        d.shape(c, "yellow", sw=sw, shift=8, highlight=False)
        band = rrect(x - w / 2 - 6, y + h / 2 - 34, w + 12, 38, 12)
        d.shape(band, "yellow", sw=sw, shift=5, highlight=False, shade_color=K.shade("orange"))
        for px, c2 in ((-w / 2, "red"), (0, "sky"), (w / 2, "green")):
            ty = y - h / 2 + (10 if px else -10)
            d.shape(circle(x + px, ty - 6, 13), c2, sw=sw * 0.8, shift=3, highlight=False)
        for px, c2 in ((-70, "pink"), (0, "red"), (70, "purple")):
            d.shape(K.ellipse(x + px, y + h / 2 - 15, 15, 11), c2, sw=sw * 0.7, shift=2, highlight=False)
        shine(d, x - 70, y - 6, 10, 26, rot=10, opacity=0.6)


def g_party_hat(d, fr, sw):
    x, y = fr.p(455, 868)  # middle of the hat's brim
    with d.group(transform=f"rotate(14 {num(x)} {num(y)})"):
        tip = (x, y - 128)
        cone = K.rounded_polygon([(x - 80, y), tip, (x + 80, y)], 10)
        cid = d.clip(cone)
        d.shadow(cone, dy=6, std=3, opacity=0.25)
        d.add(f'<path d="{cone}" fill="{K.base("sky")}"/>')
        d.add(f'<g clip-path="url(#{cid})">')
        for k in range(4):
            yy = y - 18 - k * 34
            d.add(f'<path d="M{num(x - 100)},{num(yy)} L{num(x + 100)},{num(yy - 40)} L{num(x + 100)},{num(yy - 22)} '
                  f'L{num(x - 100)},{num(yy + 18)} Z" fill="{K.base("yellow")}"/>')
        d.add(f'<path d="{cone}" fill="{K.shade("sky")}" opacity="0.5" transform="translate(14,0)" '
              f'clip-path="url(#{cid})"/>')
        for px, py, c in ((-30, -36, "pink"), (18, -70, "red"), (-4, -100, "green"), (36, -24, "purple")):
            dot(d, x + px, y + py, 7, K.base(c))
        d.add("</g>")
        d.outline(cone, sw=sw)
        brim = rrect(x - 92, y - 14, 184, 26, 13)
        d.shape(brim, "pink", sw=sw, shift=3, highlight=False)
        for k in range(6):
            dot(d, x - 72 + k * 29, y - 1, 5, "#FFFFFF")
        for i in range(8):
            a = math.radians(i * 45)
            d.stroke(f"M{num(tip[0])},{num(tip[1])} L{num(tip[0] + 30 * math.cos(a))},{num(tip[1] - 6 + 30 * math.sin(a))}",
                     sw=sw * 2.2, color=INK)
        for i in range(8):
            a = math.radians(i * 45)
            d.stroke(f"M{num(tip[0])},{num(tip[1])} L{num(tip[0] + 30 * math.cos(a))},{num(tip[1] - 6 + 30 * math.sin(a))}",
                     sw=sw * 1.1, color=K.base("pink") if i % 2 else K.base("yellow"))


def beard_outline(depth):
    """Lower edge of a full beard, cheek to cheek under the lips (design points), and the fluffy
    tufts along it."""
    edge = []
    n = 24
    for i in range(n + 1):
        a = math.pi * (1.0 + i / n)  # along the lower half
        s = math.sin(a)
        edge.append((384 + 248 * math.cos(a), 520 + (160 + depth) * s * (0.55 + 0.45 * abs(s))))
    return edge


def g_beard(colour, shade_colour, depth, curls):
    def draw(d, fr, sw):
        edge = beard_outline(depth)
        body = edge + [(616, 526), (384, 536), (152, 526)]
        body_d = SK.smooth(fr.ps(body), closed=True, tension=0.7)
        tufts = []
        for i, (x, y) in enumerate(edge):
            if i % 2 == 0:
                r = 26 if 4 < i < 20 else 20
                tufts.append(circle(*fr.p(x, y), r))
        hole = SK.smooth(fr.ps(M.lip_outer(grow=3.0)), closed=True, tension=1.0)
        # everything but the mouth: the lips stay free
        cid = d.uid("c")
        d.defs(f'<clipPath id="{cid}"><path d="M-2000,-2000 H3000 V3000 H-2000 Z {hole}" clip-rule="evenodd"/></clipPath>')
        with d.group(clip=cid):
            with d.group(transform="translate(2,6)", opacity=0.22):
                for t in tufts:
                    d.fill(t, INK)
                d.fill(K.Shape(body_d), INK)
            for t in tufts:
                d.add(f'<path d="{t}" fill="none" stroke="{INK}" stroke-width="{num(sw * 2)}"/>')
            d.add(f'<path d="{body_d}" fill="none" stroke="{INK}" stroke-width="{num(sw * 2)}" stroke-linejoin="round"/>')
            for t in tufts:
                d.fill(t, shade_colour)
            d.fill(K.Shape(body_d), shade_colour)
            with d.group(transform="translate(-5,-6)"):
                for t in tufts:
                    d.fill(t, colour)
                d.fill(K.Shape(body_d), colour)
            for x, y, r in curls:
                px, py = fr.p(x, y)
                d.stroke(K.arc_path(px, py, r, 200, 340), sw=sw * 0.7, color=shade_colour)
        d.add(f'<path d="{hole}" fill="none" stroke="{INK}" stroke-width="{num(sw * 0.8)}"/>')

    return draw


CURLS = [(200, 470, 18), (250, 400, 20), (330, 330, 22), (420, 310, 22), (500, 350, 20), (560, 430, 18),
         (300, 400, 16), (470, 410, 16), (390, 360, 16), (170, 530, 14), (600, 520, 14)]


def g_butterfly(d, fr, sw):
    """A butterfly resting on the cheek beside the mouth's right corner."""
    x, y = fr.p(574, 436)
    with d.group(transform=f"rotate(18 {num(x)} {num(y)})"):
        d.shadow(K.ellipse(x, y, 82, 58), dy=6, std=4, opacity=0.2)
        m_butterfly(d, x, y, 86, sw)
    for px, py, r in ((520, 500, 14), (660, 370, 11)):
        flat(d, K.sparkle(*fr.p(px, py), r), "yellow", sw=sw * 0.5)


def g_rainbow_beard(d, fr, sw):
    """A beard in rainbow stripes: the full beard shape, striped from the mouth outwards."""
    g_beard("#FFFFFF", "#D6E6F2", 110, [])(d, fr, sw)
    hole = M.lip_outer(grow=3.0)
    o = beard_outline(110)
    body = SK.smooth(fr.ps(o + [(616, 526), (384, 536), (152, 526)]), closed=True, tension=0.7)
    tufts = " ".join(str(circle(*fr.p(x, y), 26 if 4 < i < 20 else 20)) for i, (x, y) in enumerate(o) if i % 2 == 0)
    cid = d.uid("c")
    hd = SK.smooth(fr.ps(hole), closed=True, tension=1.0)
    d.defs(f'<clipPath id="{cid}"><path d="{body} {tufts}"/></clipPath>')
    cid2 = d.uid("c")
    d.defs(f'<clipPath id="{cid2}"><path d="M-2000,-2000 H3000 V3000 H-2000 Z {hd}" clip-rule="evenodd"/></clipPath>')
    cx, cy = fr.p(384, 520)
    cols = ["red", "orange", "yellow", "green", "sky", "purple"]
    with d.group(clip=cid2):
        with d.group(clip=cid):
            for i, c in enumerate(reversed(cols)):
                r = 330 - i * 34
                d.add(f'<ellipse cx="{num(cx)}" cy="{num(cy)}" rx="{num(r * 0.9)}" ry="{num(r)}" fill="{K.base(c)}"/>')
    d.add(f'<path d="{hd}" fill="none" stroke="{INK}" stroke-width="{num(sw * 0.8)}"/>')


MAGIC = {
    1: g_mustache,
    2: g_pig,
    3: g_cat,
    4: g_crown,
    5: g_party_hat,
    6: g_beard("#FFFFFF", "#D6E6F2", 120, CURLS),
    7: g_butterfly,
    8: g_rainbow_beard,
    9: g_beard(BROWN, BROWN_SHADE, 70, CURLS[:6]),
}


def magic(n):
    def f():
        w, h = SIZES[n]
        d = Drawing(w, h)
        MAGIC[n](d, Frame(w, h, PLACES[n]), 6)
        return d

    return f


THUMB_FOCUS = {1: (384, 690), 2: (384, 700), 3: (384, 700), 4: (420, 850), 5: (420, 850), 6: (384, 520),
               7: (470, 520), 8: (384, 520), 9: (384, 520)}
THUMB_SCALE = {1: 0.2, 2: 0.2, 3: 0.18, 4: 0.2, 5: 0.2, 6: 0.18, 7: 0.2, 8: 0.18, 9: 0.18}


def magic_thumb(n):
    """A little round portrait of a patient-like face wearing magic picture n, both drawn in
    design coordinates and scaled into the badge about the picture's own part of the face."""

    def f():
        d = Drawing(120, 120)
        k = THUMB_SCALE[n]
        fx, fy = THUMB_FOCUS[n]
        sw = 3.5 / k

        def T(x, y):
            return (x, 2 * fy - y)  # design (y up) to the group's y-down space about the focus

        badge = circle(60, 60, 55)
        d.shadow(badge, dy=3, std=2, opacity=0.25)
        d.add(f'<path d="{badge}" fill="{K.base("sky")}"/>')
        cid = d.clip(badge)
        with d.group(clip=cid):
            with d.group(transform=f"translate({num(60 - fx * k)},{num(60 - fy * k)}) scale({num(k)})"):
                head = K.ellipse(*T(384, 672), 322, 338)
                d.shape(head, "#FFD5B8", sw=sw, shade_color="#EDB08E", shift=24, highlight=False)
                for ex in (270, 498):
                    x, y = T(ex, 792)
                    d.add(f'<ellipse cx="{num(x)}" cy="{num(y)}" rx="30" ry="36" fill="{INK}"/>')
                    dot(d, x - 9, y - 12, 11, "#FFFFFF")
                x, y = T(384, 733)
                d.add(f'<ellipse cx="{num(x)}" cy="{num(y)}" rx="26" ry="20" fill="#EDB08E"/>')
                lips = SK.smooth([T(*p) for p in M.lip_outer()], closed=True)
                inner = SK.smooth([T(*p) for p in M.lip_inner()], closed=True)
                d.add(f'<path d="{lips}" fill="#F2545B" stroke="{INK}" stroke-width="{num(sw)}"/>')
                d.add(f'<path d="{inner}" fill="{K.base("mouth")}"/>')
                tx, ty = T(384, 470)
                d.add(f'<ellipse cx="{num(tx)}" cy="{num(ty)}" rx="120" ry="45" fill="{K.base("gum")}"/>')
                w, h = SIZES[n]
                px, py = PLACES[n]
                ox, oy = T(px - w / 2, py + h / 2)
                with d.group(transform=f"translate({num(ox)},{num(oy)})"):
                    with d.group(clip=d.clip(rrect(0, 0, w, h, 0))):
                        MAGIC[n](d, Frame(w, h, PLACES[n]), sw)
        d.add(f'<path d="{badge}" fill="none" stroke="{INK}" stroke-width="4.5"/>')
        return d

    return f


PICTURES = {}
for _n in range(1, 10):
    PICTURES["Teeth_Stickers_thumb_%d" % _n] = sticker(_n)
for _n in range(1, 10):
    PICTURES["Drawing_stickers%d" % _n] = stamp(_n)
for _n in range(1, 10):
    PICTURES["Camera_Magic%d" % _n] = magic(_n)
    PICTURES["Camera_Magic_thumb%d" % _n] = magic_thumb(_n)

if __name__ == "__main__":
    K.run(PICTURES)
