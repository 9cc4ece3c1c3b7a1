#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Draws the layered parts of the germ hunt's three germs, one SVG per part, and writes each
germ's parts.json (part, pivot, parent, z, position) and rig.json (animations "Idle", "Idle_EB"
and "Tap"), which the build packs into Germs_N.json, Germs_N.atlas and Germs_N.png.

    python3 assets/art/germs/make_germs.py        (rewrites Germs_1/ to Germs_3/)

Skeleton space: the origin is where the scene places the germ (its feet), y up. The scene shows
germ 1 at scale 0.3 and germs 2 and 3 at 0.85, so each germ is drawn at its on-screen size
("screen units") times 1 / its scale: all three look about 90 units wide in the game, with
outlines of 4 units, and the middle of the body 25 units above the feet, where the scene's hint
ring goes. Looks: docs/art.md ("Germ hunt"). Run by hand; the SVGs are the sources the skeleton
packer reads. Standard library only.
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(os.path.dirname(ART), "tools"))

import svgkit  # noqa: E402
from svgkit import INK, Drawing, base, light, num, shade  # noqa: E402

# Per germ: the scene's scale, the colour, the body style.
GERMS = {
    1: dict(scale=0.3, color="purple", style="fuzzy"),
    2: dict(scale=0.85, color="sky", style="drop"),
    3: dict(scale=0.85, color="orange", style="star"),
}
BODY_C = (0.0, 28.0)  # middle of the body, screen units above the feet
CHEEK = "#FF9DBB"


def fmt(v):
    return num(round(v, 2))


smooth = svgkit.smooth


class Part:
    """One picture of a germ, drawn in screen units into a canvas covering rect (screen units,
    y up) and saved at the germ's drawing factor."""

    def __init__(self, germ, name, rect, pivot, parent, z, visible=True, slot=None):
        self.germ, self.name, self.rect, self.pivot, self.parent, self.z = germ, name, rect, pivot, parent, z
        self.visible = visible
        self.slot = slot or name
        self.f = 1.0 / GERMS[germ]["scale"]
        x0, y0, x1, y1 = rect
        self.w, self.h = int(math.ceil((x1 - x0) * self.f)), int(math.ceil((y1 - y0) * self.f))
        self.d = Drawing(self.w, self.h)
        self.d.add('<g transform="scale(%s)">' % num(self.f))

    def p(self, x, y):
        """A screen-unit point (y up) in the part's (unscaled) SVG space."""
        return (x - self.rect[0], self.rect[3] - y)

    def ps(self, pts):
        return [self.p(x, y) for x, y in pts]

    def skel(self, x, y):
        return (round(x * self.f, 2), round(y * self.f, 2))

    @property
    def pos(self):
        x0, y0, x1, y1 = self.rect
        # the canvas is rounded up; its drawing hangs from the upper left corner
        return (x0 * self.f + self.w / 2.0, y1 * self.f - self.h / 2.0)

    def save(self, folder):
        self.d.add("</g>")
        os.makedirs(folder, exist_ok=True)
        self.d.save(folder, self.name)


def blob(cx, cy, rx, ry, n, wob):
    out = []
    for i in range(n):
        a = 2 * math.pi * i / n
        f = wob(a)
        out.append((cx + rx * math.cos(a) * f, cy + ry * math.sin(a) * f))
    return out


# ================================================================ bodies


def body_points(style):
    cx, cy = BODY_C
    if style == "fuzzy":  # a round ball with soft bumps all round
        return blob(cx, cy, 36, 34, 48, lambda a: 1 + 0.07 * math.cos(10 * a))
    if style == "drop":  # a jelly drop with a round bottom, leaning its tip to the right
        pts = []
        for i in range(40):
            a = 2 * math.pi * i / 40
            x, y = 34 * math.cos(a), 31 * math.sin(a)
            if y > 0:  # the upper half narrows into a soft tip
                k = y / 31
                x *= 1 - 0.45 * k * k
                y *= 1 + 0.55 * k
                x += 8 * k * k
            pts.append((cx + x, cy - 4 + y))
        return pts
    # star: five soft rounded arms
    return blob(cx, cy, 38, 36, 50, lambda a: 1 + 0.16 * math.cos(5 * (a - math.pi / 2)))


def draw_body(part, g):
    col = g["color"]
    d = part.d
    pts = part.ps(body_points(g["style"]))
    shp = svgkit.Shape(smooth(pts, tension=0.9))
    d.shadow(shp, dy=4, std=2.5, opacity=0.2)
    d.shape(shp, col, sw=4, shift=5)
    cx, cy = BODY_C
    # freckle spots and blush
    spots = {"fuzzy": [(-22, 46, 4), (24, 48, 3), (-26, 14, 3)], "drop": [(-18, 44, 3.5), (20, 8, 3), (6, 62, 2.5)],
             "star": [(-20, 50, 4), (22, 44, 3.5), (-28, 16, 3), (26, 12, 3)]}[g["style"]]
    for x, y, r in spots:
        d.fill(svgkit.circle(*part.p(x, y), r), light(col), opacity=0.9)
    for k in (-1, 1):
        d.fill(svgkit.ellipse(*part.p(cx + k * 21, cy + 2), 6, 4), CHEEK, opacity=0.7)


def draw_feet(part, g, side):
    d = part.d
    x = side * 13
    foot = svgkit.ellipse(*part.p(x, -4), 10, 6.5)
    d.shape(foot, g["color"], sw=3.5, highlight=False, shift=2)


def draw_arm(part, g, side):
    d = part.d
    sx, sy = side * 30, 24
    ex, ey = side * 44, 34
    d.stroke("M%s,%s Q%s,%s %s,%s" % (*map(fmt, part.p(sx, sy)), *map(fmt, part.p(side * 42, 22)), *map(fmt, part.p(ex, ey))),
             sw=11, color=INK)
    d.stroke("M%s,%s Q%s,%s %s,%s" % (*map(fmt, part.p(sx, sy)), *map(fmt, part.p(side * 42, 22)), *map(fmt, part.p(ex, ey))),
             sw=4.5, color=base(g["color"]))
    hand = svgkit.circle(*part.p(ex, ey + 2), 6.5)
    d.shape(hand, g["color"], sw=3.5, highlight=False, shift=1.5)


def draw_antenna(part, g, side):
    d = part.d
    style = g["style"]
    col = g["color"]
    if style == "star":  # little round horns
        horn = svgkit.Shape(smooth(part.ps([(side * 6, 56), (side * 10, 70), (side * 17, 76), (side * 19, 66), (side * 17, 54)])))
        d.shape(horn, "yellow", sw=3.5, highlight=False, shift=1.5)
        return
    bx, by = (side * 12, 58) if style == "fuzzy" else (side * 6 + 6, 66)
    tx, ty = (side * 24, 84) if style == "fuzzy" else (side * 14 + 8, 88)
    path = "M%s,%s Q%s,%s %s,%s" % (*map(fmt, part.p(bx, by)), *map(fmt, part.p(side * 10 + (6 if style == "drop" else 0), ty - 6)),
                                    *map(fmt, part.p(tx, ty)))
    d.stroke(path, sw=8, color=INK)
    d.stroke(path, sw=2.5, color=shade(col))
    ball = svgkit.circle(*part.p(tx, ty), 6.5)
    d.shape(ball, "yellow" if style == "fuzzy" else "pink", sw=3.5, highlight=False, shift=1.5)
    d.fill(svgkit.circle(*part.p(tx - 2, ty + 2), 1.8), "#FFFFFF")


EYE_Y = 38.0
EYE_DX = 12.5


def draw_eyes(part, g, kind):
    d = part.d
    for k in (-1, 1):
        x, y = BODY_C[0] + k * EYE_DX, EYE_Y
        if kind == "open":
            e = svgkit.ellipse(*part.p(x, y), 10, 11.5)
            d.fill(e, "#FFFFFF")
            d.outline(e, sw=3)
            d.fill(svgkit.circle(*part.p(x + 1.5, y - 1), 5.5), INK)
            d.fill(svgkit.circle(*part.p(x - 0.5, y + 1.5), 2), "#FFFFFF")
        elif kind == "closed":  # happy shut eyes
            d.stroke("M%s,%s Q%s,%s %s,%s" % (*map(fmt, part.p(x - 8, y - 1)), *map(fmt, part.p(x, y + 8)), *map(fmt, part.p(x + 8, y - 1))),
                     sw=3.5)
        else:  # dizzy swirls
            e = svgkit.ellipse(*part.p(x, y), 10, 11.5)
            d.fill(e, "#FFFFFF")
            d.outline(e, sw=3)
            pts = []
            for i in range(28):
                a = i * 0.45
                r = 1 + i * 0.28
                pts.append(part.p(x + r * math.cos(a * k), y + r * math.sin(a * k)))
            d.stroke(smooth(pts, closed=False), sw=2.2)


def draw_mouth(part, g, kind):
    d = part.d
    cx, my = BODY_C[0], 20.0
    if kind == "smile":
        m = svgkit.Shape(smooth(part.ps([(cx - 12, my + 3), (cx, my - 1), (cx + 12, my + 3), (cx + 7, my - 6), (cx, my - 8), (cx - 7, my - 6)]), tension=0.8))
        d.fill(m, "mouth")
        with d.group(clip=d.clip(m)):
            d.fill(svgkit.ellipse(*part.p(cx, my - 8), 6, 3.5), "gum")
            d.fill(svgkit.rrect(*part.p(cx - 3, my + 1.5), 6, 4.5, 1.5), "#FFFFFF")
        d.outline(m, sw=3)
    elif kind == "o":
        m = svgkit.ellipse(*part.p(cx, my - 3), 5.5, 6.5)
        d.fill(m, "mouth")
        d.outline(m, sw=3)
    else:  # a cheeky grin with the tongue out
        d.stroke("M%s,%s Q%s,%s %s,%s" % (*map(fmt, part.p(cx - 12, my + 2)), *map(fmt, part.p(cx, my - 8)), *map(fmt, part.p(cx + 12, my + 2))),
                 sw=3)
        t = svgkit.Shape(smooth(part.ps([(cx + 1, my - 3), (cx + 9, my - 3), (cx + 9, my - 10), (cx + 5, my - 13), (cx + 1, my - 9)]), tension=0.8))
        d.shape(t, "gum", sw=2.8, highlight=False, shift=1)


# ================================================================ one germ


def build_germ(n):
    g = GERMS[n]
    folder = os.path.join(HERE, "Germs_%d" % n)
    c = BODY_C
    body_pivot = (0.0, 2.0)
    parts = [
        Part(n, "foot_L", (-26, -14, 0, 6), (-13, -2), "root", 1),
        Part(n, "foot_R", (0, -14, 26, 6), (13, -2), "root", 1),
        Part(n, "arm_L", (-56, 10, -24, 46), (-30, 24), "body", 2),
        Part(n, "arm_R", (24, 10, 56, 46), (30, 24), "body", 2),
        Part(n, "antenna_L", (-34, 48, 4, 96), (-8, 58), "body", 3),
        Part(n, "antenna_R", (-4, 48, 34, 96), (8, 58), "body", 3),
        Part(n, "body", (-48, -16, 48, 92), body_pivot, "root", 4),
        Part(n, "eyes_open", (-28, 22, 28, 54), (0, EYE_Y), "body", 5, slot="eyes"),
        Part(n, "eyes_closed", (-28, 22, 28, 54), (0, EYE_Y), "body", 5, visible=False, slot="eyes"),
        Part(n, "eyes_dizzy", (-28, 22, 28, 54), (0, EYE_Y), "body", 5, visible=False, slot="eyes"),
        Part(n, "mouth_smile", (-18, 6, 18, 28), (0, 18), "body", 6, slot="mouth"),
        Part(n, "mouth_o", (-18, 6, 18, 28), (0, 18), "body", 6, visible=False, slot="mouth"),
        Part(n, "mouth_tongue", (-18, 6, 18, 28), (0, 18), "body", 6, visible=False, slot="mouth"),
    ]
    by = {p.name: p for p in parts}
    draw_feet(by["foot_L"], g, -1)
    draw_feet(by["foot_R"], g, 1)
    draw_arm(by["arm_L"], g, -1)
    draw_arm(by["arm_R"], g, 1)
    draw_antenna(by["antenna_L"], g, -1)
    draw_antenna(by["antenna_R"], g, 1)
    draw_body(by["body"], g)
    for kind in ("open", "closed", "dizzy"):
        draw_eyes(by["eyes_" + kind], g, kind)
    for kind in ("smile", "o", "tongue"):
        draw_mouth(by["mouth_" + kind], g, kind)
    for p in parts:
        p.save(folder)
    write_parts_json(folder, "Germs_%d" % n, parts, g)
    write_rig(folder, n, parts)
    _ = c


def write_parts_json(folder, name, parts, g):
    data = {
        "character": name,
        "origin": [0.0, 0.0],
        "space": "skeleton space: origin at the germ's feet, y up; the germ hunt shows it at scale %s" % g["scale"],
        "note": "pos: point of the picture's centre in the setup pose; pivot: point the part turns about; "
        "parent: the part (bone) it moves with; z: draw order, low first; slot: parts sharing a slot replace each other.",
        "parts": [
            {
                "name": p.name,
                "file": p.name + ".svg",
                "size": [p.w, p.h],
                "pos": [round(p.pos[0], 2), round(p.pos[1], 2)],
                "pivot": list(p.skel(*p.pivot)),
                "parent": p.parent,
                "z": p.z,
                "slot": p.slot,
                "visible": p.visible,
            }
            for p in parts
        ],
    }
    with open(os.path.join(folder, "parts.json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


# ================================================================ animations


def keys(kind, pairs, curve=None):
    """Timeline keys from (time, value) pairs: rotate takes angles, scale and translate (x, y)."""
    out = []
    for t, v in pairs:
        k = {"time": round(t, 3)}
        if kind == "rotate":
            k["angle"] = v
        else:
            k["x"], k["y"] = v
        if curve:
            k["curve"] = curve
        out.append(k)
    return out


EASE = [0.42, 0, 0.58, 1]


def anim_idle(n, f):
    """A happy wobble: the body squashes and stretches, arms wave, feelers sway (1.2 s)."""
    w = 1.0 + 0.3 * (n - 1) / 2  # each germ its own amount
    return {
        "bones": {
            "body": {
                "scale": keys("scale", [(0, (1, 1)), (0.3, (1 + 0.06 * w, 1 - 0.06 * w)), (0.6, (1 - 0.04 * w, 1 + 0.05 * w)),
                                        (0.9, (1 + 0.03 * w, 1 - 0.03 * w)), (1.2, (1, 1))], EASE),
                "rotate": keys("rotate", [(0, 0), (0.6, 4 * w), (1.2, 0)], EASE),
            },
            "arm_L": {"rotate": keys("rotate", [(0, 0), (0.3, -25), (0.6, 5), (0.9, -25), (1.2, 0)], EASE)},
            "arm_R": {"rotate": keys("rotate", [(0, 0), (0.3, 20), (0.6, -5), (0.9, 20), (1.2, 0)], EASE)},
            "antenna_L": {"rotate": keys("rotate", [(0, 0), (0.4, 12), (0.8, -8), (1.2, 0)], EASE)},
            "antenna_R": {"rotate": keys("rotate", [(0, 0), (0.4, -8), (0.8, 12), (1.2, 0)], EASE)},
            "eyes": {"translate": keys("translate", [(0, (0, 0)), (0.3, (-2 * f, 0)), (0.8, (2 * f, 0.5 * f)), (1.2, (0, 0))], EASE)},
        },
    }


def anim_idle_eb(n, f):
    """Eyes blink twice and the germ sticks its tongue out, leaning side to side (1.4 s)."""
    return {
        "bones": {
            "body": {
                "rotate": keys("rotate", [(0, 0), (0.35, 8), (0.75, -8), (1.1, 3), (1.4, 0)], EASE),
                "scale": keys("scale", [(0, (1, 1)), (0.35, (0.97, 1.04)), (0.75, (1.04, 0.96)), (1.4, (1, 1))], EASE),
            },
            "arm_L": {"rotate": keys("rotate", [(0, 0), (0.35, -35), (0.75, -10), (1.1, -35), (1.4, 0)], EASE)},
            "arm_R": {"rotate": keys("rotate", [(0, 0), (0.35, 10), (0.75, 35), (1.1, 10), (1.4, 0)], EASE)},
            "antenna_L": {"rotate": keys("rotate", [(0, 0), (0.2, 15), (0.5, -10), (0.9, 12), (1.4, 0)], EASE)},
            "antenna_R": {"rotate": keys("rotate", [(0, 0), (0.2, -15), (0.5, 10), (0.9, -12), (1.4, 0)], EASE)},
            "mouth": {"scale": keys("scale", [(0, (1, 1)), (0.25, (1.1, 1.1)), (1.1, (1.1, 1.1)), (1.3, (1, 1))])},
        },
        "slots": {
            "eyes": {"attachment": [
                {"time": 0, "name": "eyes_open"}, {"time": 0.45, "name": "eyes_closed"}, {"time": 0.58, "name": "eyes_open"},
                {"time": 0.72, "name": "eyes_closed"}, {"time": 0.85, "name": "eyes_open"}]},
            "mouth": {"attachment": [
                {"time": 0, "name": "mouth_smile"}, {"time": 0.25, "name": "mouth_tongue"}, {"time": 1.15, "name": "mouth_smile"}]},
        },
        "duration": 1.4,
    }


def anim_tap(n, f):
    """Zapped: a squash, dizzy eyes and an "o", a wobble, then a spin as it shrinks away (1.3 s)."""
    fade = [{"time": 0, "color": "FFFFFFFF"}, {"time": 0.95, "color": "FFFFFFFF"}, {"time": 1.3, "color": "FFFFFF00"}]
    slots = {s: {"color": fade} for s in ("foot_L", "foot_R", "arm_L", "arm_R", "antenna_L", "antenna_R", "body", "eyes", "mouth")}
    slots["eyes"]["attachment"] = [{"time": 0, "name": "eyes_dizzy"}]
    slots["mouth"]["attachment"] = [{"time": 0, "name": "mouth_o"}]
    return {
        "bones": {
            "root": {
                "scale": keys("scale", [(0, (1, 1)), (0.08, (1.25, 0.72)), (0.2, (0.86, 1.18)), (0.34, (1.05, 0.96)), (0.45, (1, 1)),
                                        (0.9, (1, 1)), (1.3, (0.05, 0.05))], EASE),
                "rotate": keys("rotate", [(0, 0), (0.45, 0), (0.55, -14), (0.65, 12), (0.75, -9), (0.85, 6), (0.9, 0), (1.3, 360)]),
                "translate": keys("translate", [(0, (0, 0)), (0.9, (0, 0)), (1.3, (0, 20 * f))], EASE),
            },
            "arm_L": {"rotate": keys("rotate", [(0, 0), (0.1, -60), (0.9, -50), (1.3, -60)])},
            "arm_R": {"rotate": keys("rotate", [(0, 0), (0.1, 60), (0.9, 50), (1.3, 60)])},
            "antenna_L": {"rotate": keys("rotate", [(0, 0), (0.1, 25), (0.3, -20), (0.5, 15), (0.7, -10), (0.9, 0)])},
            "antenna_R": {"rotate": keys("rotate", [(0, 0), (0.1, -25), (0.3, 20), (0.5, -15), (0.7, 10), (0.9, 0)])},
        },
        "slots": slots,
        "duration": 1.3,
    }


def write_rig(folder, n, parts):
    f = 1.0 / GERMS[n]["scale"]
    rig = {
        "note": "Animations of the germ hunt's germs (runtime skeleton format); written by make_germs.py.",
        "required": ["Idle", "Idle_EB", "Tap"],
        "animations": {"Idle": anim_idle(n, f), "Idle_EB": anim_idle_eb(n, f), "Tap": anim_tap(n, f)},
        "preview": [
            {"eyes_closed": {"show": True}, "mouth_tongue": {"show": True}},
            {"eyes_dizzy": {"show": True}, "mouth_o": {"show": True}},
            {"arm_L": {"rot": -25}, "arm_R": {"rot": 20}},
        ],
    }
    with open(os.path.join(folder, "rig.json"), "w") as fh:
        json.dump(rig, fh, indent=1)
        fh.write("\n")


if __name__ == "__main__":
    for k in [int(a) for a in sys.argv[1:]] or [1, 2, 3]:
        build_germ(k)
