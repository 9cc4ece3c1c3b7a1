#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Generator of treatment room 1's tools (svgkit protocol: --list | OUT_DIR [STEM...]).

Each tool is drawn once, in the coordinates of its held picture, so that its working point lies
where the room's rule puts the tool's probe: probe = finger + offset, and the finger holds the
picture at its anchor. For a picture W x H with anchor (ax, ay) (fractions, y up) and probe
offset (dx, dy), the working point is at (ax * W + dx, ay * H + dy) from the picture's lower left
corner. The table TOOLS below holds these numbers; `python3 gen_room1.py --check` prints every
tool's working point and fails if one falls outside its picture (docs/art.md, room 1 tools). The
shower and the spray work at a distance: their jets (particle files) fly from the nozzle to the
working point.

The tray thumbs are the same drawings, smaller and upright, with a white sticker edge that makes
the whole tool easy to tap (the thumbs are picked by their painted pixels). The shower and the
vacuum lie on the tray as they are held (one picture each): their hoses run off the screen's
edges. The vacuum's flow frames ("LastFlow_Animation1..3.png") are drawn here because their
bubbles must run inside the vacuum's clear tube, where the room places the frames.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools"))

import svgkit  # noqa: E402
from svgkit import INK, Drawing, base, light, num, shade  # noqa: E402
from svgkit import capsule, halo_filter  # noqa: E402

# name: picture size, held anchor (fractions, y up), probe offset from the finger (y up), and
# where the tool's particle system sits (y up, None: none). The working point must be drawn at
# anchor * size + offset.
TOOLS = {
    "Scree1_Thumb_Tool1": dict(size=(720, 320), anchor=(0.18, 0.85), offset=(60, 250), emitter=(155, 310)),
    "Scree1_Tool2": dict(size=(90, 250), anchor=(0.5, 0.4), offset=(-8, 140), emitter=None),
    "Scree1_Tool3_1": dict(size=(110, 260), anchor=(0.5, 0.3), offset=(-15, 175), emitter=None),
    "Scree1_Tool4": dict(size=(200, 260), anchor=(0.25, 0.75), offset=(-35, 260), emitter=(100, 250)),
    "Scree1_Tool5_1": dict(size=(230, 200), anchor=(0.6, 0.2), offset=(-110, 110), emitter=None),
    "Scree1_Thumb_Tool6": dict(size=(600, 2000), anchor=(0.2, 0.88), offset=(-100, 180), emitter=None),
}

# The vacuum's flow frames sit centred at this point of the vacuum's picture (y up) in rooms 1
# to 5, and at FLOW_POS_LOW in room 6: the same frames, so the tube runs straight up through the
# bubbles at both places.
FLOW_POS = (3.56, 1800.0)
FLOW_POS_LOW = (3.56, 1228.53)
FLOW_SIZE = (240, 280)
# The vacuum's clear tube: straight at x TUBE_X from TUBE_FOOT up to TUBE_TOP (y up), then bent
# over to the mouthpiece; its grip (SVG y) lies under the finger, the anchor (120, 1760).
TUBE_X = 100
TUBE_TOP, TUBE_FOOT = 1905, 1080
GRIP = (215, 360)
# The bubbles: a column down the tube from 105 to 5 above the frame's centre (y up).
BUBBLES_TOP, BUBBLES_FOOT = 105, 5


def work_point(name):
    """The tool's working point in its picture, y up."""
    t = TOOLS[name]
    (w, h), (ax, ay), (dx, dy) = t["size"], t["anchor"], t["offset"]
    return (ax * w + dx, ay * h + dy)


def svg_pt(name, p):
    """A y-up point of the picture in SVG coordinates (y down)."""
    return (p[0], TOOLS[name]["size"][1] - p[1])


METAL = base("grey")
METAL_SH = shade("grey")




# ================================================================ the tools (SVG coordinates)


def draw_shower(d, frame=0):
    """Water shower: a round shower head facing up at the top, a mint grip under it, and its
    hose coiling away to the lower left (off the tray's edge)."""
    hx, hy = 155, 12  # centre of the head's face: the nozzle, where the jet starts
    # hose first (behind the grip)
    hose = "M122,196 C110,250 60,250 40,300 C30,330 10,330 -20,330"
    d.stroke(hose, sw=30, color=INK)
    d.stroke(hose, sw=22, color=METAL)
    d.stroke(hose, sw=22, color=METAL_SH, extra=' stroke-dasharray="3 9"')
    d.stroke("M118,205 C106,246 66,244 48,286", sw=5, color="#FFFFFF", opacity=0.6)
    # grip, slanted a little like the head
    grip = capsule(146, 46, 124, 196, 19)
    d.shadow(grip, dx=3, dy=5, std=3)
    d.shape(grip, "mint", sw=5)
    for y in (120, 140, 160):
        x = 146 + (124 - 146) * (y - 46) / 150
        d.stroke(f"M{num(x - 13)},{y} L{num(x + 13)},{y + 2}", sw=3.5, color=shade("mint"))
    # neck and head: a cup widening to the face, tilted toward the jet
    with d.group(transform=f"rotate(9 {hx} {hy + 30})"):
        cup = svgkit.Shape(f"M{hx - 14},{hy + 44} C{hx - 20},{hy + 30} {hx - 38},{hy + 16} {hx - 38},{hy + 4} "
                           f"L{hx + 38},{hy + 4} C{hx + 38},{hy + 16} {hx + 20},{hy + 30} {hx + 14},{hy + 44} Z",
                           (hx - 38, hy + 4, 76, 40))
        d.shape(cup, "sky", sw=5)
        face = svgkit.ellipse(hx, hy + 2, 40, 10)
        d.shape(face, "grey", sw=5, highlight=False)
        for k in range(-2, 3):
            d.fill(svgkit.ellipse(hx + k * 13, hy + 2 + (1 if k % 2 else 0), 2.6, 1.6), INK)
        d.fill(svgkit.ellipse(hx - 20, hy + 18, 8, 4), "#FFFFFF", opacity=0.7)


def draw_pick(d, frame=0, ox=0, oy=0):
    """Knock-off tool: a purple handle with a steel shank ending in a little hook (the tip)."""
    tx, ty = 37 + ox, 10 + oy  # the hook's end: the working point
    shank = f"M{45 + ox},{128 + oy} L{45 + ox},{48 + oy} C{45 + ox},{28 + oy} {54 + ox},{18 + oy} {48 + ox},{10 + oy} C{44 + ox},{4 + oy} {38 + ox},{6 + oy} {tx},{ty}"
    d.stroke(shank, sw=13, color=INK)
    d.stroke(shank, sw=7, color=METAL)
    d.stroke(f"M{43 + ox},{120 + oy} L{43 + ox},{52 + oy}", sw=2.5, color="#FFFFFF", opacity=0.9)
    collar = svgkit.rrect(33 + ox, 118 + oy, 24, 20, 6)
    d.shape(collar, "grey", sw=4.5, highlight=False)
    handle = svgkit.rrect(27 + ox, 134 + oy, 36, 104, 18)
    d.shadow(handle, dx=3, dy=5, std=3)
    d.shape(handle, "purple", sw=5)
    for y in (160, 176, 192):
        d.stroke(f"M{33 + ox},{y + oy} H{57 + ox}", sw=3.5, color=shade("purple"))
    d.shape(svgkit.circle(45 + ox, 228 + oy, 6), light("purple"), sw=3, highlight=False)


def draw_polisher(d, frame=0):
    """Animated polisher: a blue handle, a steel neck and a pink rubber cup full of mint paste
    at the top left (the tip). Frame 2 turns the cup and shakes the tool by two units."""
    sx = -1.5 if frame else 1.0
    with d.group(transform=f"translate({num(sx)},{-1 if frame else 0})"):
        handle = capsule(58, 230, 57, 112, 20)
        d.shadow(handle, dx=3, dy=5, std=3)
        d.shape(handle, "blue", sw=5)
        d.shape(svgkit.rrect(47, 164, 22, 40, 10), "#FFFFFF", sw=4, highlight=False)
        d.fill(svgkit.circle(58, 184, 6), "green" if frame else light("green"))
        neck = "M57,114 L54,60 C53,44 48,36 44,30"
        d.stroke(neck, sw=22, color=INK)
        d.stroke(neck, sw=14, color=METAL)
        d.stroke("M53,100 L51,62", sw=3, color="#FFFFFF", opacity=0.9)
        # the cup faces up and a little left; its rim is the working point (40, 7)
        with d.group(transform="rotate(-14 40 22)"):
            cup = svgkit.Shape("M24,32 C22,22 22,12 24,6 L56,6 C58,12 58,22 56,32 Z", (22, 6, 36, 26))
            d.shape(cup, "pink", sw=4.5)
            ang = 35 if frame else 0
            with d.group(clip=d.clip(cup)):
                for k in range(-3, 4):
                    x = 40 + k * 9 + (4.5 if frame else 0)
                    d.stroke(f"M{num(x - 6)},32 L{num(x + 6)},6", sw=3, color=shade("pink"), opacity=0.8)
            paste = svgkit.ellipse(40, 7, 17, 6)
            d.shape(paste, "mint", sw=3.5, highlight=False)
            d.fill(svgkit.ellipse(34 + (6 if frame else 0), 5.5, 5, 2), "#FFFFFF", opacity=0.9)
            _ = ang
        # whirr marks
        if frame:
            d.stroke("M12,14 Q6,24 12,34", sw=3.5, color=base("sky"))
            d.stroke("M68,12 Q76,22 70,32", sw=3.5, color=base("sky"))
        else:
            d.stroke("M16,8 Q8,20 14,30", sw=3.5, color=base("sky"), opacity=0.7)
            d.stroke("M66,8 Q74,20 68,30", sw=3.5, color=base("sky"), opacity=0.7)


def draw_spray(d, frame=0):
    """Spray can: a pink can with a white label, a mint cap and a nozzle button on top whose
    opening points up and to the left, where the mist blows."""
    body = svgkit.rrect(42, 78, 100, 172, 26)
    d.shadow(body, dx=4, dy=6, std=4)
    d.shape(body, "pink", sw=6)
    label = svgkit.rrect(54, 130, 76, 74, 14)
    d.shape(label, "#FFFFFF", sw=4, shade_color=base("wall"), highlight=False)
    # a little tooth with a sparkle on the label (no text)
    d.shape(svgkit.tooth(92, 168, 36, 40), "tooth", sw=3.5, highlight=False)
    d.fill(svgkit.sparkle(114, 142, 9), "yellow")
    d.outline(svgkit.sparkle(114, 142, 9), sw=2)
    shoulder = svgkit.Shape("M52,82 C52,62 66,54 92,54 C118,54 132,62 132,82 Z", (52, 54, 80, 28))
    d.shape(shoulder, "mint", sw=5)
    stem = svgkit.rrect(86, 30, 20, 30, 6)
    d.shape(stem, "grey", sw=4.5, highlight=False)
    button = svgkit.Shape("M80,36 L80,22 C80,14 88,8 96,8 L108,8 C114,8 116,14 116,20 L116,36 Z", (80, 8, 36, 28))
    d.shape(button, "mint", sw=4.5)
    # the opening, on the button's upper left
    d.fill(svgkit.ellipse(97, 11, 5, 3.5), INK)
    d.stroke("M60,96 Q60,180 62,236", sw=6, color="#FFFFFF", opacity=0.5)


def draw_drill(d, frame=0):
    """Animated drill: a yellow body from the lower right up to a steel head whose striped bur
    points up and to the left (its end is the working point). Frame 2 turns the bur and shakes."""
    shake = (-1.5, 1) if frame else (0, 0)
    with d.group(transform=f"translate({shake[0]},{shake[1]})"):
        body = capsule(184, 168, 96, 104, 20)
        d.shadow(body, dx=4, dy=6, std=3)
        # a grey connector ring at the back end
        d.shape(capsule(188, 171, 196, 177, 14), "grey", sw=4.5, highlight=False)
        d.shape(body, "yellow", sw=5)
        for k in range(3):
            t = 0.45 + k * 0.11
            x, y = 184 + (96 - 184) * t, 168 + (104 - 168) * t
            d.stroke(f"M{num(x - 10)},{num(y + 13)} L{num(x + 10)},{num(y - 13)}", sw=3.5, color=shade("yellow"))
        neck = capsule(98, 106, 62, 78, 12)
        d.shape(neck, "grey", sw=4.5)
        head = svgkit.circle(58, 74, 17)
        d.shape(head, "grey", sw=5)
        d.fill(svgkit.circle(53, 69, 5), "#FFFFFF", opacity=0.8)
        # the bur from the head to the working point (28, 50)
        bur = capsule(50, 67, 30, 52, 5)
        d.shape(bur, "#FFFFFF", sw=3.5, shade_color=METAL, highlight=False)
        with d.group(clip=d.clip(bur)):
            for k in range(5):
                f = (k + (0.5 if frame else 0)) / 5
                x, y = 50 + (30 - 50) * f, 67 + (52 - 67) * f
                d.stroke(f"M{num(x - 4)},{num(y + 6)} L{num(x + 5)},{num(y - 5)}", sw=2.5, color=METAL_SH)
        # whirr marks round the bur
        op = 1.0 if frame else 0.6
        d.stroke("M14,40 Q12,54 22,64", sw=3.5, color=base("sky"), opacity=op)
        d.stroke("M36,30 Q48,32 54,44" if frame else "M30,34 Q44,34 50,44", sw=3.5, color=base("sky"), opacity=op)


def draw_vacuum(d, frame=0):
    """Vacuum: a long clear suction tube standing straight at x = TUBE_X, its top bent over to
    the left into a grey mouthpiece (the working point), a mint grip round it under the finger,
    and a ribbed hose from its foot down off the screen. The flow frames' bubbles run down the
    straight part wherever the room places them along it (FLOW_POS, FLOW_POS_LOW)."""
    W, H = TOOLS["Scree1_Thumb_Tool6"]["size"]
    tip = svg_pt("Scree1_Thumb_Tool6", work_point("Scree1_Thumb_Tool6"))
    x = TUBE_X
    top, foot = H - TUBE_TOP, H - TUBE_FOOT  # SVG y of the straight part's ends
    # hose: ribbed, from a collar at the tube's foot down to the bottom of the picture
    hose = f"M{x},{foot + 20} C{x},{foot + 180} {x + 40},{foot + 380} {x + 50},{foot + 580} C{x + 58},{foot + 780} {x + 50},{foot + 980} {x + 52},{H + 40}"
    d.stroke(hose, sw=46, color=INK)
    d.stroke(hose, sw=36, color=METAL)
    d.stroke(hose, sw=36, color=METAL_SH, extra=' stroke-dasharray="5 11"')
    d.stroke(f"M{x - 10},{foot + 30} C{x - 10},{foot + 180} {x + 28},{foot + 380} {x + 38},{foot + 580} C{x + 46},{foot + 780} {x + 38},{foot + 980} {x + 40},{H + 40}",
             sw=6, color="#FFFFFF", opacity=0.5)
    # the clear tube, straight up from its foot, then bent over to the mouthpiece
    tube = f"M{x},{foot} L{x},{top} C{x},{top - 26} {num(tip[0] + 44)},{num(tip[1] + 6)} {num(tip[0] + 8)},{num(tip[1] + 4)}"
    d.stroke(tube, sw=36, color=INK)
    d.stroke(tube, sw=26, color=light("sky"))
    d.stroke(f"M{x - 7},{foot - 10} L{x - 7},{top}", sw=4, color="#FFFFFF", opacity=0.8)
    collar = svgkit.rrect(x - 22, foot - 6, 44, 30, 10)
    d.shape(collar, "grey", sw=5, highlight=False)
    # grip round the tube, under the finger
    grip = capsule(x, GRIP[0], x, GRIP[1], 24)
    d.shadow(grip, dx=4, dy=6, std=4)
    d.shape(grip, "mint", sw=6)
    for k in range(3):
        y = GRIP[0] + 40 + k * 28
        d.stroke(f"M{x - 15},{y + 6} L{x + 15},{y - 6}", sw=3.5, color=shade("mint"))
    # mouthpiece: a grey funnel opening up and to the left at the working point
    with d.group(transform=f"rotate(-30 {num(tip[0])} {num(tip[1])})"):
        mouth = svgkit.Shape(f"M{num(tip[0] - 22)},{num(tip[1] - 4)} L{num(tip[0] + 22)},{num(tip[1] - 4)} "
                             f"L{num(tip[0] + 15)},{num(tip[1] + 26)} L{num(tip[0] - 15)},{num(tip[1] + 26)} Z",
                             (tip[0] - 22, tip[1] - 4, 44, 30))
        d.shape(mouth, "grey", sw=5)
        d.shape(svgkit.ellipse(tip[0], tip[1] - 4, 22, 7), INK, sw=0, highlight=False, outline=False, shift=0)
        d.fill(svgkit.ellipse(tip[0], tip[1] - 3, 17, 4.5), base("mouth"))
    _ = (W, frame)


DRAW = {
    "Scree1_Thumb_Tool1": draw_shower,
    "Scree1_Tool2": draw_pick,
    "Scree1_Tool3_1": draw_polisher,
    "Scree1_Tool4": draw_spray,
    "Scree1_Tool5_1": draw_drill,
    "Scree1_Thumb_Tool6": draw_vacuum,
}


def pic_held(name, frame=0):
    def f():
        w, h = TOOLS[name]["size"]
        d = Drawing(w, h)
        DRAW[name](d, frame)
        return d

    return f


# Thumbs 2 to 5: the held drawing, upright, scaled into a 104 x 196 canvas with a sticker edge,
# standing in a round cream holder (a big, easy target; the done mark sits on its front).
THUMB_W, THUMB_H = 104, 196
THUMBS = {
    # thumb: (held picture, scale, rotation about the drawing's centre in degrees, height of
    # the drawing's centre in the canvas, SVG y)
    "Scree1_Thumb_Tool2": ("Scree1_Tool2", 0.66, 0, 97),
    "Scree1_Thumb_Tool3": ("Scree1_Tool3_1", 0.64, 0, 97),
    "Scree1_Thumb_Tool4": ("Scree1_Tool4", 0.58, 0, 84),
    "Scree1_Thumb_Tool5": ("Scree1_Tool5_1", 0.72, 40, 86),
}


def pic_thumb(thumb):
    def f():
        held, k, rot, cy = THUMBS[thumb]
        return svgkit.holder_thumb(lambda d: DRAW[held](d, 0), TOOLS[held]["size"], k, rot, cy, THUMB_W, THUMB_H)

    return f


def pic_flow(k):
    """Water and air bubbles sucked down the vacuum's clear tube: a column of them at x TUBE_X,
    three frames a third of a step apart. The frames are placed centred at FLOW_POS (rooms 1 to
    5) or FLOW_POS_LOW (room 6) of the vacuum; both lie on the tube's straight part."""

    def f():
        fw, fh = FLOW_SIZE
        d = Drawing(fw, fh)
        cx = fw / 2 + (TUBE_X - FLOW_POS[0])
        top, foot = fh / 2 - BUBBLES_TOP, fh / 2 - BUBBLES_FOOT  # SVG y in the frame
        steps = 5
        step = (foot - top) / steps
        d.stroke(f"M{num(cx)},{num(top)} L{num(cx)},{num(foot)}", sw=8, color=base("sky"), opacity=0.4)
        for j in range(steps):
            y = top + (j + k / 3.0) * step
            x = cx + 3 * math.sin(j * 2.1 + k)
            r = 5 + (j % 3) * 1.5
            c = svgkit.circle(x, y, r)
            d.fill(c, "#FFFFFF", opacity=0.9)
            d.outline(c, sw=2.5, color=shade("sky"))
            d.fill(svgkit.circle(x - r * 0.35, y - r * 0.35, r * 0.3), "#FFFFFF")
        return d

    return f


PICTURES = {}
for _name in TOOLS:
    PICTURES[_name] = pic_held(_name)
PICTURES["Scree1_Tool3_2"] = pic_held("Scree1_Tool3_1", 1)
PICTURES["Scree1_Tool5_2"] = pic_held("Scree1_Tool5_1", 1)
for _t in THUMBS:
    PICTURES[_t] = pic_thumb(_t)
for _k in range(1, 4):
    PICTURES["LastFlow_Animation%d" % _k] = pic_flow(_k)


def check():
    """A tool's working point must lie on its picture; a spraying tool's nozzle must, and its jet
    (nozzle to working point) is printed for its particle file (the asset tests fly it)."""
    bad = 0
    for name, t in TOOLS.items():
        x, y = work_point(name)
        w, h = t["size"]
        p = t["emitter"] or (x, y)
        inside = 0 <= p[0] <= w and 0 <= p[1] <= h
        bad += not inside
        jet = ""
        if t["emitter"]:
            dx, dy = x - p[0], y - p[1]
            jet = "  jet from (%g, %g): %.0f units at %.1f degrees" % (p[0], p[1], math.hypot(dx, dy), math.degrees(math.atan2(dy, dx)))
        print("%-20s %4dx%-4d working point (%.1f, %.1f)%s%s" % (name, w, h, x, y, jet, "" if inside else "  OUTSIDE"))
    return bad == 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--check"]:
        sys.exit(0 if check() else 1)
    svgkit.run(PICTURES)
