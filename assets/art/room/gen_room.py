#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Generator of the treatment room's pictures (svgkit protocol: --list | OUT_DIR [STEM...]).

The open mouth, the teeth and their marks, the water and room 1's dirt are drawn from the
geometry in mouth.py, in design coordinates, so that they line up where the rooms place them:
mouth at (384, 529.97), upper teeth at (384, 527.97), lower teeth at (383, 530.97), each tooth
centred on its studio hit point. The furniture, the lamp, the hint bubbles, the finishing
toothbrush and the soft brush are drawn here too (the vacuum's flow frames are drawn with the
vacuum, in assets/art/room1/).
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools"))

import svgkit  # noqa: E402
from svgkit import INK, Drawing, base, light, num, shade  # noqa: E402

from artkit import S, Frame, ellipse_pts, mix, poly, rot_pts, smooth  # noqa: E402
import mouth as M  # noqa: E402

LIP = "#F2545B"
LIP_SHADE = "#C73840"
CREAM = base("cream")

# ================================================================ teeth


def tooth_outline(t, root_extra=12.0):
    """Outline points of one tooth (design space): root end hidden under the gum."""
    w, h = t.w, t.h
    r = h / 2 + root_extra
    hw = w / 2
    uv = [(r, -hw * 0.86), (h * 0.15, -hw * 0.98)]
    if t.kind == "incisor":
        uv += [(-h / 2 + 9, -hw), (-h / 2 + 1, -hw * 0.62), (-h / 2 - 1.5, 0), (-h / 2 + 1, hw * 0.62), (-h / 2 + 9, hw)]
    elif t.kind == "canine":
        uv += [(-h / 2 + 12, -hw), (-h / 2 + 4, -hw * 0.55), (-h / 2 - 3, 0), (-h / 2 + 4, hw * 0.55), (-h / 2 + 12, hw)]
    else:  # premolar / molar: two soft cusps
        uv += [(-h / 2 + 10, -hw), (-h / 2 + 1, -hw * 0.55), (-h / 2 + 6, 0), (-h / 2 + 1, hw * 0.55), (-h / 2 + 10, hw)]
    uv += [(h * 0.15, hw * 0.98), (r, hw * 0.86)]
    return [t.at(u, v) for u, v in uv]


def draw_tooth(d, fr, t, sw=5):
    shp = S(smooth(fr.ps(tooth_outline(t)), closed=True, tension=0.9))

    def inner(dd):
        top = 1 if t.row == "up" else -1
        g = [t.at(t.h * 0.2 * top, -t.w * 0.3), t.at(-t.h * 0.2 * top, -t.w * 0.3), t.at(-t.h * 0.22 * top, -t.w * 0.17), t.at(t.h * 0.18 * top, -t.w * 0.18)]
        dd.fill(S(smooth(fr.ps(g))), "#FFFFFF", opacity=0.9)

    d.shape(shp, "tooth", sw=sw, highlight=False, inner=inner)


def pic_tooth(row, n):
    def f():
        teeth, pos = (M.UPPER, M.UPPER_POS) if row == "up" else (M.LOWER, M.LOWER_POS)
        t = teeth[n - 1]
        W, H = M.MOUTH_SIZE
        d = Drawing(W, H)
        draw_tooth(d, Frame(W, H, pos), t)
        return d

    return f


def pic_tooth_mark(row, n):
    """A small picture of one tooth, centred on its hit point (the studio places it there)."""

    def f():
        t = (M.UPPER if row == "up" else M.LOWER)[n - 1]
        mw, mh = int(t.w + 14), int(t.h + 14)
        fr = Frame(mw, mh, t.mark)
        d = Drawing(mw, mh)
        d.shape(S(smooth(fr.ps(tooth_outline(t, root_extra=0)), closed=True, tension=0.9)), "tooth", sw=3.5)
        return d

    return f


# ================================================================ mouth


def gum_shape(teeth, lower):
    edge = M.gum_edge(teeth)
    outer = [t.at(t.h / 2 + M.LIP_GAP + 24, 0) for t in teeth]
    cl, cr = M.CORNER_L, M.CORNER_R
    lip = [(cl[0] + 4, cl[1] + (-6 if lower else 6))]
    rip = [(cr[0] - 4, cr[1] + (-6 if lower else 6))]
    return lip + edge + rip + list(reversed(outer))


def pic_mouth_back():
    W, H = M.MOUTH_SIZE
    fr = Frame(W, H, M.MOUTH_POS)
    d = Drawing(W, H)
    inside = S(smooth(fr.ps(M.lip_outer(-10))))
    cx, cy = fr.p(384, 565)
    fill = d.radial([(0, "#4D1029", 1), (0.5, base("mouth"), 1), (1, light("mouth"), 1)], cx=cx, cy=cy, r=260, units="userSpaceOnUse")
    d.fill(inside, fill)
    with d.group(clip=d.clip(inside)):
        tx, ty = fr.p(388, 588)
        d.fill(svgkit.ellipse(tx, ty, 125, 46), "#4D1029", opacity=0.85)
        uv = S(smooth(fr.ps([(377, 650), (374, 604), (388, 590), (402, 604), (399, 650)])))
        d.shape(uv, light("mouth"), sw=3.5, shade_color=base("mouth"), highlight=False)
        # the tongue rests behind the lower teeth
        tongue = S(smooth(fr.ps([(195, 470), (250, 514), (330, 534), (386, 524), (440, 536), (520, 518), (580, 474), (565, 405), (384, 385), (205, 405)])))
        d.shape(tongue, "gum", sw=5)
        d.stroke(smooth(fr.ps([(386, 522), (384, 496), (383, 470)]), closed=False), sw=4, color=shade("gum"))
        # gum behind the roots, so the gaps between teeth near the gum look alive
        for teeth in (M.UPPER, M.LOWER):
            band = [t.at(t.h / 2 - 2, 0) for t in teeth]
            d.stroke(smooth(fr.ps(band), closed=False), sw=30, color=shade("gum"))
    return d


def pic_mouth_front():
    W, H = M.MOUTH_SIZE
    fr = Frame(W, H, M.MOUTH_POS)
    d = Drawing(W, H)
    with d.group(clip=d.clip(S(smooth(fr.ps(M.lip_outer(-8)))))):
        for teeth, lower in ((M.UPPER, False), (M.LOWER, True)):
            shp = S(smooth(fr.ps(gum_shape(teeth, lower)), tension=0.8))
            g = d.linear([(0, light("gum"), 1), (1, base("gum"), 1)], 0, 1 if lower else 0, 0, 0 if lower else 1)
            d.fill(shp, g)
            d.outline(shp, sw=5)
            for t in teeth:  # a small shine on each gum bump
                a = fr.ps([t.at(t.h / 2 - 1, -t.w * 0.25), t.at(t.h / 2 + 2, -t.w * 0.05)])
                d.stroke(smooth(a, closed=False), sw=3, color="#FFFFFF", opacity=0.6)
    outer = fr.ps(M.lip_outer())
    inner = fr.ps(M.lip_inner())
    ring = smooth(outer) + " " + smooth(list(reversed(inner)))
    # lips: shade first, the base shifted up-left over it, as the house shading does
    with d.group(clip=d.clip(S(smooth(outer)))):
        d.add('<path d="%s" fill="%s" fill-rule="evenodd"/>' % (ring, LIP_SHADE))
        d.add('<path d="%s" fill="%s" fill-rule="evenodd" transform="translate(-3,-5)"/>' % (ring, LIP))
    d.stroke(smooth(inner), sw=12, color=LIP_SHADE)
    d.outline(S(smooth(inner)), sw=6)
    d.outline(S(smooth(outer)), sw=6)
    up = [t.at(t.h / 2 + M.LIP_GAP + 19, 0) for t in M.UPPER[2:7]]
    d.stroke(smooth(fr.ps(up), closed=False), sw=7, color="#FFFFFF", opacity=0.55)
    lo = [t.at(t.h / 2 + M.LIP_GAP + 22, 0) for t in M.LOWER[2:6]]
    d.stroke(smooth(fr.ps(lo), closed=False), sw=8, color="#FFFFFF", opacity=0.5)
    return d


def pic_water():
    W, H = M.WATER_SIZE
    fr = Frame(W, H, M.WATER_POS)
    d = Drawing(W, H)
    body = S(smooth(fr.ps(M.lip_outer(-6))))
    with d.group(clip=d.clip(body)):
        top = 585
        surf = [(150 + i * 20, top + 6 * math.sin(i * 1.3)) for i in range(25)]
        g = d.linear([(0, light("sky"), 0.9), (0.55, base("sky"), 0.82), (1, shade("sky"), 0.88)], 0, 0, 0, 1)
        d.fill(S(poly(fr.ps(surf + [(640, 380), (130, 380)]))), g)
        d.stroke(smooth(fr.ps(surf), closed=False), sw=5, color="#FFFFFF", opacity=0.85)
        for x, y, r in ((250, 540, 9), (300, 500, 6), (455, 555, 8), (505, 520, 5), (380, 470, 7), (330, 560, 5)):
            px, py = fr.p(x, y)
            d.fill(svgkit.circle(px, py, r), "#FFFFFF", opacity=0.55)
    return d


# ================================================================ room 1 dirt

DUST1 = [
    (466.86, 461.28), (480.84, 614.03), (421.94, 619.02), (515.78, 468.27), (231.25, 603.05),
    (321.1, 623.01), (340.07, 478.25), (274.18, 612.03), (375.01, 625.01),
]

STAIN_BROWN = ("#B9804E", "#8E5A32")
STAIN_YELLOW = ("#F2C14E", "#D39A2A")
CARAMEL = ("#E0903A", "#B5651D")


def blob(cx, cy, rx, ry, seed, bumps=3, amp=0.12, rot=0.0):
    """A soft, lumpy oval (no spikes: few points, gentle waves)."""
    return ellipse_pts(cx, cy, rx, ry, 10, rot, wobble=lambda a: 1 + amp * math.sin(bumps * a + seed) + amp * 0.5 * math.sin(5 * a + 2 * seed))


def draw_stain(d, cx, cy, rx, ry, colors, seed, spots=True):
    """A soft stain: a wobbly blob with a lighter middle and a few freckles of its shade."""
    base_c, shade_c = colors
    shp = S(smooth(blob(cx, cy, rx, ry, seed)))
    d.shape(shp, base_c, sw=3.5, shade_color=shade_c, highlight=False)
    d.fill(S(smooth(blob(cx - rx * 0.15, cy - ry * 0.15, rx * 0.55, ry * 0.45, seed + 1, amp=0.06))), mix(base_c, "#FFFFFF", 0.35), opacity=0.7)
    if spots:
        for fx, fy, r in ((0.42, 0.3, 2.6), (-0.4, 0.38, 2.0), (0.2, -0.48, 1.8)):
            d.fill(svgkit.circle(cx + fx * rx, cy + fy * ry, r), shade_c, opacity=0.9)


def pic_dust(i):
    """Dirt of room 1, sized to the tooth it sits on (file Screen1_Dust<i>)."""

    def f():
        if i in (8, 9):  # food bits that the knock-off tool flicks away
            d = Drawing(58, 54)
            if i == 8:  # a cookie crumb with chocolate chips
                shp = svgkit.rounded_polygon([(8, 20), (26, 6), (48, 12), (52, 34), (36, 48), (12, 42)], 9)
                d.shadow(shp, dy=3, std=2)
                d.shape(shp, "wood", sw=3.5)
                for x, y, r in ((22, 22, 4.5), (36, 30, 4), (26, 37, 3.2), (39, 17, 3)):
                    d.fill(svgkit.circle(x, y, r), "#6B3F22")
            else:  # a square of chocolate
                shp = svgkit.rounded_polygon([(10, 16), (40, 8), (50, 36), (20, 46)], 7)
                d.shadow(shp, dy=3, std=2)
                d.shape(shp, "#8A5230", sw=3.5, shade_color="#633519")
                d.stroke("M25,12 L35,41 M15,31 L45,22", sw=2.5, color="#633519")
                d.fill(svgkit.circle(20, 20, 3), "#FFFFFF", opacity=0.6)
            return d
        if i == 7:  # sticky caramel between the lower front teeth
            d = Drawing(62, 48)
            # drawn low in its picture: its top edge is the lower teeth's biting edge
            shp = S(smooth([(6, 29), (14, 17), (32, 15), (52, 17), (58, 29), (48, 39), (40, 46), (34, 39), (24, 45), (12, 40)]))
            d.shape(shp, CARAMEL[0], sw=3.5, shade_color=CARAMEL[1])
            d.fill(svgkit.circle(24, 25, 3), "#FFFFFF", opacity=0.7)
            return d
        d = Drawing(54, 50)
        colors = STAIN_BROWN if i in (1, 2, 3) else STAIN_YELLOW
        rx, ry = (19, 16) if i not in (5,) else (15, 14)
        draw_stain(d, 27, 25, rx, ry, colors, seed=i * 1.7)
        return d

    return f


# ================================================================ furniture


def pic_background():
    d = Drawing(768, 1024)
    wall, wall_sh = base("wall"), shade("wall")
    d.fill(svgkit.rrect(0, 0, 768, 1024, 0), d.linear([(0, "#FFFFFF", 1), (0.6, wall, 1), (1, wall_sh, 1)], 0, 0, 0, 1))
    # soft vertical stripes
    for x in range(0, 768, 64):
        d.fill(svgkit.rrect(x, 0, 32, 700, 0), wall_sh, opacity=0.35)
    # little tooth motifs on the wall
    for k, (x, y) in enumerate(((40, 120), (728, 160), (40, 420), (728, 470), (60, 640), (710, 690), (384, 40), (200, 60), (570, 70))):
        d.fill(svgkit.tooth(x, y, 30, 32), "#FFFFFF", opacity=0.8)
    # window, top right: sky and clouds
    win = svgkit.rrect(548, 40, 190, 200, 22)
    d.shadow(win, dy=6)
    d.shape(win, "#FFFFFF", sw=6, shade_color=base("grey"))
    glass = svgkit.rrect(566, 58, 154, 164, 14)
    d.fill(glass, d.linear([(0, light("sky"), 1), (1, base("sky"), 1)], 0, 0, 0, 1))
    with d.group(clip=d.clip(glass)):
        for cx, cy, s in ((610, 110, 1.0), (690, 170, 0.8)):
            cl = S(smooth(ellipse_pts(cx, cy, 34 * s, 16 * s, 12, wobble=lambda a: 1 + 0.18 * math.sin(4 * a))))
            d.fill(cl, "#FFFFFF")
        d.fill(svgkit.circle(700, 84, 18), "yellow")
    d.outline(glass, sw=5)
    d.stroke("M643,58 V222 M566,140 H720", sw=6)
    # mint wainscot band and tiled lower wall
    d.fill(svgkit.rrect(0, 700, 768, 324, 0), light("mint"))
    for y in range(730, 1024, 52):
        d.stroke(f"M0,{y} H768", sw=3, color=base("mint"), opacity=0.6)
    for x in range(0, 768, 64):
        d.stroke(f"M{x},704 V1024", sw=3, color=base("mint"), opacity=0.6)
    band = svgkit.rrect(-10, 680, 788, 36, 12)
    d.shape(band, "mint", sw=6)
    # floor
    floor = svgkit.rrect(-10, 900, 788, 140, 0)
    d.shape(floor, "floor", sw=6, highlight=False)
    for x in range(-40, 800, 96):
        d.stroke(f"M{x},904 L{x - 40},1024", sw=3, color=shade("floor"))
    # a small shelf with a cup and toothpaste on the left wall
    shelf = svgkit.rrect(-20, 300, 110, 22, 10)
    cup = svgkit.rrect(14, 242, 40, 58, 12)
    d.shape(cup, "pink", sw=5)
    d.stroke("M26,242 L18,214 M36,242 L40,210", sw=5, color=INK)
    d.fill(svgkit.circle(18, 212, 6), "sky")
    d.fill(svgkit.circle(40, 208, 6), "yellow")
    d.shape(shelf, "wood", sw=5)
    # a picture of a happy tooth on the right wall
    frame = svgkit.rrect(672, 300, 110, 130, 16)
    d.shape(frame, "yellow", sw=6)
    d.fill(svgkit.rrect(686, 314, 82, 102, 10), "#FFFFFF")
    d.shape(svgkit.tooth(722, 366, 54, 62), "tooth", sw=4)
    d.fill(svgkit.circle(712, 360, 3.5), INK)
    d.fill(svgkit.circle(732, 360, 3.5), INK)
    d.stroke("M713,372 Q722,380 731,372", sw=3)
    return d


def pic_chair():
    W, H = 768, 686
    d = Drawing(W, H)
    # backrest behind the patient (the head covers its top)
    back = svgkit.rrect(118, 40, 532, 560, 110)
    d.shadow(back, dy=8, std=6)
    d.shape(back, "mint", sw=6)
    # quilted seams
    d.stroke("M384,60 V580", sw=4, color=shade("mint"))
    d.stroke(smooth([(150, 330), (384, 360), (618, 330)], closed=False), sw=4, color=shade("mint"))
    # side frame and armrests
    for sx in (1, -1):
        x = 384 + sx * 300
        arm = svgkit.rrect(x - 62, 380, 124, 50, 25)
        post = svgkit.rrect(x - 16, 420, 32, 200, 12)
        d.shape(post, "grey", sw=6)
        d.shadow(arm, dy=6)
        d.shape(arm, "mint", sw=6)
    # pedestal
    ped = svgkit.rrect(330, 560, 108, 110, 20)
    d.shape(ped, "grey", sw=6)
    foot = svgkit.rrect(230, 640, 308, 40, 20)
    d.shape(foot, "grey", sw=6)
    return d


def pic_table():
    """The tray table, centred at (384, 175..180): its surface holds the tool thumbs."""
    W, H = 740, 240
    d = Drawing(W, H)
    d.shape(svgkit.rrect(330, 170, 80, 80, 14), "grey", sw=6)  # stand
    top = svgkit.rounded_polygon([(44, 14), (696, 14), (732, 150), (8, 150)], 22)
    d.shadow(top, dy=10, std=6)
    front = svgkit.rrect(8, 126, 724, 58, 22)
    d.shape(front, "mint", sw=6)
    d.shape(top, "grey", sw=6, highlight=False)
    mat = svgkit.rounded_polygon([(70, 32), (670, 32), (694, 134), (46, 134)], 16)
    d.fill(mat, d.linear([(0, "#FFFFFF", 1), (1, light("mint"), 1)], 0, 0, 0, 1))
    d.outline(mat, sw=4)
    d.stroke("M76,24 H420", sw=5, color="#FFFFFF", opacity=0.7)
    d.stroke("M44,152 H260", sw=5, color="#FFFFFF", opacity=0.55)
    for x in (150, 590):
        d.fill(svgkit.rrect(x - 50, 196, 100, 8, 4), INK, opacity=0.12)
    return d


LAMP_AIM = -38.0  # degrees: the lamp faces down and to the right, toward the mouth


def pic_light():
    W = H = 260
    d = Drawing(W, H)
    cx, cy = 130, 130
    # arm coming from the top-left corner
    d.stroke("M-10,-10 L70,60 L112,96", sw=26, color=INK)
    d.stroke("M-10,-10 L70,60 L112,96", sw=14, color=base("grey"))
    d.shape(svgkit.circle(70, 60, 16), "grey", sw=5)
    rot = f"rotate({num(LAMP_AIM)} {cx} {cy})"
    with d.group(transform=rot):
        # dome
        dome = S(f"M{cx - 92},{cy + 6} C{cx - 92},{cy - 86} {cx + 92},{cy - 86} {cx + 92},{cy + 6} Z")
        d.shadow(dome, dy=6)
        d.shape(dome, "mint", sw=6)
        # rim and the bulb face
        rim = svgkit.rrect(cx - 100, cy - 4, 200, 30, 15)
        d.shape(rim, "grey", sw=6)
        face = svgkit.ellipse(cx, cy + 26, 74, 18)
        d.fill(face, d.radial([(0, "#FFFFFF", 1), (1, light("yellow"), 1)]))
        d.outline(face, sw=5)
        d.shape(svgkit.circle(cx, cy - 70, 13), "grey", sw=5)
    return d


def pic_light_glow():
    """The lamp's light: a cone from the lamp to the mouth with a warm glow; centred on the lamp."""
    W, H = 1100, 1000
    d = Drawing(W, H)
    fr = Frame(W, H, (100, 900))
    lx, ly = fr.p(100, 900)
    mx, my = fr.p(388, 540)
    ang = math.atan2(my - ly, mx - lx)
    dist = math.hypot(mx - lx, my - ly)
    nx, ny = -math.sin(ang), math.cos(ang)
    w0, w1 = 60, 300
    cone = [(lx + nx * w0, ly + ny * w0), (mx + nx * w1, my + ny * w1), (mx - nx * w1, my - ny * w1), (lx - nx * w0, ly - ny * w0)]
    g = d.linear([(0, light("yellow"), 0.55), (1, light("yellow"), 0.08)], lx, ly, mx, my, units="userSpaceOnUse")
    blur = d.blur(14)
    with d.group(filt=blur):
        d.fill(S(poly(cone)), g)
    d.fill(svgkit.ellipse(mx, my, 330, 250), d.radial([(0, "#FFFFFF", 0.2), (0.6, light("yellow"), 0.14), (1, light("yellow"), 0)]))
    d.fill(svgkit.circle(lx + math.cos(ang) * 40, ly + math.sin(ang) * 40, 110), d.radial([(0, "#FFFFFF", 0.75), (1, light("yellow"), 0)]))
    _ = dist
    return d


# ================================================================ hint bubbles

bubble = svgkit.hint_bubble


def hint_tooth(d, cx, cy, s=1.0):
    d.shape(svgkit.tooth(cx, cy + 6, 66 * s, 76 * s), "tooth", sw=4)


def c_stain(colors, big=False):
    def c(d, cx, cy):
        hint_tooth(d, cx, cy)
        draw_stain(d, cx + 4, cy - 2, 20 if big else 16, 14 if big else 12, colors, seed=3.1)
        if not big:
            draw_stain(d, cx - 14, cy + 16, 9, 8, colors, seed=5.2, spots=False)

    return c


def c_crumbs(d, cx, cy):
    hint_tooth(d, cx, cy)
    shp = svgkit.rounded_polygon([(cx - 22, cy - 6), (cx - 6, cy - 20), (cx + 10, cy - 14), (cx + 8, cy + 4), (cx - 12, cy + 8)], 6)
    d.shape(shp, "wood", sw=3.5)
    for x, y in ((cx - 10, cy - 8), (cx + 2, cy - 10)):
        d.fill(svgkit.circle(x, y, 3), "#6B3F22")
    d.shape(S(smooth([(cx + 8, cy + 10), (cx + 14, cy), (cx + 26, cy + 2), (cx + 28, cy + 14), (cx + 18, cy + 22)])), "yellow", sw=3.5)


def c_candy(d, cx, cy):
    hint_tooth(d, cx, cy)
    for x, y, col in ((cx - 12, cy - 6, "pink"), (cx + 12, cy + 2, "green"), (cx - 2, cy + 18, "orange")):
        d.shape(svgkit.rrect(x - 9, y - 7, 18, 14, 6), col, sw=3)


def c_caramel(d, cx, cy):
    hint_tooth(d, cx, cy)
    shp = S(smooth([(cx - 24, cy), (cx - 14, cy - 12), (cx + 8, cy - 14), (cx + 24, cy - 4), (cx + 16, cy + 10), (cx + 6, cy + 20), (cx, cy + 8), (cx - 14, cy + 12)]))
    d.shape(shp, CARAMEL[0], sw=3.5, shade_color=CARAMEL[1])


def c_tartar(d, cx, cy):
    hint_tooth(d, cx, cy)
    crust = S(smooth([(cx - 30, cy - 8), (cx - 14, cy - 20), (cx + 4, cy - 14), (cx + 22, cy - 22), (cx + 32, cy - 6), (cx + 20, cy + 2), (cx - 4, cy - 2), (cx - 22, cy + 4)]))
    d.shape(crust, STAIN_YELLOW[0], sw=3.5, shade_color=STAIN_YELLOW[1])
    for x, y, r in ((cx - 22, cy + 26, 6), (cx + 24, cy + 22, 5), (cx + 4, cy + 30, 4)):
        d.fill(svgkit.circle(x, y, r), "#FFFFFF")
        d.outline(svgkit.circle(x, y, r), sw=2, color=base("sky"))


def c_sore(d, cx, cy):
    gum = S(smooth([(cx - 56, cy - 34), (cx, cy - 48), (cx + 56, cy - 34), (cx + 56, cy - 8), (cx, cy - 2), (cx - 56, cy - 8)]))
    d.shape(gum, "gum", sw=4)
    for x in (cx - 28, cx + 28):
        d.shape(svgkit.rrect(x - 22, cy - 6, 44, 52, 14), "tooth", sw=4)
    spot = svgkit.circle(cx + 2, cy - 24, 12)
    d.shape(spot, "red", sw=3.5)
    for a in range(0, 360, 60):
        x, y = cx + 2 + 20 * math.cos(math.radians(a)), cy - 24 + 20 * math.sin(math.radians(a))
        d.stroke(f"M{num(x)},{num(y)} L{num(x + 5 * math.cos(math.radians(a)))},{num(y + 5 * math.sin(math.radians(a)))}", sw=3, color=base("red"))


def c_hot(d, cx, cy):
    hint_tooth(d, cx, cy)
    d.shape(svgkit.circle(cx + 2, cy - 4, 15), "red", sw=3.5)
    for k in range(3):
        x = cx - 16 + k * 16
        d.stroke(f"M{x},{cy - 38} q6,-6 0,-12 q-6,-6 0,-12", sw=3.5, color=base("orange"))


def c_broken(d, cx, cy):
    hint_tooth(d, cx, cy)
    d.stroke(f"M{cx - 6},{cy - 26} L{cx + 4},{cy - 10} L{cx - 6},{cy + 2} L{cx + 6},{cy + 18}", sw=4)
    chip = svgkit.polygon([(cx + 16, cy - 30), (cx + 34, cy - 28), (cx + 28, cy - 12)])
    d.shape(chip, "tooth", sw=3.5)


def c_gap(d, cx, cy):
    gum = S(smooth([(cx - 60, cy - 36), (cx, cy - 48), (cx + 60, cy - 36), (cx + 60, cy - 12), (cx, cy - 6), (cx - 60, cy - 12)]))
    d.shape(gum, "gum", sw=4)
    for x in (cx - 38, cx + 38):
        d.shape(svgkit.rrect(x - 17, cy - 10, 34, 48, 12), "tooth", sw=4)
    d.stroke(f"M{cx - 14},{cy - 6} V{cy + 34} H{cx + 14} V{cy - 6}", sw=3, color=base("sky"), extra=' stroke-dasharray="5 6"')
    d.fill(svgkit.sparkle(cx, cy + 14, 13), "yellow")
    d.outline(svgkit.sparkle(cx, cy + 14, 13), sw=2.5)


def c_smile(d, cx, cy):
    row = [(cx - 42, 24), (cx - 14, 30), (cx + 14, 30), (cx + 42, 24)]
    d.shape(S(smooth([(cx - 62, cy - 18), (cx, cy - 36), (cx + 62, cy - 18), (cx + 56, cy - 2), (cx, cy - 14), (cx - 56, cy - 2)])), "gum", sw=4)
    for x, w in row:
        d.shape(svgkit.rrect(x - w / 2, cy - 16, w, 40, 10), "tooth", sw=3.5)
    d.stroke(f"M{cx - 60},{cy + 6} H{cx + 60}", sw=5, color=base("grey"))
    for x, w in row:
        d.shape(svgkit.rrect(x - 6, cy, 12, 12, 3), "grey", sw=2.5)
    d.fill(svgkit.sparkle(cx + 44, cy - 36, 10), "yellow")


def c_water_drops(d, cx, cy):
    hint_tooth(d, cx, cy + 14, 0.8)
    for x, y in ((cx - 24, cy - 30), (cx, cy - 40), (cx + 24, cy - 30), (cx - 12, cy - 12), (cx + 12, cy - 12)):
        drop = S(f"M{x},{y - 12} C{x + 8},{y - 2} {x + 8},{y + 8} {x},{y + 8} C{x - 8},{y + 8} {x - 8},{y - 2} {x},{y - 12} Z")
        d.shape(drop, "sky", sw=3)


def c_puddle(d, cx, cy):
    hint_tooth(d, cx, cy - 4, 0.8)
    pud = svgkit.ellipse(cx, cy + 30, 50, 16)
    d.shape(pud, "sky", sw=3.5)
    for x, y, r in ((cx - 18, cy - 30, 6), (cx + 2, cy - 42, 8), (cx + 22, cy - 28, 5)):
        d.shape(svgkit.circle(x, y, r), "sky", sw=3)


def c_film(d, cx, cy):
    hint_tooth(d, cx, cy)
    film = S(smooth([(cx - 26, cy - 16), (cx - 4, cy - 26), (cx + 22, cy - 18), (cx + 28, cy + 4), (cx + 6, cy + 12), (cx - 20, cy + 6)]))
    d.shape(film, "#D8E89A", sw=3.5, shade_color="#B4C96A")
    d.fill(svgkit.circle(cx - 8, cy - 10, 4), "#FFFFFF", opacity=0.8)


def c_foodbit(d, cx, cy):
    hint_tooth(d, cx, cy)
    leaf = S(smooth([(cx - 10, cy + 4), (cx - 2, cy - 22), (cx + 20, cy - 30), (cx + 18, cy - 8)]))
    d.shape(leaf, "green", sw=3.5)
    d.stroke(f"M{cx - 8},{cy + 2} Q{cx + 4},{cy - 12} {cx + 16},{cy - 24}", sw=2.5, color=shade("green"))


HINTS = {
    1: c_caramel,  # spray, room 1: the sticky bit between the lower teeth
    2: c_stain(STAIN_BROWN),  # brown stains
    3: c_crumbs,  # food bits knocked off
    4: c_stain(STAIN_YELLOW),  # yellow stains
    5: c_film,  # smoking spray
    6: c_tartar,  # foam tool: crust and bubbles
    7: c_candy,  # knock-off tool of rooms 2 and 4
    10: c_stain(STAIN_BROWN, big=True),
    11: c_sore,  # syringe: a sore spot on the gum
    12: c_hot,  # cold tool: a hot, sore tooth
    18: c_foodbit,  # plucker: a bit of food stuck on a tooth
    19: c_puddle,  # vacuum: water in the mouth
    20: c_water_drops,  # shower: water on the teeth
    21: c_broken,  # puller: a broken piece
    22: c_gap,  # design tool: a missing tooth
    23: c_smile,  # fitted tool: the whole smile
    24: c_sore,  # gel
    25: c_film,  # dryer
    26: c_stain(STAIN_YELLOW, big=True),  # spray of room 5
    28: c_sore,  # gel of room 5
}


# ================================================================ tools and effects


def pic_last_tool():
    """The finishing toothbrush: head at the top right (the anchor), handle to the lower left."""
    W, H = 200, 320
    d = Drawing(W, H)
    with d.group(transform="translate(96,168) rotate(34) scale(0.8) translate(-118,-160)"):
        handle = svgkit.rrect(86, 90, 30, 250, 15)
        d.shadow(handle, dy=6)
        d.shape(handle, "pink", sw=6)
        d.shape(svgkit.rrect(92, 230, 18, 70, 9), "#FFFFFF", sw=4, highlight=False)
        neck = svgkit.rrect(88, 0, 26, 110, 13)
        d.shape(neck, "pink", sw=6)
        bristle = svgkit.rrect(110, 6, 40, 86, 10)
        d.shape(bristle, "#FFFFFF", sw=5, shade_color=light("sky"))
        for y in range(18, 88, 14):
            d.stroke(f"M116,{y} H144", sw=3, color=base("sky"))
        paste = S(smooth([(134, 4), (160, 10), (166, 40), (158, 70), (142, 86), (132, 60), (138, 30)]))
        d.shape(paste, "mint", sw=4)
        d.stroke("M146,20 Q156,40 148,66", sw=4, color="#FFFFFF", opacity=0.8)
    return d


def pic_brush():
    """Soft round white brush: the working area of a tool in hand, and the studio's pencil tip."""
    d = Drawing(40, 40)
    d.fill(svgkit.circle(20, 20, 20), d.radial([(0, "#FFFFFF", 1), (0.6, "#FFFFFF", 1), (1, "#FFFFFF", 0)]))
    return d


# ================================================================ the list

PICTURES = {}
for _n in range(1, 10):
    PICTURES["Char_Up_teeth%d" % _n] = pic_tooth("up", _n)
    PICTURES["Dumy_Char_Up_teeth%d" % _n] = pic_tooth_mark("up", _n)
for _n in range(1, 9):
    PICTURES["Char_Down_teeth%d" % _n] = pic_tooth("down", _n)
    PICTURES["Dumy_Char_Down_teeth%d" % _n] = pic_tooth_mark("down", _n)
PICTURES.update(
    {
        "Open_mouth": pic_mouth_back,
        "Open_mouth2": pic_mouth_front,
        "Char_Water": pic_water,
        "Play_Background": pic_background,
        "Play_Chair": pic_chair,
        "Play_Table": pic_table,
        "Play_Light": pic_light,
        "Play_Light_Ras": pic_light_glow,
        "Latst_Tool": pic_last_tool,
        "brush": pic_brush,
    }
)
for _n in range(1, 10):
    PICTURES["Screen1_Dust%d" % _n] = pic_dust(_n)
for _n, _c in HINTS.items():
    PICTURES["Hint_thumb_%d" % _n] = bubble(_c)

if __name__ == "__main__":
    svgkit.run(PICTURES)
