#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Generator of treatment room 4's own tool and dirt (svgkit protocol: --list | OUT_DIR [STEM...]).

Room 4 shares the spade and the foam tool of room 2 ("Scree2_Tool2/3.png" and their thumbs);
its own pictures are:
- "Scree4_Tool1.png": the scrubber, a polishing pen whose pink rubber cup (the working point)
  points down and to the left, just above the finger, with its blue body up to the right;
- "Scree4_Thumb_Tool1_1.png": the scrubber standing in its holder on the tray, and
  "Scree4_Thumb_Tool1_2.png": the same holder empty, with a twinkle (the scrubber is in use);
- "Screen4_Dust1..7.png": 1 and 2 bits of candy, 3 one big brown stain (hint bubble 10) on the
  lower front teeth, 4 to 7 yellow tartar.

Helpers come from room 2's toolkit.py (imported from ../room2).
`python3 gen_room4.py --check` prints the scrubber's working point.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "room2"))

import toolkit as K  # noqa: E402
from toolkit import INK, METAL, Drawing, base, capsule, shade, svgkit  # noqa: E402

TOOLS = {
    "Scree4_Tool1": dict(size=(150, 200), anchor=(0.5, 0.3), offset=(0, 10), emitter=None),
}


def draw_scrubber(d, frame=0):
    """Scrubber: a blue body from the top right down to a steel neck and a pink rubber cup whose
    rim is the working point (75, 130)."""
    body = capsule(124, 26, 102, 80, 18)
    d.shadow(body, dx=3, dy=5, std=3)
    d.shape(body, "blue", sw=5)
    d.shape(svgkit.rrect(106, 40, 16, 26, 8), "#FFFFFF", sw=3.5, highlight=False)
    d.fill(svgkit.circle(114, 53, 4.5), base("yellow"))
    neck = "M102,82 L88,108"
    d.stroke(neck, sw=20, color=INK)
    d.stroke(neck, sw=12, color=METAL)
    with d.group(transform="rotate(30 78 122)"):
        cup = svgkit.Shape("M60,108 C58,118 60,128 64,136 L92,136 C96,128 98,118 96,108 Z", (58, 108, 40, 28))
        d.shape(cup, "pink", sw=4.5)
        for x in (68, 78, 88):
            d.stroke(f"M{x},112 L{x - 2},132", sw=2.5, color=shade("pink"))
        d.shape(svgkit.ellipse(78, 136, 16, 5), shade("pink"), sw=3.5, highlight=False)


def pic_held():
    d = Drawing(*TOOLS["Scree4_Tool1"]["size"])
    draw_scrubber(d)
    return d


def pic_big_stain():
    """A big brown stain on the lower front teeth: 90 x 90 centred at (380.01, 488.24), the
    stain drawn in its lower part, over the two lower incisors (design y 447 to 479)."""
    d = Drawing(90, 90)
    K.stain(d, 46, 70, 31, 15, K.STAIN, seed=2.4)
    return d


def pic_candy(i):
    def f():
        d = Drawing(42, 40)
        K.candy(d, 21, 20, 28, 24, ("orange", "sky")[i - 1], rot=(12, -10)[i - 1])
        return d

    return f


def pic_tartar(i):
    def f():
        d = Drawing(52, 44)
        K.tartar(d, 26, 22, 19, 13, seed=i * 1.7)
        return d

    return f


PICTURES = {
    "Scree4_Tool1": pic_held,
    "Scree4_Thumb_Tool1_1": K.thumb(TOOLS["Scree4_Tool1"], draw_scrubber, 0.8, rot=150, cy=96, centre=(100, 80)),
    "Scree4_Thumb_Tool1_2": K.thumb(TOOLS["Scree4_Tool1"], draw_scrubber, 0.72, empty=True),
    "Screen4_Dust3": pic_big_stain,
}
for _i in (1, 2):
    PICTURES["Screen4_Dust%d" % _i] = pic_candy(_i)
for _i in range(4, 8):
    PICTURES["Screen4_Dust%d" % _i] = pic_tartar(_i)


def check():
    t = TOOLS["Scree4_Tool1"]
    x, y = K.work_point(t)
    w, h = t["size"]
    inside = 0 <= x <= w and 0 <= y <= h
    print("%-16s %4dx%-4d working point (%.1f, %.1f)%s" % ("Scree4_Tool1", w, h, x, y, "" if inside else "  OUTSIDE"))
    return inside


if __name__ == "__main__":
    if sys.argv[1:] == ["--check"]:
        sys.exit(0 if check() else 1)
    svgkit.run(PICTURES)
