#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Generator of treatment room 2's tools and dirt (svgkit protocol: --list | OUT_DIR [STEM...]).

Tools (drawn with their working point where the room puts the probe, see toolkit.py):
- "Scree2_Tool1_1/2": the smoking spray, a purple can whose nozzle is the working point; the
  smoke ("Sprey_smok.plist") rides on the nozzle and billows up and to the left;
- "Scree2_Tool2": the knock-off tool, an orange handle with a steel shank and a little spade
  that flicks candy off the teeth (rooms 2 and 4);
- "Scree2_Tool3": the foam tool, a green body with a round brush head full of foam that works
  the tartar away in a cloud of bubbles (rooms 2 and 4);
and their tray thumbs "Scree2_Thumb_Tool1..3".

Dirt "Screen2_Dust1..9": 1 a sticky green film hanging in strands between the upper and lower
front teeth (it lies where the mouth is open, so it reaches both rows); 2 to 6 bits of candy;
7 to 9 yellow tartar. Each looks like its tool's hint bubble (5, 7 and 6).

`python3 gen_room2.py --check` prints every tool's working point and fails if one falls outside
its picture.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import toolkit as K  # noqa: E402
from toolkit import INK, METAL, METAL_SH, Drawing, base, capsule, num, shade, svgkit  # noqa: E402

# name: picture size, held anchor (fractions, y up), probe offset from the finger (y up), and
# where the tool's particle system rides (y up, None: none).
TOOLS = {
    "Scree2_Tool1_1": dict(size=(140, 243), anchor=(0.5, 0.3), offset=(30, 160), emitter=(100, 233)),
    "Scree2_Tool2": dict(size=(100, 270), anchor=(0.5, 0.3), offset=(0, 180), emitter=None),
    "Scree2_Tool3": dict(size=(110, 260), anchor=(0.5, 0.3), offset=(-15, 175), emitter=None),
}


def draw_spray(d, frame=0):
    """Smoking spray: a purple can with a white label (a leaf), a mint shoulder and a nozzle on
    top whose opening is the working point (100, 10). Frame 2 presses the nozzle and puffs."""
    body = svgkit.rrect(22, 84, 92, 152, 24)
    d.shadow(body, dx=4, dy=6, std=4)
    d.shape(body, "purple", sw=6)
    label = svgkit.rrect(34, 128, 68, 70, 14)
    d.shape(label, "#FFFFFF", sw=4, shade_color=base("wall"), highlight=False)
    leaf = svgkit.Shape("M52,180 C52,152 70,140 86,142 C88,164 76,182 52,180 Z", (52, 140, 36, 42))
    d.shape(leaf, "green", sw=3.5, highlight=False)
    d.stroke("M56,176 Q68,160 82,148", sw=2.5, color=shade("green"))
    shoulder = svgkit.Shape("M32,88 C32,66 46,58 68,58 C90,58 104,66 104,88 Z", (32, 58, 72, 30))
    d.shape(shoulder, "mint", sw=5)
    press = 3 if frame else 0
    # a bent stem carries the nozzle over to the right, above the can's shoulder
    stem = f"M68,62 L68,{44 + press} C68,{34 + press} 78,{30 + press} 88,{30 + press}"
    d.stroke(stem, sw=16, color=INK)
    d.stroke(stem, sw=9, color=METAL)
    head = svgkit.rrect(84, 14 + press, 32, 26, 9)
    d.shape(head, "mint", sw=4.5)
    d.fill(svgkit.ellipse(100, 12 + press, 7, 4.5), INK)
    d.fill(svgkit.ellipse(98, 11 + press, 2.5, 1.5), "#FFFFFF", opacity=0.7)
    d.stroke("M38,100 Q38,170 40,222", sw=6, color="#FFFFFF", opacity=0.5)
    if frame:
        for path in ("M86,8 Q80,2 74,4", "M118,10 Q126,4 132,8", "M100,2 L100,-4"):
            d.stroke(path, sw=3.5, color=base("sky"))


def draw_spade(d, frame=0):
    """Knock-off tool: an orange handle, a steel shank and a small flat spade at the top whose
    edge is the working point (50, 9)."""
    shank = "M50,150 L50,60 C50,48 46,42 50,34"
    d.stroke(shank, sw=14, color=INK)
    d.stroke(shank, sw=8, color=METAL)
    d.stroke("M48,142 L48,64", sw=2.5, color="#FFFFFF", opacity=0.9)
    with d.group(transform="rotate(-8 50 22)"):
        spade = svgkit.Shape("M34,36 L34,14 C34,6 42,4 50,4 C58,4 66,6 66,14 L66,36 C60,42 40,42 34,36 Z", (34, 4, 32, 38))
        d.shape(spade, "grey", sw=4.5)
        d.stroke("M38,9 Q50,5 62,9", sw=3, color="#FFFFFF", opacity=0.9)
    collar = svgkit.rrect(36, 140, 28, 22, 7)
    d.shape(collar, "grey", sw=4.5, highlight=False)
    handle = svgkit.rrect(30, 156, 40, 108, 20)
    d.shadow(handle, dx=3, dy=5, std=3)
    d.shape(handle, "orange", sw=5)
    for y in (184, 200, 216):
        d.stroke(f"M36,{y} H64", sw=3.5, color=shade("orange"))
    d.shape(svgkit.circle(50, 248, 6), "yellow", sw=3, highlight=False)


def draw_foamer(d, frame=0):
    """Foam tool: a green body, a steel neck bending up and to the left, and a round brush head
    crowned with foam bubbles at the working point (40, 7)."""
    body = capsule(58, 236, 58, 126, 21)
    d.shadow(body, dx=3, dy=5, std=3)
    d.shape(body, "green", sw=5)
    d.shape(svgkit.rrect(48, 168, 20, 36, 10), "#FFFFFF", sw=4, highlight=False)
    d.fill(svgkit.circle(58, 186, 6), base("sky"))
    neck = "M58,128 L56,76 C55,60 48,50 44,40"
    d.stroke(neck, sw=22, color=INK)
    d.stroke(neck, sw=14, color=METAL)
    d.stroke("M54,114 L52,78", sw=3, color="#FFFFFF", opacity=0.9)
    head = svgkit.circle(42, 30, 17)
    d.shape(head, "sky", sw=4.5)
    for x in range(28, 58, 7):
        d.stroke(f"M{x},20 L{x},14", sw=3, color="#FFFFFF")
    # foam: a heap of bubbles over the brush
    for x, y, r in ((30, 14, 9), (44, 8, 10), (56, 15, 8), (38, 22, 7), (22, 22, 6)):
        c = svgkit.circle(x, y, r)
        d.fill(c, "#FFFFFF")
        d.outline(c, sw=2.5, color=shade("sky"))
        d.fill(svgkit.circle(x - r * 0.35, y - r * 0.35, r * 0.28), base("sky"), opacity=0.6)


DRAW = {"Scree2_Tool1_1": draw_spray, "Scree2_Tool2": draw_spade, "Scree2_Tool3": draw_foamer}


def pic_held(name, frame=0):
    def f():
        w, h = TOOLS[name]["size"]
        d = Drawing(w, h)
        DRAW[name](d, frame)
        return d

    return f


# ================================================================ dirt

def pic_film():
    """The film: a lumpy blob over the upper front teeth, one on the lower, and sticky strands
    sagging between them. 120 x 190 centred at (383, 543.08): SVG y = 638.08 - design y,
    x = design x - 323."""

    def f():
        d = Drawing(120, 190)
        top, sh = K.FILM
        upper = K.blob(60, 32, 44, 18, 1.3, n=12, amp=0.14)
        lower = K.blob(54, 166, 36, 14, 2.2, n=12, amp=0.14)
        # strands: wavy, thicker where they leave the blobs, thin in the middle
        for x0, x1, bend, w in ((26, 30, 10, 10), (50, 46, -8, 7), (72, 64, 9, 11), (96, 84, -6, 7)):
            strand = f"M{x0},40 C{x0 + bend},80 {x1 - bend},118 {x1},158"
            d.stroke(strand, sw=w + 7, color=INK)
            d.stroke(strand, sw=w, color=top)
            d.stroke(f"M{x0 - 2},46 C{x0 + bend - 2},82 {x1 - bend - 2},116 {x1 - 2},150", sw=max(2.0, w * 0.3),
                     color="#FFFFFF", opacity=0.55)
        for shp in (upper, lower):
            d.shape(shp, top, sw=3.5, shade_color=sh, highlight=False)
        # drops hanging under the upper blob, and glints
        for x, y, r in ((38, 50, 5), (84, 49, 4)):
            drop = svgkit.Shape(f"M{x - r},{y - 6} C{x - r},{y + r} {x + r},{y + r} {x + r},{y - 6} Z",
                                (x - r, y - 6, 2 * r, r + 6))
            d.fill(drop, top)
            d.stroke(f"M{x - r},{y - 4} C{x - r},{y + r} {x + r},{y + r} {x + r},{y - 4}", sw=3)
        for x, y, r in ((44, 26, 4), (78, 34, 3), (40, 162, 3.5), (64, 170, 2.5), (31, 96, 2.5), (66, 112, 2.5)):
            d.fill(svgkit.circle(x, y, r), "#FFFFFF", opacity=0.8)
        for x, y in ((60, 30), (30, 168)):
            d.fill(svgkit.circle(x, y, 2.4), sh)
        return d

    return f


def pic_candy(i):
    def f():
        d = Drawing(42, 40)
        col = K.CANDY[(i - 2) % len(K.CANDY)]
        K.candy(d, 21, 20, 28, 24, col, rot=(-14, 10, 18, -8, 6)[(i - 2) % 5])
        return d

    return f


def pic_tartar(i):
    def f():
        d = Drawing(52, 44)
        K.tartar(d, 26, 22, 19, 13, seed=i * 1.3)
        return d

    return f


PICTURES = {}
for _name in TOOLS:
    PICTURES[_name] = pic_held(_name)
PICTURES["Scree2_Tool1_2"] = pic_held("Scree2_Tool1_1", 1)
PICTURES["Scree2_Thumb_Tool1"] = K.thumb(TOOLS["Scree2_Tool1_1"], draw_spray, 0.6, cy=88)
PICTURES["Scree2_Thumb_Tool2"] = K.thumb(TOOLS["Scree2_Tool2"], draw_spade, 0.6, cy=92)
PICTURES["Scree2_Thumb_Tool3"] = K.thumb(TOOLS["Scree2_Tool3"], draw_foamer, 0.62, cy=96)
PICTURES["Screen2_Dust1"] = pic_film()
for _i in range(2, 7):
    PICTURES["Screen2_Dust%d" % _i] = pic_candy(_i)
for _i in range(7, 10):
    PICTURES["Screen2_Dust%d" % _i] = pic_tartar(_i)


def check():
    bad = 0
    for name, t in TOOLS.items():
        x, y = K.work_point(t)
        w, h = t["size"]
        inside = 0 <= x <= w and 0 <= y <= h
        bad += not inside
        print("%-16s %4dx%-4d working point (%.1f, %.1f)%s" % (name, w, h, x, y, "" if inside else "  OUTSIDE"))
    return bad == 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--check"]:
        sys.exit(0 if check() else 1)
    svgkit.run(PICTURES)
