#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Generator of treatment room 3's own pictures (svgkit protocol: --list | OUT_DIR [STEM...]).

The gel tube (tool 3, also used by room 5), the air dryer (tool 6), their tray thumbs, the nine
pieces of dirt, the gel spot the tube leaves, and the two pictures of the tilt step (a phone
being tilted and a pictogram of the tilt, also used by room 6).

Each held tool is drawn so that its working point lies where the room's probe is: for a picture
W x H held at anchor (ax, ay) (fractions, y up) with the probe at offset (dx, dy) from the
finger, the working point is (ax * W + dx, ay * H + dy) from the lower left corner, y up. The
tube is 275 high so that its nozzle is the working point in both rooms that hold it (room 3:
anchor (0.5, 0.3), probe (0, 155); room 5: anchor centre, probe (0, 100)).
`python3 gen_room3.py --check` prints the working points (docs/art.md, room 3).
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "room"))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools"))

import svgkit  # noqa: E402
from svgkit import INK, Drawing, base, light, num, shade  # noqa: E402

import room3kit as K  # noqa: E402

# name: picture size, held anchors and probe offsets of the rooms that hold it (y up), and the
# particle emitter (y up, None: none).
TOOLS = {
    "Scree3_Tool3": dict(size=(100, 275), holds=[((0.5, 0.3), (0, 155)), ((0.5, 0.5), (0, 100))], emitter=None),
    "Scree3_Tool6": dict(size=(600, 800), holds=[((0.28, 0.88), (-175, 103))], emitter=(25, 770)),
}


def work_point(name, hold=0):
    t = TOOLS[name]
    (w, h), ((ax, ay), (dx, dy)) = t["size"], t["holds"][hold]
    return (ax * w + dx, ay * h + dy)


def svg_pt(name, p):
    return (p[0], TOOLS[name]["size"][1] - p[1])


# ================================================================ tools (SVG coordinates)


def draw_tube(d, frame=0):
    """Gel tube: a white squeeze tube with a mint band and a tooth on it, standing on its crimped
    end; a mint cone nozzle on top whose end (50, 37.5) is the working point, a drop of gel on it."""
    tip = svg_pt("Scree3_Tool3", work_point("Scree3_Tool3"))
    tx, ty = tip
    body = svgkit.Shape(
        f"M18,112 C18,96 30,88 50,88 C70,88 82,96 82,112 L86,238 L14,238 Z", (14, 88, 72, 150))
    d.shadow(body, dx=3, dy=5, std=3)
    d.shape(body, "#FFFFFF", sw=5, shade_color=shade("tooth"))
    with d.group(clip=d.clip(body)):
        d.fill(svgkit.rrect(0, 186, 100, 22, 0), "mint")
        d.fill(svgkit.rrect(0, 204, 100, 5, 0), shade("mint"))
    d.outline(body, sw=5)
    d.shape(svgkit.tooth(50, 146, 34, 38), "tooth", sw=3.5, highlight=False)
    d.fill(svgkit.sparkle(66, 126, 7), "yellow")
    d.outline(svgkit.sparkle(66, 126, 7), sw=2)
    d.stroke("M26,114 L27,180", sw=5, color="#FFFFFF", opacity=0.8)
    crimp = svgkit.rrect(10, 234, 80, 26, 8)
    d.shape(crimp, "mint", sw=5, highlight=False)
    for x in (26, 40, 54, 68):
        d.stroke(f"M{x},{240} V{254}", sw=3, color=shade("mint"))
    # the cap ring and the nozzle
    ring = svgkit.rrect(32, 72, 36, 22, 8)
    d.shape(ring, "mint", sw=4.5)
    nozzle = svgkit.Shape(f"M36,74 L{tx - 7},{ty + 8} C{tx - 6},{ty + 2} {tx + 6},{ty + 2} {tx + 7},{ty + 8} L64,74 Z",
                          (36, ty + 2, 28, 72 - ty))
    d.shape(nozzle, "mint", sw=4.5)
    d.stroke(f"M42,70 L{tx - 3},{ty + 12}", sw=3, color="#FFFFFF", opacity=0.8)
    # a drop of gel on the nozzle's end
    drop = svgkit.Shape(f"M{tx},{ty - 20} C{tx + 9},{ty - 10} {tx + 10},{ty} {tx},{ty + 4} "
                        f"C{tx - 10},{ty} {tx - 9},{ty - 10} {tx},{ty - 20} Z", (tx - 10, ty - 20, 20, 24))
    d.shape(drop, K.GEL[0], sw=3.5, shade_color=K.GEL[1], highlight=False)
    d.fill(svgkit.ellipse(tx - 3, ty - 6, 2.5, 4), "#FFFFFF", opacity=0.9)
    _ = frame


# The dryer drawn level (nozzle on the left at DRYER_NOZZLE), in a DRYER_FLAT canvas: the thumb
# shows it so; in the hand it is turned about the nozzle so that the nozzle points at the
# working point, up and to the left.
DRYER_FLAT = (260, 220)
DRYER_NOZZLE = (25, 30)
DRYER_TURN = 22  # degrees, clockwise on screen


def draw_dryer(d, frame=0):
    """Air dryer in the hand: the level drawing turned about its nozzle, which sits on the
    particle emitter (25, 30 from the top left) and opens toward the working point, 49 units
    up and to the left, the way the smoke flies. The picture is big and mostly empty because
    the finger holds it at (0.28, 0.88) while the nozzle must be near the working point."""
    ex, ey = svg_pt("Scree3_Tool6", TOOLS["Scree3_Tool6"]["emitter"])
    nx, ny = DRYER_NOZZLE
    with d.group(transform=f"translate({num(ex - nx)},{num(ey - ny)}) rotate({DRYER_TURN} {nx} {ny})"):
        draw_dryer_flat(d, frame)


def draw_dryer_flat(d, frame=0):
    """Air dryer: a sky blower whose round nozzle opens to the left at DRYER_NOZZLE; its body
    runs to the right and a pink handle hangs down from it."""
    ex, ey = DRYER_NOZZLE
    # handle first (behind the body)
    handle = svgkit.Shape("M150,96 L196,96 C204,140 210,170 214,204 C215,212 208,216 200,216 "
                          "L178,216 C170,216 166,210 166,204 Z", (150, 96, 66, 120))
    d.shadow(handle, dx=4, dy=5, std=3)
    d.shape(handle, "pink", sw=5)
    for y in (150, 166, 182):
        d.stroke(f"M{172 + (y - 150) * 0.15},{y} H{202 + (y - 150) * 0.25}", sw=3.5, color=shade("pink"))
    d.shape(svgkit.rrect(150, 112, 20, 30, 8), "yellow", sw=4, highlight=False)  # the button
    # body: a rounded barrel from the back to the nozzle, turned toward the upper left
    body = svgkit.Shape("M70,40 C96,28 130,30 190,40 C236,48 252,70 246,96 C240,118 214,124 186,120 "
                        "C140,114 104,108 80,96 C58,84 52,52 70,40 Z", (52, 28, 200, 96))
    d.shadow(body, dx=4, dy=6, std=4)
    d.shape(body, "sky", sw=6)
    # air vents at the back
    for k in range(3):
        x = 206 + k * 12
        d.stroke(f"M{x},62 L{x - 2},100", sw=4, color=shade("sky"))
    d.fill(svgkit.circle(226, 84, 20), shade("sky"), opacity=0.35)
    # the nozzle: a grey cone from the body's front to the opening at the emitter
    cone = svgkit.Shape(f"M66,36 L{ex + 4},{ey - 18} C{ex - 10},{ey - 12} {ex - 18},{ey + 6} {ex - 12},{ey + 18} "
                        f"L82,96 C66,86 58,56 66,36 Z", (ex - 18, ey - 18, 100, 114))
    d.shape(cone, "grey", sw=5)
    d.fill(svgkit.ellipse(ex - 4, ey, 9, 17), INK, extra=f' transform="rotate(40 {ex - 4} {ey})"')
    d.fill(svgkit.ellipse(ex - 4, ey, 5, 11), base("mouth"), opacity=0.6, extra=f' transform="rotate(40 {ex - 4} {ey})"')
    d.stroke("M96,44 C130,38 170,40 200,48", sw=6, color="#FFFFFF", opacity=0.7)
    _ = (math, frame)


DRAW = {"Scree3_Tool3": draw_tube, "Scree3_Tool6": draw_dryer}


def pic_held(name):
    def f():
        w, h = TOOLS[name]["size"]
        d = Drawing(w, h)
        DRAW[name](d)
        return d

    return f


# Thumbs: the held drawing upright and smaller in the cream holder cup of room 1's thumbs,
# with a white sticker edge (thumbs are picked by their painted pixels).
THUMBS = {
    # thumb: (held picture, scale, rotation in degrees, SVG y of the drawing's centre)
    "Scree3_Thumb_Tool3": ("Scree3_Tool3", 0.6, 0, 88),
    "Scree3_Thumb_Tool6": ("Scree3_Tool6_flat", 0.4, 35, 92),
}


def pic_thumb(thumb):
    def f():
        held, k, rot, cy = THUMBS[thumb]
        if held == "Scree3_Tool6_flat":
            return K.thumb(draw_dryer_flat, DRYER_FLAT, k, rot, cy)
        return K.thumb(DRAW[held], TOOLS[held]["size"], k, rot, cy)

    return f


PICTURES = {}
for _name in TOOLS:
    PICTURES[_name] = pic_held(_name)
for _t in THUMBS:
    PICTURES[_t] = pic_thumb(_t)
PICTURES["Hint_Phone"] = K.pic_phone
PICTURES["Hint_text"] = K.pic_tilt_arrows
PICTURES["Hint_Keys1"] = K.pic_arrow_keys(False)
PICTURES["Hint_Keys2"] = K.pic_arrow_keys(True)
PICTURES["screen6_Tubegell"] = K.pic_gel_spot
for _i in range(1, 10):
    PICTURES["Screen3_Dust%d" % _i] = K.pic_dust(_i)


def check():
    """Every hold's working point (and a jet's emitter) must be sensible for its picture."""
    bad = 0
    for name, t in TOOLS.items():
        w, h = t["size"]
        for k in range(len(t["holds"])):
            x, y = work_point(name, k)
            p = t["emitter"] or (x, y)
            inside = 0 <= p[0] <= w and 0 <= p[1] <= h
            bad += not inside
            jet = ""
            if t["emitter"]:
                dx, dy = x - p[0], y - p[1]
                jet = "  jet from (%g, %g): %.0f units at %.1f degrees" % (p[0], p[1], math.hypot(dx, dy), math.degrees(math.atan2(dy, dx)))
            print("%-16s %4dx%-4d hold %d working point (%.1f, %.1f)%s%s" % (name, w, h, k + 1, x, y, jet, "" if inside else "  OUTSIDE"))
    return bad == 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--check"]:
        sys.exit(0 if check() else 1)
    svgkit.run(PICTURES)
