#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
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

# The mouth's geometry is the room group's (the teeth, their marks and canvases).
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "room"))
import mouth as M  # noqa: E402
from artkit import S, Frame, smooth  # noqa: E402

# name: picture size, held anchor (fractions, y up), probe offset from the finger (y up).
TOOLS = {
    "Scree6_Tool1_2": dict(size=(140, 300), anchor=(0.5, 0.3), offset=(15, 165)),
    "Scree6_Tool1_1": dict(size=(140, 300), anchor=(0.5, 0.3), offset=(15, 165)),
    "Scree6_Tool2": dict(size=(120, 300), anchor=(0.5, 0.3), offset=(0, 170)),
    # 0.2 of its height is the probe's 55: the brace in the hand lines up with the fitted one
    # when the probe reaches its ring.
    "Scree6_Tool3": dict(size=(440, 275), anchor=(0.5, 0.3), offset=(0, 55)),
}

# Where the room puts things (design points, y up).
DIRT_POS = [(425.93, 626.01), (525.77, 601.55), (361.04, 445.81)]
BRACE_POS = (382.5, 535.0)
# Gap k (1..7, 6 has none): the row and tooth it lacks and the pattern index of its designs.
GAPS = {1: ("up", 4, 1), 2: ("up", 6, 2), 3: ("up", 8, 3), 4: ("down", 3, 4), 5: ("down", 4, 5), 7: ("down", 7, 6)}
# The broken bit k stands in gap GAP_OF_DIRT[k].
GAP_OF_DIRT = {1: 2, 2: 3, 3: 5}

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


# ================================================================ teeth


def tooth_of(row, n):
    return (M.UPPER if row == "up" else M.LOWER)[n - 1]


def tooth_outline(t, root_extra=12.0):
    """Outline of one tooth (design points), root end under the gum: the room's tooth shape."""
    w, h = t.w, t.h
    r = h / 2 + root_extra
    hw = w / 2
    uv = [(r, -hw * 0.86), (h * 0.15, -hw * 0.98)]
    if t.kind == "incisor":
        uv += [(-h / 2 + 9, -hw), (-h / 2 + 1, -hw * 0.62), (-h / 2 - 1.5, 0), (-h / 2 + 1, hw * 0.62), (-h / 2 + 9, hw)]
    elif t.kind == "canine":
        uv += [(-h / 2 + 12, -hw), (-h / 2 + 4, -hw * 0.55), (-h / 2 - 3, 0), (-h / 2 + 4, hw * 0.55), (-h / 2 + 12, hw)]
    else:
        uv += [(-h / 2 + 10, -hw), (-h / 2 + 1, -hw * 0.55), (-h / 2 + 6, 0), (-h / 2 + 1, hw * 0.55), (-h / 2 + 10, hw)]
    uv += [(h * 0.15, hw * 0.98), (r, hw * 0.86)]
    return [t.at(u, v) for u, v in uv]


# The eight designs (thumbs 2 to 9 of the picker): base colour, shade, and what is drawn on it.
DESIGNS = [
    ("gold", "#FFD23F", "#F5A623"),
    ("diamond", "#DDF3FF", "#9FD3F2"),
    ("rainbow", "#FF7EB3", "#E0508A"),
    ("hearts", "#FFC2DA", "#F7A6C6"),
    ("stars", "#6CC8FF", "#3D9DE0"),
    ("dots", "#6BD96B", "#3FAE4A"),
    ("smile", "#A77BF3", "#7E54CC"),
    ("flower", "#FF9933", "#E0701A"),
]
RAINBOW = ["#F2545B", "#FF9933", "#FFD23F", "#6BD96B", "#6CC8FF", "#A77BF3"]


def draw_design_tooth(d, fr, t, design, sw=5, scale=1.0, root_extra=12.0):
    """A new tooth in design `design` (0 plain, 1..8 DESIGNS) on tooth t's place in frame fr."""
    shp = S(smooth(fr.ps(tooth_outline(t, root_extra)), closed=True, tension=0.9))
    cx, cy = fr.p(*t.mark)
    top = -1 if t.row == "up" else 1  # SVG direction from the root to the biting edge
    w, h = t.w * scale, t.h * scale
    if design == 0:
        colors = ("tooth", None)
    else:
        colors = (DESIGNS[design - 1][1], DESIGNS[design - 1][2])
    kind = DESIGNS[design - 1][0] if design else "plain"

    def inner(dd):
        if kind == "rainbow":
            for i, c in enumerate(RAINBOW):
                y0 = cy - h * 0.75 + i * h * 0.25
                dd.fill(svgkit.rrect(cx - w, y0, 2 * w, h * 0.25 + 1, 0), c)
        elif kind == "hearts":
            for fx, fy, k in ((-0.18, -0.18, 0.3), (0.2, 0.2, 0.26), (-0.1, 0.32 * -top, 0.2)):
                dd.fill(svgkit.heart(cx + fx * w, cy + fy * h, k * w), "#F2545B")
        elif kind == "stars":
            for fx, fy, k in ((-0.14, -0.16, 0.22), (0.2, 0.14, 0.17), (-0.12, 0.3, 0.13)):
                dd.fill(svgkit.star(cx + fx * w, cy + fy * h, k * w, k * w * 0.45), "#FFD23F")
        elif kind == "dots":
            for fx, fy in ((-0.2, -0.25), (0.18, -0.05), (-0.12, 0.18), (0.22, 0.32), (-0.28, 0.42), (0.05, -0.42)):
                dd.fill(svgkit.circle(cx + fx * w, cy + fy * h, w * 0.1), "#FFFFFF")
        elif kind == "smile":
            ey = cy + top * h * 0.02
            for ex in (-0.16, 0.16):
                dd.fill(svgkit.circle(cx + ex * w, ey - h * 0.06, w * 0.07), "#FFFFFF")
            dd.stroke(f"M{num(cx - w * 0.2)},{num(ey + h * 0.08)} Q{num(cx)},{num(ey + h * 0.22)} {num(cx + w * 0.2)},{num(ey + h * 0.08)}",
                      sw=max(2.5, w * 0.07), color="#FFFFFF")
        elif kind == "flower":
            fy = cy + top * h * 0.05
            for a in range(5):
                import math
                ang = a * 2 * math.pi / 5
                dd.fill(svgkit.circle(cx + math.cos(ang) * w * 0.17, fy + math.sin(ang) * w * 0.17, w * 0.13), "#FFFFFF")
            dd.fill(svgkit.circle(cx, fy, w * 0.11), "#FFD23F")
        elif kind == "diamond":
            for fx, fy, k in ((0.12, -0.12, 0.2), (-0.18, 0.22, 0.13)):
                dd.fill(svgkit.sparkle(cx + fx * w, cy + fy * h, k * w), "#FFFFFF")
        # the enamel's gloss on every tooth, upper left
        g = [t.at(t.h * 0.2 * -top, -t.w * 0.3), t.at(-t.h * 0.2 * -top, -t.w * 0.3), t.at(-t.h * 0.22 * -top, -t.w * 0.17), t.at(t.h * 0.18 * -top, -t.w * 0.18)]
        dd.fill(S(smooth(fr.ps(g))), "#FFFFFF", opacity=0.9 if design == 0 else 0.6)

    d.shape(shp, colors[0], sw=sw, shade_color=colors[1], highlight=False, inner=inner)
    if kind == "gold":
        d.fill(svgkit.sparkle(cx + w * 0.22, cy - top * h * 0.2, w * 0.16), "#FFFFFF")


def pic_pattern(design, pattern):
    """"UP_Teeth<design>_Patten_<pattern>.png": the new tooth of one gap in one design, on the
    canvas of the tooth it replaces (the room swaps the picture of that tooth's sprite)."""

    def f():
        row, n, _ = next(g for g in GAPS.values() if g[2] == pattern)
        t = tooth_of(row, n)
        W, H = M.MOUTH_SIZE
        d = Drawing(W, H)
        draw_design_tooth(d, Frame(W, H, M.UPPER_POS if row == "up" else M.LOWER_POS), t, design)
        return d

    return f


DESIGN_THUMB = (150, 120)


def pic_design_thumb(k):
    """Picker thumb k: a cream tile with a big tooth in design k - 1 (1: the plain tooth)."""

    def f():
        w, h = DESIGN_THUMB
        d = Drawing(w, h)
        tile = svgkit.rrect(8, 6, w - 16, h - 14, 22)
        d.shadow(tile, dy=5, std=3)
        d.shape(tile, "cream", sw=5, highlight=False)
        # an upright incisor filling the tile, its root end rounded off
        big = M.Tooth("up", 5, (w / 2, h / 2 + 1), (0.0, 1.0), 62, 78, "incisor")
        draw_design_tooth(d, Frame(w, h, (w / 2, h / 2)), big, k - 1, sw=5, root_extra=-4.0)
        return d

    return f


# ================================================================ the broken bits


def pic_dust(k):
    """"Scree6_Dust<k>.png": the broken stump of a tooth standing in a gap, its root end at the
    gum and a jagged, cracked edge where the rest of it broke off."""

    def f():
        W, H = 70, 70
        d = Drawing(W, H)
        row, n, _ = GAPS[GAP_OF_DIRT[k]]
        t = tooth_of(row, n)
        fr = Frame(W, H, DIRT_POS[k - 1])
        hw, hh = t.w / 2, t.h / 2
        # from the gum line down to a zigzag break a little past the tooth's middle
        uv = [(hh - 2, -hw * 0.84), (hh * 0.3, -hw * 0.96), (-hh * 0.05, -hw * 0.9), (-hh * 0.32, -hw * 0.55), (-hh * 0.08, -hw * 0.22),
              (-hh * 0.4, hw * 0.1), (-hh * 0.14, hw * 0.42), (-hh * 0.26, hw * 0.9), (hh * 0.3, hw * 0.96), (hh - 2, hw * 0.84)]
        pts = fr.ps([t.at(u, v) for u, v in uv])
        shp = svgkit.rounded_polygon(pts, 3)
        d.shadow(shp, dy=3, std=2)
        d.shape(shp, "#F6E7C1", sw=4, shade_color="#DCC48E", highlight=False)
        # cracks from the break and a grey shade along it
        c1 = fr.ps([t.at(-hh * 0.08, -hw * 0.22), t.at(hh * 0.2, -hw * 0.1), t.at(hh * 0.45, -hw * 0.3)])
        c2 = fr.ps([t.at(-hh * 0.14, hw * 0.42), t.at(hh * 0.15, hw * 0.35)])
        for c in (c1, c2):
            d.stroke("M" + " L".join(f"{num(x)},{num(y)}" for x, y in c), sw=3, color=INK)
        g = fr.ps([t.at(hh * 0.5, -hw * 0.6), t.at(hh * 0.05, -hw * 0.62)])
        d.stroke("M" + " L".join(f"{num(x)},{num(y)}" for x, y in g), sw=5, color="#FFFFFF", opacity=0.8)
        return d

    return f


# ================================================================ the design tool


def draw_design_tool(d):
    """Design tool: a mint wand with a gold star ring at the top holding a shiny new tooth (the
    working point is the tooth's middle)."""
    tx, ty = svg_work_point("Scree6_Tool2")  # (60, 40)
    handle = capsule(60, 286, 60, 118, 17)
    d.shadow(handle, dx=3, dy=5, std=3)
    d.shape(handle, "mint", sw=5)
    for y in (236, 254, 272):
        d.stroke(f"M{48},{y} H{72}", sw=3.5, color=shade("mint"))
    stem = "M60,120 L60,74"
    d.stroke(stem, sw=14, color=INK)
    d.stroke(stem, sw=8, color=base("yellow"))
    ring = svgkit.circle(tx, ty, 34)
    d.shape(ring, "yellow", sw=5, highlight=False)
    d.fill(svgkit.circle(tx, ty, 26), light("sky"))
    d.outline(svgkit.circle(tx, ty, 26), sw=3.5)
    d.shape(svgkit.tooth(tx, ty + 2, 32, 36), "tooth", sw=3.5, highlight=False)
    d.fill(svgkit.ellipse(tx - 6, ty - 6, 4, 6), "#FFFFFF")
    for (sx, sy, r) in ((tx + 40, ty - 26, 10), (tx - 40, ty - 18, 7), (tx + 36, ty + 28, 6)):
        sp = svgkit.sparkle(sx, sy, r)
        d.fill(sp, "yellow")
        d.outline(sp, sw=2)


# ================================================================ the brace


def brace_points(fr, row):
    teeth = M.UPPER if row == "up" else M.LOWER
    # brackets a little toward the biting edge from each tooth's middle
    k = -0.12 if row == "up" else -0.12
    return [fr.p(*t.at(t.h * k, 0)) for t in teeth]


BANDS = ["pink", "sky", "yellow", "green", "purple"]


def draw_brace(d, fr):
    """The brace over both rows: a steel wire along each arch with a bracket and a coloured band
    on every tooth."""
    for row in ("up", "down"):
        pts = brace_points(fr, row)
        wire = "M" + " L".join(f"{num(x)},{num(y)}" for x, y in pts)
        wire = smooth(pts, closed=False)
        d.stroke(wire, sw=9, color=INK)
        d.stroke(wire, sw=4.5, color=base("grey"))
        for i, (x, y) in enumerate(pts):
            br = svgkit.rrect(x - 9, y - 8, 18, 16, 4)
            d.shape(br, "grey", sw=3.5, highlight=False)
            band = svgkit.circle(x, y, 5)
            d.fill(band, base(BANDS[(i + (row == "down")) % len(BANDS)]))
            d.outline(band, sw=2)


def pic_brace():
    w, h = TOOLS["Scree6_Tool3"]["size"]
    d = Drawing(w, h)
    draw_brace(d, Frame(w, h, BRACE_POS))
    return d


def pic_brace_thumb(full):
    """The brace's case on the tray: an open pink case, with the brace inside ("Scree6_Thumb_Tool3")
    or empty while the brace is out ("Scree6_Thumb_Tool3_1")."""

    def f():
        w, h = 160, 130
        d = Drawing(w, h)
        lid = svgkit.rrect(20, 8, 120, 52, 22)
        d.shape(lid, "pink", sw=5)
        d.fill(svgkit.rrect(32, 18, 96, 34, 14), light("pink"))
        base_ = svgkit.rrect(10, 52, 140, 70, 26)
        d.shadow(base_, dy=5, std=3)
        d.shape(base_, "pink", sw=5)
        tray = svgkit.rrect(24, 62, 112, 46, 18)
        d.shape(tray, "#FFFFFF", sw=4, shade_color=base("wall"), highlight=False)
        if full:
            bw, bh = TOOLS["Scree6_Tool3"]["size"]
            k = 0.27
            with d.group(transform=f"translate({num(80 - bw * k / 2)},{num(85 - bh * k / 2)}) scale({k})"):
                draw_brace(d, Frame(bw, bh, BRACE_POS))
        d.fill(svgkit.sparkle(130, 30, 9), "yellow")
        return d

    return f


PICTURES = {
    "Scree6_Tool1_1": pic_puller(True),
    "Scree6_Tool1_2": pic_puller(False),
    "Scree6_Thumb_Tool1": pic_puller_thumb,
    "Scree6_Tool2": lambda: _tool2(),
    "Scree6_Thumb_Tool2": lambda: holder_thumb(draw_design_tool, TOOLS["Scree6_Tool2"]["size"], 0.55, cy=94),
    "Scree6_Tool3": pic_brace,
    "Scree6_Thumb_Tool3": pic_brace_thumb(True),
    "Scree6_Thumb_Tool3_1": pic_brace_thumb(False),
}


def _tool2():
    w, h = TOOLS["Scree6_Tool2"]["size"]
    d = Drawing(w, h)
    draw_design_tool(d)
    return d


for _k in (1, 2, 3):
    PICTURES["Scree6_Dust%d" % _k] = pic_dust(_k)
for _design in range(1, 9):
    for _p in range(1, 7):
        PICTURES["UP_Teeth%d_Patten_%d" % (_design, _p)] = pic_pattern(_design, _p)
for _k in range(1, 10):
    PICTURES["design_teeth_thumb%d" % _k] = pic_design_thumb(_k)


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
