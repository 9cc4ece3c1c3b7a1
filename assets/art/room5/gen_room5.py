#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Generator of treatment room 5's pictures (svgkit protocol: --list | OUT_DIR [STEM...]).

Room 5's own tools, their tray thumbs, its ten bits of dirt and the plucker's plate. As in room 1
each held tool is drawn in the coordinates of its picture so that its working point lies where
the room puts the tool's probe: anchor * size + probe offset, from the lower left, y up (TOOLS;
`python3 gen_room5.py --check` prints them). The syringe is four pictures the room stacks: the
glass body in front ("Scree5_Tool2"), and behind it, each the body's size and centred on it, the
inside of the barrel ("_part4"), the medicine ("_part3", anchored at its top, which the room
stretches from 0.34 to full height while moving it 50 up) and the plunger ("_part1", which the
room draws back 90): their numbers (SYRINGE) keep the medicine's lower edge on the plunger's
rubber all the way.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools"))

import svgkit  # noqa: E402
from svgkit import INK, Drawing, base, light, num, shade  # noqa: E402
from svgkit import capsule, halo_filter  # noqa: E402,F401

# name: picture size, held anchor (fractions, y up), probe offset from the finger (y up).
TOOLS = {
    "Scree5_Tool1": dict(size=(130, 250), anchor=(0.5, 0.3), offset=(0, 0)),  # ice stick
    "Scree5_Tool2": dict(size=(110, 270), anchor=(0.5, 0.3), offset=(0, 165)),  # syringe
    "Scree5_Tool3_1": dict(size=(120, 240), anchor=(0.5, 0.1), offset=(0, 210)),  # plucker
}

# The syringe, y up in its 110 x 270 picture. The medicine's picture is DOSE_H high, its upper
# DOSE_NARROW only a thread (it slides into the collar and needle), and the room puts its top at
# height - 50 squeezed to 0.34, then moves it to the top at full height over the same time the
# plunger goes down 90. Its lower edge: 270 - 50 - 0.34 * 212 = 147.9 at rest, 270 - 212 = 58 at
# the end, 89.9 lower: the plunger's rubber (top at RUBBER_TOP, 90 lower at the end) follows it.
SYRINGE = dict(
    w=110, h=270,
    barrel=(33, 77), window=(39, 71), barrel_bottom=46, barrel_top=198,
    flange=(34, 46), collar=(198, 224), hub=(224, 234), needle=(234, 264),
    rubber_top=148, rubber_h=12, rest=(8, 20),
)
DOSE_H = 212
DOSE_NARROW = 50
PLUNGER_TRAVEL = 90

METAL = base("grey")
MEDICINE = ("#FF7EB3", "#E0508A")




def S(d):
    return svgkit.Shape(d)


def blob(cx, cy, rx, ry, seed, n=10, amp=0.12, bumps=3):
    """A soft lumpy oval's points (no spikes)."""
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        f = 1 + amp * math.sin(bumps * a + seed) + amp * 0.5 * math.sin(5 * a + 2 * seed)
        pts.append((cx + rx * math.cos(a) * f, cy + ry * math.sin(a) * f))
    return pts


# ================================================================ the syringe (y up -> SVG)


def sy(y):
    return SYRINGE["h"] - y


def draw_syringe_body(d):
    """The glass body: barrel outline round a clear window, scale marks, the finger grips, the
    metal collar, the hub and the needle. Drawn over the parts behind it."""
    s = SYRINGE
    cx = s["w"] / 2
    bl, br = s["barrel"]
    # the barrel's glass edges (the window between them is left open)
    glass = svgkit.rrect(bl, sy(s["barrel_top"] + 4), br - bl, s["barrel_top"] + 4 - s["barrel_bottom"], 8)
    d.outline(glass, sw=5)
    wl, wr = s["window"]
    for x0, x1 in ((bl, wl), (wr, br)):
        wall = svgkit.rrect(x0 + 1.5, sy(s["barrel_top"]), x1 - x0 - 2, s["barrel_top"] - s["barrel_bottom"], 1)
        d.fill(wall, light("sky"), opacity=0.95)
    # scale marks and a glint on the glass
    for k in range(7):
        y = s["barrel_bottom"] + 22 + k * 20
        d.stroke(f"M{wr - 2},{num(sy(y))} H{wr - (12 if k % 2 == 0 else 7)}", sw=2.5, color=INK, opacity=0.75)
    d.stroke(f"M{wl + 5},{num(sy(s['barrel_top'] - 14))} V{num(sy(s['barrel_bottom'] + 40))}", sw=4, color="#FFFFFF", opacity=0.8)
    # finger grips
    f0, f1 = s["flange"]
    grips = svgkit.rrect(8, sy(f1), s["w"] - 16, f1 - f0, 6)
    d.shadow(grips, dx=2, dy=3, std=2)
    d.shape(grips, "sky", sw=4.5)
    # collar over the barrel's top: wide at the glass, rounding in to the hub
    c0, c1 = s["collar"]
    collar = S(f"M{bl - 2},{num(sy(c0))} L{bl - 2},{num(sy(c0 + 10))} C{bl - 2},{num(sy(c1))} {cx - 12},{num(sy(c1))} {cx - 8},{num(sy(c1))} "
               f"L{cx + 8},{num(sy(c1))} C{cx + 12},{num(sy(c1))} {br + 2},{num(sy(c1))} {br + 2},{num(sy(c0 + 10))} L{br + 2},{num(sy(c0))} Z")
    d.shape(collar, "sky", sw=4.5)
    h0, h1 = s["hub"]
    hub = svgkit.rrect(cx - 8, sy(h1), 16, h1 - h0 + 2, 3)
    d.shape(hub, "grey", sw=4, highlight=False)
    n0, n1 = s["needle"]
    needle = S(f"M{cx - 3},{num(sy(n0))} L{cx - 3},{num(sy(n1 - 8))} L{cx},{num(sy(n1))} L{cx + 3},{num(sy(n1 - 8))} L{cx + 3},{num(sy(n0))} Z")
    d.outline(needle, sw=5)
    d.fill(needle, METAL)
    d.stroke(f"M{cx - 1},{num(sy(n0 + 2))} V{num(sy(n1 - 10))}", sw=1.5, color="#FFFFFF")


def draw_syringe_inside(d):
    """Behind the window: the barrel's pale inside with a soft shine."""
    s = SYRINGE
    wl, wr = s["window"]
    inside = svgkit.rrect(wl - 2, sy(s["barrel_top"] + 2), wr - wl + 4, s["barrel_top"] - s["barrel_bottom"] + 4, 4)
    d.fill(inside, d.linear([(0, "#FFFFFF", 1), (0.6, light("sky"), 1), (1, base("sky"), 1)], 0, 0, 1, 0))


def draw_syringe_dose(d, ox=0.0, oy=0.0, scale_y=1.0):
    """The medicine, DOSE_H high with its top at (ox, oy) (SVG), squeezed by scale_y: a thread
    at the top, then the barrel's width of pink liquid with a light streak and a bubble."""
    s = SYRINGE
    wl, wr = s["window"]
    half = (wr - wl) / 2 + 1
    top_gap = 8
    y_wide = oy + DOSE_NARROW * scale_y
    y_end = oy + DOSE_H * scale_y
    d.fill(svgkit.rrect(ox - 1.5, oy + top_gap * scale_y, 3, (DOSE_NARROW - top_gap) * scale_y + 2, 1), MEDICINE[0])
    liquid = svgkit.rrect(ox - half, y_wide, 2 * half, y_end - y_wide, 2)
    d.fill(liquid, MEDICINE[0])
    d.fill(svgkit.rrect(ox + half - 8, y_wide, 8, y_end - y_wide, 2), MEDICINE[1])
    d.fill(svgkit.rrect(ox - half + 4, y_wide + 6 * scale_y, 5, max(1.0, y_end - y_wide - 12 * scale_y), 2.5), "#FFFFFF", opacity=0.55)
    d.stroke(f"M{num(ox - half)},{num(y_wide + 1)} H{num(ox + half)}", sw=2, color=light("pink"))


def draw_syringe_plunger(d, dy=0.0):
    """Rubber stopper, rod and thumb rest; dy moves it down (SVG)."""
    s = SYRINGE
    cx = s["w"] / 2
    wl, wr = s["window"]
    r0 = s["rubber_top"]
    t0, t1 = s["rest"]
    rod = svgkit.rrect(cx - 5, sy(r0 - s["rubber_h"]) + dy, 10, r0 - s["rubber_h"] - t1 + 2, 2)
    d.shape(rod, "#FFFFFF", sw=3.5, shade_color=base("grey"), highlight=False)
    rubber = svgkit.rrect(wl - 1, sy(r0) + dy, wr - wl + 2, s["rubber_h"], 4)
    d.shape(rubber, "#6E7A8F", sw=3, shade_color="#4E586B", highlight=False)
    d.stroke(f"M{wl + 3},{num(sy(r0 - 4) + dy)} H{wr - 3}", sw=1.5, color="#9AA8BC")
    rest = svgkit.rrect(cx - 24, sy(t1) + dy, 48, t1 - t0, 6)
    d.shape(rest, "sky", sw=4)


def pic_syringe_body():
    d = Drawing(SYRINGE["w"], SYRINGE["h"])
    draw_syringe_body(d)
    return d


def pic_syringe_inside():
    d = Drawing(SYRINGE["w"], SYRINGE["h"])
    draw_syringe_inside(d)
    return d


def pic_syringe_dose():
    s = SYRINGE
    wl, wr = s["window"]
    w = int(wr - wl + 4)
    d = Drawing(w, DOSE_H)
    draw_syringe_dose(d, w / 2, 0.0, 1.0)
    return d


def pic_syringe_plunger():
    d = Drawing(SYRINGE["w"], SYRINGE["h"])
    draw_syringe_plunger(d)
    return d


def draw_syringe_whole(d):
    """The four parts together at rest, as the room shows them before the injection (thumb)."""
    s = SYRINGE
    draw_syringe_inside(d)
    draw_syringe_dose(d, s["w"] / 2, sy(s["h"] - 50), 0.34)
    draw_syringe_plunger(d)
    draw_syringe_body(d)


# ================================================================ the ice stick and plucker


def draw_ice(d, frame=0):
    """Ice stick: a frosty ice cube at the working point (the finger holds the tool there) on a
    mint stick that rises to the upper right, with cold sparkles round the cube."""
    name = "Scree5_Tool1"
    w, h = TOOLS[name]["size"]
    wx, wy = work_point(name)
    cx, cy = wx, h - wy
    stick = capsule(cx + 8, cy - 30, cx + 38, 18, 12)
    d.shadow(stick, dx=3, dy=5, std=3)
    d.shape(stick, "mint", sw=5)
    for k in range(3):
        f = 0.45 + k * 0.14
        x, y = cx + 8 + 30 * f, cy - 30 + (18 - cy + 30) * f
        d.stroke(f"M{num(x - 9)},{num(y + 2)} L{num(x + 9)},{num(y - 2)}", sw=3, color=shade("mint"))
    d.shape(svgkit.circle(cx + 38, 20, 6), light("mint"), sw=3, highlight=False)
    cube = svgkit.rounded_polygon([(cx - 34, cy - 30), (cx + 30, cy - 36), (cx + 36, cy + 28), (cx - 30, cy + 34)], 14)
    d.shadow(cube, dx=3, dy=5, std=3)
    d.shape(cube, light("sky"), sw=5, shade_color=base("sky"))
    d.fill(svgkit.rounded_polygon([(cx - 24, cy - 22), (cx - 4, cy - 25), (cx - 8, cy - 12), (cx - 22, cy - 10)], 5), "#FFFFFF", opacity=0.85)
    # a snowflake in the cube
    for a in range(0, 180, 60):
        r = math.radians(a)
        dx, dy = 15 * math.cos(r), 15 * math.sin(r)
        d.stroke(f"M{num(cx + 4 - dx)},{num(cy + 6 - dy)} L{num(cx + 4 + dx)},{num(cy + 6 + dy)}", sw=3, color="#FFFFFF")
    d.fill(svgkit.circle(cx + 4, cy + 6, 3.5), "#FFFFFF")
    for x, y, r in ((cx - 48, cy - 40, 8), (cx + 48, cy + 10, 7), (cx - 44, cy + 40, 6)):
        d.fill(svgkit.sparkle(x, y, r), "#FFFFFF")
        d.outline(svgkit.sparkle(x, y, r), sw=2, color=base("sky"))
    _ = (w, frame)


def draw_plucker(d, frame=0):
    """Plucker: two steel arms from a pink hinge at the bottom to rounded tips at the top; open
    (frame 0) the tips stand either side of the working point, closed (frame 1) they meet where
    the room hangs the bit it holds, to the right of it."""
    name = "Scree5_Tool3_1"
    w, h = TOOLS[name]["size"]
    wx, wy = work_point(name)
    tip_y = h - wy
    hinge = (w / 2, h - 14)
    if frame:
        tips = [(wx + 8, tip_y + 2), (wx + 16, tip_y + 2)]
    else:
        tips = [(wx - 14, tip_y - 2), (wx + 22, tip_y + 4)]
    for (tx, ty), side in zip(tips, (-1, 1)):
        bend = (hinge[0] + side * 12, hinge[1] - 90)
        arm = f"M{num(hinge[0] + side * 4)},{num(hinge[1])} Q{num(bend[0])},{num(bend[1])} {num(tx)},{num(ty)}"
        d.stroke(arm, sw=15, color=INK)
        d.stroke(arm, sw=9, color=METAL)
        d.stroke(arm, sw=2.5, color="#FFFFFF", opacity=0.8)
        d.fill(svgkit.circle(tx, ty, 6.5), INK)
        d.fill(svgkit.circle(tx, ty, 3.5), METAL)
        grip = capsule(hinge[0] + side * 8, hinge[1] - 70, hinge[0] + side * 10, hinge[1] - 118, 7)
        d.shape(grip, "mint", sw=3.5, highlight=False)
    pin = svgkit.rrect(hinge[0] - 14, hinge[1] - 16, 28, 26, 10)
    d.shadow(pin, dx=2, dy=4, std=2)
    d.shape(pin, "pink", sw=4.5)
    d.fill(svgkit.circle(hinge[0], hinge[1] - 3, 4), light("pink"))
    _ = w


def work_point(name):
    """The tool's working point in its picture, y up."""
    t = TOOLS[name]
    (w, h), (ax, ay), (dx, dy) = t["size"], t["anchor"], t["offset"]
    return (ax * w + dx, ay * h + dy)


def pic_held(draw, name, frame=0):
    def f():
        w, h = TOOLS[name]["size"]
        d = Drawing(w, h)
        draw(d, frame)
        return d

    return f


# ================================================================ thumbs

# Shown at 0.85 on the tray: 112 wide is 95 on screen.
THUMB_W, THUMB_H = 112, 210
THUMBS = {
    # thumb: (draw function, picture size, scale, rotation, height of the drawing's centre)
    "Scree5_Thumb_Tool1": (draw_ice, TOOLS["Scree5_Tool1"]["size"], 0.62, 0, 92),
    "Scree5_Thumb_Tool2": (lambda d, f=0: draw_syringe_whole(d), (SYRINGE["w"], SYRINGE["h"]), 0.58, 0, 92),
    "Scree5_Thumb_Tool3": (draw_plucker, TOOLS["Scree5_Tool3_1"]["size"], 0.62, 0, 92),
}


def pic_thumb(thumb):
    def f():
        draw, (w, h), k, rot, cy = THUMBS[thumb]
        d = Drawing(THUMB_W, THUMB_H)
        cx = THUMB_W / 2
        d.fill(svgkit.ellipse(cx + 5, THUMB_H - 10, 42, 8), INK, opacity=0.2)
        tr = f"translate({num(cx)},{num(cy)}) rotate({rot}) scale({k}) translate({num(-w / 2)},{num(-h / 2)})"
        halo = halo_filter(d, 6 / k)
        back = svgkit.ellipse(cx, THUMB_H - 60, 38, 10)
        d.shape(back, shade("cream"), sw=4.5, highlight=False)
        with d.group(transform=tr):
            with d.group(filt=halo):
                draw(d, 0)
            draw(d, 0)
        front = S(
            f"M{num(cx - 38)},{THUMB_H - 60} C{num(cx - 32)},{THUMB_H - 36} {num(cx - 32)},{THUMB_H - 16} {num(cx - 24)},{THUMB_H - 12} "
            f"L{num(cx + 24)},{THUMB_H - 12} C{num(cx + 32)},{THUMB_H - 16} {num(cx + 32)},{THUMB_H - 36} {num(cx + 38)},{THUMB_H - 60} "
            f"C{num(cx + 20)},{THUMB_H - 48} {num(cx - 20)},{THUMB_H - 48} {num(cx - 38)},{THUMB_H - 60} Z")
        d.shape(front, "cream", sw=4.5)
        d.stroke(f"M{num(cx - 28)},{THUMB_H - 42} Q{num(cx - 26)},{THUMB_H - 28} {num(cx - 20)},{THUMB_H - 22}", sw=4, color="#FFFFFF", opacity=0.9)
        return d

    return f


# ================================================================ dirt and the plate

YELLOW = ("#F2C14E", "#D39A2A")
SORE = ("#F2545B", "#C73840")
SWELL = ("#FF8A8F", "#E05A66")


def dust_sore(w, h, rx, ry, seed, dots=True):
    """A sore red spot with a paler rim: under the gel."""
    def f():
        d = Drawing(w, h)
        cx, cy = w / 2, h / 2
        rim = S(svgkit.smooth(blob(cx, cy, rx, ry, seed)))
        d.shape(rim, SWELL[0], sw=3, shade_color=SWELL[1], highlight=False)
        core = S(svgkit.smooth(blob(cx + 1, cy + 1, rx * 0.55, ry * 0.55, seed + 1, amp=0.08)))
        d.shape(core, SORE[0], sw=2.5, shade_color=SORE[1], highlight=False)
        if dots:
            for fx, fy in ((-0.7, -0.5), (0.72, 0.45), (0.5, -0.72)):
                d.fill(svgkit.circle(cx + fx * rx, cy + fy * ry, 2), SORE[1])
        d.fill(svgkit.ellipse(cx - rx * 0.3, cy - ry * 0.35, rx * 0.22, ry * 0.14), "#FFFFFF", opacity=0.6)
        return d

    return f


def dust_swelling(w, h, r, seed):
    """A round sore swelling with a shiny top and little ache marks: the syringe's target."""
    def f():
        d = Drawing(w, h)
        cx, cy = w / 2, h / 2 + 3
        bump = S(svgkit.smooth(blob(cx, cy, r, r * 0.86, seed, amp=0.06)))
        d.shadow(bump, dy=3, std=2)
        d.shape(bump, SWELL[0], sw=3.5, shade_color=SWELL[1])
        d.shape(svgkit.circle(cx + 2, cy + 2, r * 0.42), SORE[0], sw=2.5, shade_color=SORE[1], highlight=False)
        d.fill(svgkit.ellipse(cx - r * 0.35, cy - r * 0.4, r * 0.28, r * 0.16), "#FFFFFF", opacity=0.8)
        for a in (-60, -90, -120):
            ra = math.radians(a)
            x0, y0 = cx + (r + 3) * math.cos(ra), cy + (r + 3) * 0.86 * math.sin(ra)
            x1, y1 = cx + (r + 9) * math.cos(ra), cy + (r + 9) * 0.86 * math.sin(ra)
            d.stroke(f"M{num(x0)},{num(y0)} L{num(x1)},{num(y1)}", sw=3, color=SORE[0])
        return d

    return f


def dust_goo():
    """Piece 1: yellow sticky goo hanging from the front teeth's edges into the open mouth (its
    top reaches the biting edge 30 above the piece's centre)."""
    def f():
        d = Drawing(66, 84)
        shp = S(svgkit.smooth([(6, 8), (22, 4), (44, 6), (60, 10), (58, 28), (50, 40), (46, 62), (38, 76),
                               (30, 70), (26, 52), (18, 44), (10, 30)]))
        d.shape(shp, YELLOW[0], sw=3.5, shade_color=YELLOW[1])
        d.fill(svgkit.ellipse(22, 18, 9, 5), "#FFFFFF", opacity=0.6)
        for x, y, r in ((44, 22, 2.5), (30, 40, 2), (38, 58, 2)):
            d.fill(svgkit.circle(x, y, r), YELLOW[1])
        return d

    return f


def dust_hot():
    """Piece 6: a hot, red tooth patch with heat waves above it."""
    def f():
        d = Drawing(56, 62)
        patch = S(svgkit.smooth(blob(28, 38, 19, 17, 2.3, amp=0.07)))
        d.fill(patch, "#FF9933", opacity=0.45)
        d.shape(S(svgkit.smooth(blob(28, 39, 13, 12, 4.1, amp=0.06))), "red", sw=3)
        d.fill(svgkit.ellipse(24, 35, 4, 2.5), "#FFFFFF", opacity=0.7)
        for x in (16, 28, 40):
            d.stroke(f"M{x},20 q4,-4 0,-8 q-4,-4 0,-8", sw=3, color=base("orange"))
        return d

    return f


def dust_leaf():
    def f():
        d = Drawing(56, 50)
        leaf = S(svgkit.smooth([(8, 40), (14, 18), (32, 6), (50, 8), (46, 28), (30, 42)]))
        d.shadow(leaf, dy=3, std=2)
        d.shape(leaf, "green", sw=3.5)
        d.stroke("M10,40 Q26,26 46,10", sw=2.5, color=shade("green"))
        d.stroke("M24,30 L22,20 M32,23 L34,33", sw=2, color=shade("green"))
        return d

    return f


def dust_corn():
    def f():
        d = Drawing(44, 50)
        kernel = S(svgkit.smooth([(22, 4), (36, 12), (38, 32), (30, 46), (14, 46), (6, 32), (8, 12)]))
        d.shadow(kernel, dy=3, std=2)
        d.shape(kernel, "yellow", sw=3.5)
        d.fill(svgkit.ellipse(22, 41, 8, 4), "#FFF3B0")
        d.fill(svgkit.ellipse(16, 16, 4, 6), "#FFFFFF", opacity=0.7)
        return d

    return f


def dust_pea():
    def f():
        d = Drawing(44, 44)
        pea = svgkit.circle(22, 22, 15)
        d.shadow(pea, dy=3, std=2)
        d.shape(pea, "green", sw=3.5)
        d.stroke("M14,30 Q22,36 30,30", sw=2, color=shade("green"))
        return d

    return f


def dust_carrot():
    def f():
        d = Drawing(52, 46)
        bit = svgkit.rounded_polygon([(8, 14), (40, 6), (46, 30), (14, 40)], 8)
        d.shadow(bit, dy=3, std=2)
        d.shape(bit, "orange", sw=3.5)
        d.stroke("M18,16 L22,34 M30,12 L34,30", sw=2.5, color=shade("orange"))
        return d

    return f


DUST = {
    1: dust_goo(),
    2: dust_sore(40, 34, 15, 11, 1.2),  # small: gel spot B (0.45 of the plaster) covers it
    3: dust_sore(56, 40, 22, 14, 2.9),  # gel spot A (0.65) covers it
    4: dust_swelling(50, 50, 19, 0.7),
    5: dust_swelling(50, 50, 18, 3.3),
    6: dust_hot(),
    7: dust_leaf(),
    8: dust_corn(),
    9: dust_pea(),
    10: dust_carrot(),
}

PLATE_SIZE = (360, 150)
# where the room lays bits 7 to 10 on the plate (the plate's own space, y up)
PLATE_PLACES = [(128.57, 64.48), (188.57, 84.48), (213.57, 34.48), (258.57, 64.48)]


def pic_plate():
    """A white plate seen from a little above: sky rim, a dish wide enough for the four bits."""
    w, h = PLATE_SIZE
    d = Drawing(w, h)
    cx, cy = 193, h - 62
    outer = svgkit.ellipse(cx, cy, 160, 62)
    d.shadow(outer, dx=4, dy=8, std=5)
    d.shape(outer, "sky", sw=6, highlight=False)
    inner = svgkit.ellipse(cx, cy + 2, 136, 50)
    d.shape(inner, "#FFFFFF", sw=3.5, shade_color=shade("tooth"), highlight=False)
    d.fill(svgkit.ellipse(cx - 60, cy - 26, 34, 7), "#FFFFFF", opacity=0.8)
    for a in range(0, 360, 30):
        r = math.radians(a)
        d.fill(svgkit.circle(cx + 148 * math.cos(r), cy + 56 * math.sin(r), 3), "#FFFFFF", opacity=0.85)
    return d


PICTURES = {
    "Scree5_Tool1": pic_held(draw_ice, "Scree5_Tool1"),
    "Scree5_Tool2": pic_syringe_body,
    "Scree5_Tool2_part1": pic_syringe_plunger,
    "Scree5_Tool2_part3": pic_syringe_dose,
    "Scree5_Tool2_part4": pic_syringe_inside,
    "Scree5_Tool3_1": pic_held(draw_plucker, "Scree5_Tool3_1", 0),
    "Scree5_Tool3_2": pic_held(draw_plucker, "Scree5_Tool3_1", 1),
    "Player5_Plate": pic_plate,
}
for _t in THUMBS:
    PICTURES[_t] = pic_thumb(_t)
for _i, _f in DUST.items():
    PICTURES["Screen5_Dust%d" % _i] = _f


def check():
    """Each tool's working point must lie on its picture; the medicine must meet the rubber."""
    bad = 0
    for name, t in TOOLS.items():
        x, y = work_point(name)
        w, h = t["size"]
        inside = 0 <= x <= w and 0 <= y <= h
        bad += not inside
        print("%-16s %4dx%-4d working point (%.1f, %.1f)%s" % (name, w, h, x, y, "" if inside else "  OUTSIDE"))
    s = SYRINGE
    rest = s["h"] - 50 - 0.34 * DOSE_H
    end = s["h"] - DOSE_H
    print("medicine's lower edge %.1f -> %.1f, rubber %d -> %d" % (rest, end, s["rubber_top"], s["rubber_top"] - PLUNGER_TRAVEL))
    bad += abs(rest - s["rubber_top"]) > 1.5 or abs(end - (s["rubber_top"] - PLUNGER_TRAVEL)) > 1.5
    return bad == 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--check"]:
        sys.exit(0 if check() else 1)
    svgkit.run(PICTURES)
