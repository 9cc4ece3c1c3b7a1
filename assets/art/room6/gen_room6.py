#!/usr/bin/env python3
"""Generator of treatment room 6's pictures (svgkit protocol: --list | OUT_DIR [STEM...]).

The room pulls three broken bits out of the teeth with a puller (held open, then gripping),
fills six gaps with new teeth in a design picked from nine, and fits a brace over the teeth.
Tools are drawn in the coordinates of their held picture so that the working point lies where
the room's probe is: probe = finger + offset, the finger holding the picture at its anchor; for
a W x H picture with anchor (ax, ay) and offset (dx, dy) the working point is at
(ax * W + dx, ay * H + dy) from the lower left corner, y up (`--check` prints them).
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools"))

import svgkit  # noqa: E402
from svgkit import INK, Drawing, base, light, num, shade  # noqa: E402

import room6kit  # noqa: E402
from room6kit import capsule, holder_thumb  # noqa: E402

# name: picture size, held anchor (fractions, y up), probe offset from the finger (y up).
TOOLS = {
    "Scree6_Tool1_2": dict(size=(140, 300), anchor=(0.5, 0.3), offset=(15, 165)),
    "Scree6_Tool1_1": dict(size=(140, 300), anchor=(0.5, 0.3), offset=(15, 165)),
}

METAL = base("grey")
METAL_SH = shade("grey")


def work_point(name):
    t = TOOLS[name]
    (w, h), (ax, ay), (dx, dy) = t["size"], t["anchor"], t["offset"]
    return (ax * w + dx, ay * h + dy)


def svg_work_point(name):
    x, y = work_point(name)
    return (x, TOOLS[name]["size"][1] - y)


# ================================================================ the puller


def draw_puller(d, gripping):
    """Puller: steel jaws from a hinge up to the working point, pink rubber handles below the
    hinge (where the finger holds it). Open, the beaks stand apart round the working point;
    gripping, they meet on it and the handles squeeze together."""
    tx, ty = svg_work_point("Scree6_Tool1_2")  # (85, 45)
    hx, hy = 78, 132
    squeeze = 6 if gripping else 0
    # handles: steel from the hinge, then the rubber grips
    for side in (-1, 1):
        x0 = hx + side * 4
        x1 = hx + side * (30 - squeeze)
        steel = f"M{num(x0)},{hy + 10} C{num(x0 + side * 4)},{hy + 30} {num(x1 - side * 8)},{hy + 40} {num(x1 - side * 4)},{hy + 52}"
        d.stroke(steel, sw=14, color=INK)
        d.stroke(steel, sw=8, color=METAL)
        grip = capsule(x1 - side * 4, hy + 56, x1 + side * 3, 284, 11)
        if side < 0:
            d.shadow(grip, dx=3, dy=5, std=3)
        d.shape(grip, "pink", sw=5)
        for y in (196, 214, 232):
            xm = x1 - side * 4 + (side * 7) * (y - hy - 56) / (284 - hy - 56)
            d.stroke(f"M{num(xm - 7)},{y} L{num(xm + 7)},{y + 1}", sw=3, color=shade("pink"))
    # the spring between the handles
    d.stroke(f"M{hx - 22 + squeeze},{hy + 70} Q{hx},{hy + 50} {hx + 22 - squeeze},{hy + 70}", sw=7, color=INK)
    d.stroke(f"M{hx - 22 + squeeze},{hy + 70} Q{hx},{hy + 50} {hx + 22 - squeeze},{hy + 70}", sw=3, color=METAL)
    # jaws, hinge to beak
    if gripping:
        ends = ((tx - 3, ty + 2), (tx + 3, ty + 2))
        ctrl = (((hx - 16, hy - 40), (tx - 16, ty + 30)), ((hx + 18, hy - 40), (tx + 14, ty + 30)))
    else:
        ends = ((tx - 16, ty - 2), (tx + 16, ty + 4))
        ctrl = (((hx - 14, hy - 40), (tx - 26, ty + 30)), ((hx + 18, hy - 40), (tx + 24, ty + 30)))
    for k, side in enumerate((-1, 1)):
        (c1, c2), e = ctrl[k], ends[k]
        jaw = f"M{hx + side * 3},{hy} C{num(c1[0])},{num(c1[1])} {num(c2[0])},{num(c2[1])} {num(e[0])},{num(e[1])}"
        d.stroke(jaw, sw=17, color=INK)
        d.stroke(jaw, sw=10, color=METAL)
        d.stroke(jaw, sw=3, color="#FFFFFF", opacity=0.8 if side < 0 else 0.4,
                 extra=' stroke-dasharray="0 14 40 400"')
        # the beak: a rounded steel pad turned inwards, ridged where it grips
        bx, by = e
        pad = svgkit.ellipse(bx - side * 2, by, 7, 10)
        d.shape(pad, "grey", sw=4, highlight=False)
        for j in (-4, 0, 4):
            d.stroke(f"M{num(bx - side * 6)},{num(by + j)} L{num(bx - side * 1)},{num(by + j)}", sw=2, color=METAL_SH)
    # hinge screw
    d.shape(svgkit.circle(hx, hy, 12), "grey", sw=5)
    d.fill(svgkit.circle(hx, hy, 4), METAL_SH)
    d.fill(svgkit.circle(hx - 4, hy - 4, 3), "#FFFFFF", opacity=0.9)


def pic_puller(gripping):
    def f():
        w, h = TOOLS["Scree6_Tool1_2"]["size"]
        d = Drawing(w, h)
        draw_puller(d, gripping)
        return d

    return f


def pic_puller_thumb():
    size = TOOLS["Scree6_Tool1_2"]["size"]
    return holder_thumb(lambda d: draw_puller(d, False), size, 0.6, cy=88)


PICTURES = {
    "Scree6_Tool1_1": pic_puller(True),
    "Scree6_Tool1_2": pic_puller(False),
    "Scree6_Thumb_Tool1": pic_puller_thumb,
}


def check():
    bad = 0
    for name, t in TOOLS.items():
        x, y = work_point(name)
        w, h = t["size"]
        inside = 0 <= x <= w and 0 <= y <= h
        bad += not inside
        print("%-20s %4dx%-4d working point (%.1f, %.1f)%s" % (name, w, h, x, y, "" if inside else "  OUTSIDE"))
    return bad == 0


if __name__ == "__main__":
    if sys.argv[1:] == ["--check"]:
        sys.exit(0 if check() else 1)
    svgkit.run(PICTURES)
