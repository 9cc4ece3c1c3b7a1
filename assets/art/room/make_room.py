#!/usr/bin/env python3
"""Writes the treatment room's SVG pictures: the open mouth, the teeth and their marks, the water,
room 1's dirt, the lamp, chair, table, background, hint bubbles, the finishing toothbrush, the
vacuum's flow frames and the soft brush.

    python3 assets/art/room/make_room.py        (writes into assets/art/room and assets/art/teeth)

Every picture is drawn from the geometry in mouth.py so that the mouth, the teeth and the dirt
line up at the positions the rooms place them.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from artkit import INK, LINE, Frame, Svg, dark, ellipse_pts, fmt, light, mix, poly, rot_pts, smooth, sparkle  # noqa: E402
import mouth as M  # noqa: E402

ROOM = HERE
TEETH = os.path.join(os.path.dirname(HERE), "teeth")

TOOTH = "#fbf7ea"
GUM = "#f79ab0"
LIP = "#e8485f"
INSIDE = "#7c2140"
THROAT = "#4d1029"
TONGUE = "#f0667f"


# ================================================================ teeth


def tooth_outline(t, root_extra=12.0):
    """Outline points of one tooth (design space)."""
    w, h = t.w, t.h
    r = h / 2 + root_extra
    hw = w / 2
    k = t.kind
    uv = [(r, -hw * 0.86), (h * 0.15, -hw * 0.98)]
    if k == "incisor":
        uv += [(-h / 2 + 9, -hw), (-h / 2 + 1, -hw * 0.62), (-h / 2 - 1.5, 0), (-h / 2 + 1, hw * 0.62), (-h / 2 + 9, hw)]
    elif k == "canine":
        uv += [(-h / 2 + 12, -hw), (-h / 2 + 4, -hw * 0.55), (-h / 2 - 3, 0), (-h / 2 + 4, hw * 0.55), (-h / 2 + 12, hw)]
    else:  # premolar / molar: two soft cusps
        uv += [(-h / 2 + 10, -hw), (-h / 2 + 1, -hw * 0.55), (-h / 2 + 6, 0), (-h / 2 + 1, hw * 0.55), (-h / 2 + 10, hw)]
    uv += [(h * 0.15, hw * 0.98), (r, hw * 0.86)]
    return [t.at(u, v) for u, v in uv]


def draw_tooth(svg, fr, t, width=5.0):
    d = smooth(fr.ps(tooth_outline(t)), closed=True, tension=0.9)
    fill = svg.lin([(0, "#ffffff"), (0.45, TOOTH), (1, mix(TOOTH, "#b9b4c8", 0.55))], 0.1, 0, 0.9, 1)
    svg.path(d, fill=fill, stroke=INK, width=width)
    # soft shadow on the right side of the crown
    sh = [t.at(t.h * 0.3, t.w * 0.22), t.at(-t.h * 0.25, t.w * 0.34), t.at(-t.h * 0.42, t.w * 0.18), t.at(-t.h * 0.1, t.w * 0.1)]
    svg.path(smooth(fr.ps(sh)), fill="#b8b2cc", opacity=0.28)
    # glossy streak on the left, the light comes from the top left
    top = 1 if t.row == "up" else -1
    g = [t.at(t.h * 0.22 * top, -t.w * 0.3), t.at(-t.h * 0.18 * top, -t.w * 0.3), t.at(-t.h * 0.2 * top, -t.w * 0.16), t.at(t.h * 0.2 * top, -t.w * 0.17)]
    svg.path(smooth(fr.ps(g)), fill="#ffffff", opacity=0.95)
    gx, gy = fr.p(*t.at(t.h * 0.3 * top, -t.w * 0.22))
    svg.add('<circle cx="%s" cy="%s" r="%s" fill="#ffffff"/>' % (fmt(gx), fmt(gy), fmt(max(2.2, t.w * 0.06))))


def make_teeth():
    W, H = M.MOUTH_SIZE
    for row, teeth, pos, name in (("up", M.UPPER, M.UPPER_POS, "Char_Up_teeth%d"), ("down", M.LOWER, M.LOWER_POS, "Char_Down_teeth%d")):
        for t in teeth:
            fr = Frame(W, H, pos)
            svg = Svg(W, H)
            draw_tooth(svg, fr, t)
            svg.save(os.path.join(TEETH, name % t.n + ".svg"))
            # the small mark: the same tooth on a tight canvas centred on its mark
            mw = int(t.w + 16)
            mh = int(t.h + 16)
            fm = Frame(mw, mh, t.mark)
            svg = Svg(mw, mh)
            d = smooth(fm.ps(tooth_outline(t, root_extra=0)), closed=True, tension=0.9)
            svg.path(d, fill="#ffffff", stroke=INK, width=4)
            svg.save(os.path.join(TEETH, "Dumy_" + name % t.n + ".svg"))


# ================================================================ mouth


def gum_shape(teeth, lower):
    edge = M.gum_edge(teeth)
    outer = [t.at(t.h / 2 + M.LIP_GAP + 24, 0) for t in teeth]
    cl, cr = M.CORNER_L, M.CORNER_R
    lip = [(cl[0] + 4, cl[1] + (-6 if lower else 6))]
    rip = [(cr[0] - 4, cr[1] + (-6 if lower else 6))]
    return lip + edge + rip + list(reversed(outer))


def make_mouth():
    W, H = M.MOUTH_SIZE
    fr = Frame(W, H, M.MOUTH_POS)

    # ---- back: the inside of the mouth
    svg = Svg(W, H)
    inside = smooth(fr.ps(M.lip_outer(-10)))
    cx, cy = fr.p(384, 560)
    fill = svg.rad([(0, THROAT), (0.55, INSIDE), (1, mix(INSIDE, "#c04a66", 0.5))], cx=cx, cy=cy, r=250, user=True)
    svg.path(inside, fill=fill)
    clip = svg.clip(inside)
    svg.begin(clip=clip)
    # throat shadow and uvula high in the middle
    tx, ty = fr.p(388, 585)
    svg.add('<ellipse cx="%s" cy="%s" rx="120" ry="48" fill="%s" opacity="0.8"/>' % (fmt(tx), fmt(ty), THROAT))
    uv = fr.ps([(376, 640), (374, 600), (388, 588), (402, 600), (400, 640)])
    svg.path(smooth(uv, closed=True), fill=mix(INSIDE, "#e06a86", 0.45), stroke=mix(INK, INSIDE, 0.3), width=4)
    # the tongue, resting behind the lower teeth
    tongue = fr.ps([(200, 470), (250, 512), (330, 532), (386, 522), (440, 534), (520, 516), (575, 474), (560, 410), (384, 390), (210, 410)])
    svg.path(smooth(tongue), fill=svg.lin([(0, light(TONGUE, 0.3)), (0.5, TONGUE), (1, dark(TONGUE, 0.25))], 0, 0, 0, 1), stroke=mix(INK, TONGUE, 0.25), width=5)
    mid = fr.ps([(386, 520), (384, 495), (383, 470)])
    svg.path(smooth(mid, closed=False), stroke=dark(TONGUE, 0.3), width=4, opacity=0.7)
    hl = fr.ps([(280, 514), (320, 524), (350, 522), (318, 514)])
    svg.path(smooth(hl), fill="#ffffff", opacity=0.45)
    # pink gums behind the teeth so the gaps near the roots look alive
    for teeth in (M.UPPER, M.LOWER):
        band = [t.at(t.h / 2 - 2, 0) for t in teeth]
        svg.path(smooth(fr.ps(band), closed=False), stroke=dark(GUM, 0.15), width=30)
    svg.end()
    svg.save(os.path.join(ROOM, "Open_mouth.svg"))

    # ---- front: gums over the roots and the lips
    svg = Svg(W, H)
    svg.begin(clip=svg.clip(smooth(fr.ps(M.lip_outer(-8)))))
    for teeth, lower in ((M.UPPER, False), (M.LOWER, True)):
        d = smooth(fr.ps(gum_shape(teeth, lower)), tension=0.8)
        g = svg.lin([(0, light(GUM, 0.25)), (1, dark(GUM, 0.12))], 0, 1 if lower else 0, 0, 0 if lower else 1)
        svg.path(d, fill=g, stroke=INK, width=5)
        # little shine on each gum bump
        for t in teeth:
            a = fr.ps([t.at(t.h / 2 - 1, -t.w * 0.25), t.at(t.h / 2 + 2, -t.w * 0.05)])
            svg.path(smooth(a, closed=False), stroke="#ffffff", width=3, opacity=0.55)
    svg.end()
    outer = fr.ps(M.lip_outer())
    inner = fr.ps(M.lip_inner())
    ring = smooth(outer) + " " + smooth(list(reversed(inner)))
    lipfill = svg.lin([(0, light(LIP, 0.28)), (0.5, LIP), (1, dark(LIP, 0.2))], 0, 0, 0, 1)
    svg.path(ring, fill=lipfill, extra='fill-rule="evenodd"')
    # inner rim: a darker band where the lip turns into the mouth
    svg.path(smooth(inner), stroke=dark(LIP, 0.25), width=10)
    svg.path(smooth(inner), stroke=INK, width=LINE)
    svg.path(smooth(outer), stroke=INK, width=LINE)
    # gloss on both lips
    up = [t.at(t.h / 2 + M.LIP_GAP + 18, 0) for t in M.UPPER[2:7]]
    svg.path(smooth(fr.ps(up), closed=False), stroke="#ffffff", width=7, opacity=0.6)
    lo = [t.at(t.h / 2 + M.LIP_GAP + 22, 0) for t in M.LOWER[2:6]]
    svg.path(smooth(fr.ps(lo), closed=False), stroke="#ffffff", width=8, opacity=0.5)
    svg.save(os.path.join(ROOM, "Open_mouth2.svg"))


def make_water():
    W, H = M.WATER_SIZE
    fr = Frame(W, H, M.WATER_POS)
    svg = Svg(W, H)
    body = M.lip_outer(-6)
    clip = svg.clip(smooth(fr.ps(body)))
    svg.begin(clip=clip)
    top = 585
    surf = [(150 + i * 20, top + 6 * math.sin(i * 1.3)) for i in range(25)]
    d = poly(fr.ps(surf + [(640, 380), (130, 380)]))
    svg.path(d, fill=svg.lin([(0, "#8fe3ff", 0.85), (0.6, "#3fb4f0", 0.8), (1, "#2386d8", 0.85)], 0, 0, 0, 1))
    svg.path(smooth(fr.ps(surf), closed=False), stroke="#ffffff", width=5, opacity=0.85)
    for x, y, r in ((250, 540, 9), (300, 500, 6), (455, 555, 8), (505, 520, 5), (380, 470, 7), (330, 560, 5)):
        px, py = fr.p(x, y)
        svg.add('<circle cx="%s" cy="%s" r="%s" fill="#ffffff" opacity="0.55"/>' % (fmt(px), fmt(py), r))
    svg.end()
    svg.save(os.path.join(ROOM, "Char_Water.svg"))


if __name__ == "__main__":
    make_teeth()
    make_mouth()
    make_water()
