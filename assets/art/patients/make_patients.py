#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Draws the layered parts of the four patients and of the title screen's dentist, one SVG per
part, and writes each character's parts.json (part, pivot, parent, z, position).

    python3 assets/art/patients/make_patients.py      (rewrites Character_1..4/ and Main_screen/)

The patients are drawn in design coordinates (768 x 1024, y up) around the open mouth at
(384, 530), which the room draws itself: the head has a hole there that "Open_mouth.png" and
"Open_mouth2.png" cover. The head turns about the mouth centre, so the hole stays under the lips.
Looks follow docs/art.md ("Patients"). Run by hand; the SVGs are the sources the skeleton packer
reads. Standard library only.
"""

import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ART, "room"))
sys.path.insert(0, os.path.join(os.path.dirname(ART), "tools"))

import svgkit  # noqa: E402
from svgkit import INK, Drawing, base, light, num, shade  # noqa: E402

from artkit import S, Frame, ellipse_pts, mix, poly, smooth  # noqa: E402
import mouth as M  # noqa: E402

MOUTH_C = (384.0, 530.0)

PATIENTS = {
    1: dict(boy=True, skin="#FFD5B8", skin_sh="#EDB08E", hair="#F27B35", hair_sh="#C85A1E", shirt="sky", style="tuft", freckles=True, pos=(382.47, 43.77)),
    2: dict(boy=True, skin="#A8693F", skin_sh="#86502C", hair="#2E211C", hair_sh="#1A120F", shirt="green", style="curls", freckles=False, pos=(403.97, 43.77)),
    3: dict(boy=False, skin="#F5C9A0", skin_sh="#DDA676", hair="#8A4B26", hair_sh="#683417", shirt="pink", style="pigtails", freckles=False, pos=(392.97, 44.37)),
    4: dict(boy=False, skin="#7B4A33", skin_sh="#5E3624", hair="#24181A", hair_sh="#120C0D", shirt="purple", style="puffs", freckles=False, pos=(392.97, 43.77)),
}

# Face layout (design points)
EYE_L, EYE_R = (270.0, 792.0), (498.0, 792.0)
BROW_Y = 862.0
NOSE = (384.0, 733.0)
CHEEK_L, CHEEK_R = (150.0, 676.0), (618.0, 676.0)
EAR_L, EAR_R = (62.0, 640.0), (706.0, 640.0)


class Part:
    """One picture of a character: drawn in design space into a canvas covering rect."""

    def __init__(self, name, rect, pivot, parent, z, visible=True, slot=None):
        self.name, self.rect, self.pivot, self.parent, self.z = name, rect, pivot, parent, z
        self.visible = visible
        self.slot = slot or name
        x0, y0, x1, y1 = rect
        self.w, self.h = int(round(x1 - x0)), int(round(y1 - y0))
        self.pos = ((x0 + x1) / 2.0, (y0 + y1) / 2.0)
        self.fr = Frame(self.w, self.h, self.pos)
        self.d = Drawing(self.w, self.h)

    def p(self, x, y):
        return self.fr.p(x, y)

    def ps(self, pts):
        return self.fr.ps(pts)

    def save(self, folder):
        os.makedirs(folder, exist_ok=True)
        self.d.save(folder, self.name)


def shaded(d, shape, color, shade_c, sw=6, highlight=True, shift=None):
    d.shape(shape, color, sw=sw, shade_color=shade_c, highlight=highlight, shift=shift)


# ================================================================ face pieces


def head_outline():
    return [(384 + (x - 384) * 0.965, y) for x, y in _HEAD]


_HEAD = [
        (384, 948), (250, 930), (150, 872), (92, 786), (70, 690), (66, 590), (84, 490), (128, 410),
        (200, 358), (290, 334), (384, 328), (478, 334), (568, 358), (640, 410), (684, 490), (702, 590),
        (698, 690), (676, 786), (618, 872), (518, 930),
]


def draw_head(part, c):
    d = part.d
    outline = smooth(part.ps(head_outline()))
    hole = smooth(list(reversed(part.ps(M.lip_outer(-16)))))
    full = outline + " " + hole
    cid = d.uid("c")
    d.defs(f'<clipPath id="{cid}"><path d="{full}" clip-rule="evenodd"/></clipPath>')
    d.add(f'<g clip-path="url(#{cid})">')
    d.add(f'<path d="{outline}" fill="{c["skin_sh"]}"/>')
    d.add(f'<path d="{outline}" fill="{c["skin"]}" transform="translate(-16,-20)"/>')
    # soft glow on the forehead, upper left
    hx, hy = part.p(250, 880)
    d.add(f'<ellipse cx="{num(hx)}" cy="{num(hy)}" rx="90" ry="40" fill="#FFFFFF" opacity="0.3" transform="rotate(-20 {num(hx)} {num(hy)})"/>')
    # chin shade under the mouth
    cx, cy = part.p(384, 345)
    d.add(f'<ellipse cx="{num(cx)}" cy="{num(cy)}" rx="150" ry="26" fill="{c["skin_sh"]}" opacity="0.6"/>')
    d.add("</g>")
    d.add(f'<path d="{outline}" fill="none" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
    # a thin line of the lips' shadow round the hole is covered by the lips; nothing to draw there


def draw_ear(part, c, left):
    d = part.d
    cx, cy = EAR_L if left else EAR_R
    s = -1 if left else 1
    pts = ellipse_pts(cx + s * 6, cy, 44, 62, 16)
    shp = S(smooth(part.ps(pts)))
    shaded(d, shp, c["skin"], c["skin_sh"], sw=6)
    inner = part.ps([(cx + s * 18, cy + 36), (cx + s * 30, cy + 6), (cx + s * 16, cy - 30)])
    d.stroke(smooth(inner, closed=False), sw=5, color=c["skin_sh"])


def draw_nose(part, c):
    x, y = NOSE
    shp = S(smooth(part.ps(ellipse_pts(x, y, 24, 17, 12))))
    shaded(part.d, shp, c["skin_sh"], mix(c["skin_sh"], INK, 0.2), sw=4)


def draw_cheeks(part, c):
    d = part.d
    for cx, cy in (CHEEK_L, CHEEK_R):
        x, y = part.p(cx, cy)
        d.add(f'<ellipse cx="{num(x)}" cy="{num(y)}" rx="44" ry="26" fill="#FF9DBB" opacity="0.6"/>')
        if c["freckles"]:
            for fx, fy in ((-22, 8), (-6, 14), (10, 6), (24, 14), (2, -4)):
                d.fill(svgkit.circle(x + fx, y - fy, 3.6), "#E89A6F")


def eye_open(d, x, y, girl, big=1.0):
    rx, ry = 31 * big, 38 * big
    d.fill(svgkit.ellipse(x, y, rx, ry), INK)
    d.fill(svgkit.circle(x - rx * 0.32, y - ry * 0.36, 9 * big), "#FFFFFF")
    d.fill(svgkit.circle(x + rx * 0.3, y + ry * 0.36, 4 * big), "#FFFFFF", opacity=0.7)
    if girl:
        return True
    return False


def lashes(d, x, y, side):
    # two lashes at the outer corner
    for k, (dx, dy) in enumerate(((26, -22), (32, -6))):
        ax, ay = x + side * 20, y - 24 + k * 14
        d.stroke(f"M{num(ax)},{num(ay)} l{num(side * 12)},{num(-8 + k * 4)}", sw=5)


def draw_eyes(part, c, kind):
    d = part.d
    girl = not c["boy"]
    for (ex, ey), side in ((EYE_L, -1), (EYE_R, 1)):
        x, y = part.p(ex, ey)
        if kind == "open":
            eye_open(d, x, y, girl)
            if girl:
                lashes(d, x, y, side)
        elif kind == "closed":  # blink: soft lid lines
            d.stroke(f"M{num(x - 28)},{num(y)} Q{num(x)},{num(y + 18)} {num(x + 28)},{num(y)}", sw=7)
            if girl:
                d.stroke(f"M{num(x + side * 26)},{num(y - 2)} l{num(side * 10)},{num(-6)}", sw=5)
        elif kind == "pain":  # squeezed shut: > <
            k = -side
            d.stroke(f"M{num(x - k * 26)},{num(y - 20)} L{num(x + k * 22)},{num(y)} L{num(x - k * 26)},{num(y + 20)}", sw=8)
        elif kind == "sad":  # big wet eyes, lids drooping at the outside
            eye_open(d, x, y + 4, girl, big=1.08)
            d.fill(svgkit.circle(x + 10, y - 8, 5), "#FFFFFF")
            lid = f"M{num(x - 34)},{num(y - 18 - side * 10)} Q{num(x)},{num(y - 40)} {num(x + 34)},{num(y - 18 + side * 10)}"
            d.stroke(lid, sw=6)
            d.add(f'<path d="M{num(x - 26)},{num(y + 34)} Q{num(x)},{num(y + 46)} {num(x + 26)},{num(y + 34)}" fill="none" stroke="{light("sky")}" stroke-width="6" stroke-linecap="round"/>')
        elif kind == "weird":  # dizzy swirls
            pts = []
            for i in range(46):
                a = i * 0.42 * side
                r = 2 + i * 0.62
                pts.append((x + r * math.cos(a), y + r * math.sin(a)))
            d.fill(svgkit.circle(x, y, 31), "#FFFFFF")
            d.outline(svgkit.circle(x, y, 31), sw=4.5)
            d.stroke(smooth(pts, closed=False), sw=5)


def draw_brow(part, c, left):
    x, y = part.p(*(EYE_L if left else EYE_R))
    y = part.p(0, BROW_Y)[1]
    s = -1 if left else 1
    d = f"M{num(x - 30 * -s)},{num(y + 6)} Q{num(x)},{num(y - 8)} {num(x + 30 * -s)},{num(y + 2)}"
    part.d.stroke(d, sw=13, color=INK)
    part.d.stroke(d, sw=7, color=c["hair"])


def draw_tears(part, left):
    ex, ey = EYE_L if left else EYE_R
    d = part.d
    x, y = part.p(ex + (-18 if left else 18), ey - 52)
    drop = S(f"M{num(x)},{num(y - 16)} C{num(x + 12)},{num(y)} {num(x + 12)},{num(y + 14)} {num(x)},{num(y + 14)} C{num(x - 12)},{num(y + 14)} {num(x - 12)},{num(y)} {num(x)},{num(y - 16)} Z")
    d.shape(drop, "sky", sw=4)


def draw_sweat(part):
    d = part.d
    x, y = part.p(620, 880)
    drop = S(f"M{num(x)},{num(y - 24)} C{num(x + 18)},{num(y)} {num(x + 18)},{num(y + 20)} {num(x)},{num(y + 20)} C{num(x - 18)},{num(y + 20)} {num(x - 18)},{num(y)} {num(x)},{num(y - 24)} Z")
    d.shape(drop, "sky", sw=4.5)
    x2, y2 = part.p(150, 870)
    drop2 = S(f"M{num(x2)},{num(y2 - 16)} C{num(x2 + 12)},{num(y2)} {num(x2 + 12)},{num(y2 + 13)} {num(x2)},{num(y2 + 13)} C{num(x2 - 12)},{num(y2 + 13)} {num(x2 - 12)},{num(y2)} {num(x2)},{num(y2 - 16)} Z")
    d.shape(drop2, "sky", sw=4)


def draw_stars(part):
    d = part.d
    for (x, y, r, col) in ((196, 950, 30, "yellow"), (384, 996, 24, "pink"), (574, 955, 30, "yellow")):
        px, py = part.p(x, y)
        shp = svgkit.star(px, py, r, r * 0.48)
        d.shape(shp, col, sw=4)


# ================================================================ hair


def hair_cap_points(style):
    """Front hair over the forehead, per style (design points, closed)."""
    if style == "tuft":  # short, with a big round front tuft
        return [
            (70, 700), (80, 820), (130, 904), (220, 958), (330, 980), (450, 978), (560, 952), (640, 894),
            (690, 800), (700, 700), (660, 760), (640, 850), (590, 880), (520, 870), (470, 892), (400, 880),
            (330, 898), (260, 880), (190, 890), (130, 850), (100, 770),
        ]
    if style == "curls":
        return None
    if style == "pigtails":  # fringe
        return [
            (72, 660), (76, 800), (120, 900), (220, 965), (384, 990), (548, 965), (648, 900), (692, 800),
            (696, 660), (664, 740), (640, 840), (580, 872), (500, 864), (440, 880), (384, 866), (328, 880),
            (268, 864), (188, 872), (128, 840), (104, 740),
        ]
    if style == "puffs":  # smooth hair line, the puffs are separate
        return [
            (74, 690), (82, 810), (130, 900), (230, 962), (384, 985), (538, 962), (638, 900), (686, 810),
            (694, 690), (662, 770), (630, 850), (560, 890), (470, 900), (384, 892), (298, 900), (208, 890),
            (138, 850), (106, 770),
        ]


def curl_circles():
    """Circles that together make a cap of tight curls over the top of the head."""
    out = []
    n = 26
    for i in range(n + 1):  # outer edge
        a = math.pi * (0.03 + 0.94 * i / n)
        out.append((384 - math.cos(a) * 322, 690 + math.sin(a) * 286, 30))
    hair_y = lambda x: 886 - 150 * (min(1.0, abs(x - 384) / 300)) ** 2  # noqa: E731
    for k in range(15):  # hair line
        x = 96 + k * (576 / 14)
        out.append((x, hair_y(x), 24))
    for gy in range(700, 990, 40):
        for gx in range(80, 700, 40):
            x = gx + (20 if (gy // 40) % 2 else 0)
            if ((x - 384) / 310) ** 2 + ((gy - 690) / 276) ** 2 < 1 and gy > hair_y(x) + 10:
                out.append((x, gy, 28))
    return out


def draw_curls(part, hs, hsh):
    d = part.d
    circles = [(part.p(x, y), r) for x, y, r in curl_circles()]
    for (x, y), r in circles:  # one outline round the whole mass
        d.add(f'<circle cx="{num(x)}" cy="{num(y)}" r="{num(r)}" fill="{INK}" stroke="{INK}" stroke-width="12"/>')
    for (x, y), r in circles:
        d.add(f'<circle cx="{num(x)}" cy="{num(y)}" r="{num(r)}" fill="{hsh}"/>')
    for (x, y), r in circles:  # each curl lit from the top left
        d.add(f'<circle cx="{num(x - 5)}" cy="{num(y - 6)}" r="{num(r - 4)}" fill="{hs}"/>')
    for (x, y), r in circles[::3]:
        d.stroke(svgkit.arc_path(x - 2, y - 2, r * 0.5, 200, 290), sw=4, color="#FFFFFF", opacity=0.22)


def draw_hair_front(part, c):
    d = part.d
    st = c["style"]
    hs, hsh = c["hair"], c["hair_sh"]
    if st == "curls":
        draw_curls(part, hs, hsh)
        return
    pts = hair_cap_points(st)
    shp = S(smooth(part.ps(pts)))
    shaded(d, shp, hs, hsh, sw=6, highlight=False, shift=18)
    # shine streaks on the hair, top left
    d.stroke(smooth(part.ps([(190, 920), (260, 955), (330, 968)]), closed=False), sw=9, color="#FFFFFF", opacity=0.35)
    # strands
    if st == "tuft":
        d.stroke(smooth(part.ps([(300, 895), (340, 930), (400, 940)]), closed=False), sw=5, color=hsh)
        d.stroke(smooth(part.ps([(520, 872), (560, 905), (600, 930)]), closed=False), sw=5, color=hsh)
        # the big round tuft on the front
        tuft = [(330, 955), (340, 998), (392, 1018), (444, 1000), (452, 968), (420, 950), (400, 976), (380, 968)]
        shp2 = S(smooth(part.ps(tuft)))
        shaded(d, shp2, hs, hsh, sw=6, highlight=False)
        d.stroke(smooth(part.ps([(372, 994), (396, 1002), (420, 990)]), closed=False), sw=6, color="#FFFFFF", opacity=0.4)
    elif st == "pigtails":
        for s in (-1, 1):  # the bobbles where the pigtails are tied
            bx, by = part.p(384 + s * 300, 756)
            shaded(d, svgkit.circle(bx, by - 16, 19), base("yellow"), shade("yellow"), sw=5)
            shaded(d, svgkit.circle(bx, by + 16, 19), base("yellow"), shade("yellow"), sw=5)
        for x0 in (240, 330, 440, 530):
            d.stroke(smooth(part.ps([(x0, 930), (x0 + 6, 900), (x0 + 2, 876)]), closed=False), sw=5, color=hsh)
        sx, sy = part.p(520, 918)  # her yellow star hair clip
        d.shape(svgkit.star(sx, sy, 30, 14, rot=-80), "yellow", sw=5)
    elif st == "puffs":
        for s in (-1, 1):  # yellow bows at the puffs' base
            bx, by = part.p(384 + s * 214, 882)
            for k in (-1, 1):
                wing = svgkit.rounded_polygon([(bx, by), (bx + k * 34, by - 22), (bx + k * 34, by + 22)], 8)
                shaded(d, wing, base("yellow"), shade("yellow"), sw=5)
            shaded(d, svgkit.circle(bx, by, 11), base("yellow"), shade("yellow"), sw=5)
        d.stroke(smooth(part.ps([(384, 978), (384, 940), (384, 895)]), closed=False), sw=5, color=hsh)
        for x0 in (250, 320, 450, 520):
            d.stroke(smooth(part.ps([(x0, 950), (x0 + (20 if x0 < 384 else -20), 925), (x0 + (40 if x0 < 384 else -40), 900)]), closed=False), sw=4, color=hsh)


def draw_hair_back(part, c):
    """Behind the head: pigtails, puffs with bows, or the back of short hair."""
    d = part.d
    st = c["style"]
    hs, hsh = c["hair"], c["hair_sh"]
    # back of the head (fills the silhouette above the ears)
    back = [(60, 640), (66, 820), (130, 930), (250, 990), (384, 1008), (518, 990), (638, 930), (702, 820), (708, 640), (600, 700), (384, 720), (168, 700)]
    if st == "curls":
        back = [(50, 620), (60, 820), (130, 940), (250, 1000), (384, 1016), (518, 1000), (638, 940), (708, 820), (718, 620), (600, 700), (384, 720), (168, 700)]
    shp = S(smooth(part.ps(back)))
    shaded(d, shp, hsh, mix(hsh, INK, 0.3), sw=6, highlight=False, shift=10)
    if st == "pigtails":
        for s in (-1, 1):
            ax = 384 + s * 296
            tail = [(ax - s * 30, 790), (ax + s * 30, 790), (ax + s * 66, 720), (ax + s * 76, 610), (ax + s * 60, 500), (ax + s * 30, 450), (ax + s * 30, 530), (ax + s * 24, 640), (ax - s * 10, 720)]
            t = S(smooth(part.ps(tail)))
            shaded(d, t, hs, hsh, sw=6, highlight=False, shift=12)
            d.stroke(smooth(part.ps([(ax + s * 36, 750), (ax + s * 56, 650), (ax + s * 50, 540)]), closed=False), sw=5, color=hsh)
    if st == "puffs":
        for s in (-1, 1):
            cx, cy = 384 + s * 262, 918
            px, py = part.p(cx, cy)
            puff = S(smooth([(px + 80 * math.cos(a) * (1 + 0.06 * math.sin(7 * a)), py + 76 * math.sin(a) * (1 + 0.06 * math.sin(7 * a))) for a in [i * math.pi / 12 for i in range(24)]]))
            shaded(d, puff, hs, hsh, sw=6, highlight=False, shift=14)
            d.stroke(svgkit.arc_path(px - 16, py - 18, 44, 200, 260), sw=8, color="#FFFFFF", opacity=0.3)


# ================================================================ body and arms


def draw_body(part, c):
    d = part.d
    shirt = c["shirt"]
    torso = S(smooth(part.ps([(70, 0), (84, 220), (150, 320), (260, 370), (384, 380), (508, 370), (618, 320), (684, 220), (698, 0)])))
    d.shape(torso, shirt, sw=6)
    neck = S(smooth(part.ps([(310, 330), (320, 400), (384, 412), (448, 400), (458, 330), (384, 300)])))
    shaded(d, neck, c["skin"], c["skin_sh"], sw=6, highlight=False)
    # the clinic's paper bib with its border and chain clip
    bib = svgkit.rounded_polygon(part.ps([(200, 330), (568, 330), (540, 60), (228, 60)]), 26)
    d.shape(bib, "sky", sw=6, highlight=False)
    inner = svgkit.rounded_polygon(part.ps([(218, 318), (550, 318), (524, 78), (244, 78)]), 20)
    d.fill(inner, light("sky"))
    d.stroke(smooth(part.ps([(200, 330), (260, 352), (384, 360), (508, 352), (568, 330)]), closed=False), sw=4, color=INK, extra=' stroke-dasharray="2 9"')
    for x in (200, 568):
        px, py = part.p(x, 330)
        shaded(d, svgkit.circle(px, py, 10), base("grey"), shade("grey"), sw=4)
    # sleeves
    for s in (-1, 1):
        sl = S(smooth(part.ps([(384 + s * 300, 300), (384 + s * 330, 200), (384 + s * 290, 150), (384 + s * 250, 250)])))
        d.shape(sl, shirt, sw=6, highlight=False)


def draw_arm(part, c, left):
    """Forearm and mitten hand, raised to the cheek (the setup pose keeps it lower, behind the tray)."""
    d = part.d
    s = -1 if left else 1
    hx, hy = 384 + s * 318, 470
    ex, ey = 384 + s * 300, 170
    arm = S(smooth(part.ps([(ex - 34, ey), (hx - 30, hy - 40), (hx + 30, hy - 40), (ex + 34, ey)]), tension=0.5))
    d.shape(arm, c["shirt"], sw=6, highlight=False)
    cuff = svgkit.rrect(*part.p(hx - 38, hy - 30), 76, 26, 12)
    d.shape(cuff, "#FFFFFF", sw=5, highlight=False, shade_color=light(c["shirt"]))
    hand = S(smooth(part.ps([(hx - 36, hy - 20), (hx - 40, hy + 30), (hx - 18, hy + 62), (hx + 14, hy + 64), (hx + 36, hy + 36), (hx + 36, hy - 20)])))
    shaded(d, hand, c["skin"], c["skin_sh"], sw=6)
    thumb = S(smooth(part.ps([(hx - s * 30, hy + 8), (hx - s * 58, hy + 30), (hx - s * 52, hy + 50), (hx - s * 26, hy + 36)])))
    shaded(d, thumb, c["skin"], c["skin_sh"], sw=5, highlight=False)
    for k in (-12, 4, 20):
        d.stroke(smooth(part.ps([(hx + k * s * 0.6 + s * 6, hy + 58), (hx + k * s * 0.6 + s * 6, hy + 40)]), closed=False), sw=4, color=c["skin_sh"])


# ================================================================ assembling a patient


def build_patient(n):
    c = PATIENTS[n]
    folder = os.path.join(HERE, "Character_%d" % n)
    parts = []

    def part(name, rect, pivot, parent, z, fn, visible=True, slot=None):
        p = Part(name, rect, pivot, parent, z, visible, slot)
        fn(p)
        p.save(folder)
        parts.append(p)
        return p

    # z order (back to front)
    part("hair_back", (0, 340, 768, 1070), MOUTH_C, "head", 1, lambda p: draw_hair_back(p, c))
    part("body", (60, 0, 708, 420), (384, 200), "root", 2, lambda p: draw_body(p, c))
    part("ear_L", (24, 560, 134, 720), EAR_L, "head", 3, lambda p: draw_ear(p, c, True))
    part("ear_R", (634, 560, 744, 720), EAR_R, "head", 3, lambda p: draw_ear(p, c, False))
    part("head", (56, 318, 712, 970), MOUTH_C, "body", 4, lambda p: draw_head(p, c))
    part("cheeks", (96, 640, 672, 712), (384, 676), "head", 5, lambda p: draw_cheeks(p, c))
    part("nose", (356, 710, 412, 756), NOSE, "head", 6, lambda p: draw_nose(p, c))
    eyes_rect = (214, 730, 554, 850)
    for kind in ("open", "closed", "pain", "sad", "weird"):
        part("eyes_" + kind, eyes_rect, (384, 792), "head", 7, lambda p, k=kind: draw_eyes(p, c, k), visible=(kind == "open"), slot="eyes")
    part("brow_L", (222, 836, 318, 888), (EYE_L[0], BROW_Y), "head", 8, lambda p: draw_brow(p, c, True))
    part("brow_R", (450, 836, 546, 888), (EYE_R[0], BROW_Y), "head", 8, lambda p: draw_brow(p, c, False))
    part("tears_L", (200, 700, 300, 760), (EYE_L[0] - 18, 740), "head", 9, lambda p: draw_tears(p, True), visible=False)
    part("tears_R", (468, 700, 568, 760), (EYE_R[0] + 18, 740), "head", 9, lambda p: draw_tears(p, False), visible=False)
    hair_rect = (30, 640, 738, 1060)
    part("hair_front", hair_rect, MOUTH_C, "head", 10, lambda p: draw_hair_front(p, c))
    part("sweat", (110, 830, 660, 920), (620, 880), "head", 11, lambda p: draw_sweat(p), visible=False)
    part("stars", (160, 920, 610, 1040), (384, 980), "head", 11, lambda p: draw_stars(p), visible=False)
    part("arm_L", (0, 130, 180, 560), (84, 170), "body", 12, lambda p: draw_arm(p, c, True))
    part("arm_R", (588, 130, 768, 560), (684, 170), "body", 12, lambda p: draw_arm(p, c, False))
    write_parts_json(folder, "Character_%d" % n, c["pos"], parts, extra={"arm_rest_offset_y": ARM_REST_DY})
    return parts


# ================================================================ the title screen's dentist
# Drawn in the skeleton's own space: origin between the feet, y up, about 800 tall; the main
# screen shows it at (560, 50) at scale 0.85.

DENT = dict(skin="#FFDCC2", skin_sh="#EDB596", hair="#6B4226", hair_sh="#4A2C18", scrubs="mint")
D_HEAD = (0.0, 655.0)
D_EYE_L, D_EYE_R = (-44.0, 672.0), (44.0, 672.0)
D_SHOULDER_L, D_SHOULDER_R = (-118.0, 505.0), (118.0, 505.0)
D_ELBOW_R = (176.0, 400.0)
D_ELBOW_L = (-170.0, 360.0)


def d_coat(part):
    d = part.d
    coat = S(smooth(part.ps([(-150, 0), (-160, 300), (-150, 470), (-118, 520), (-40, 548), (40, 548), (118, 520), (150, 470), (160, 300), (150, 0)]), tension=0.8))
    d.shadow(coat, dy=8, std=5)
    d.shape(coat, "#FFFFFF", sw=6, shade_color=base("grey"))
    vee = S(smooth(part.ps([(-52, 548), (0, 440), (52, 548)]), closed=True, tension=0.3))
    d.shape(vee, DENT["scrubs"], sw=5, highlight=False)
    neck = S(smooth(part.ps([(-34, 520), (-30, 560), (0, 572), (30, 560), (34, 520), (0, 500)])))
    shaded(d, neck, DENT["skin"], DENT["skin_sh"], sw=5, highlight=False)
    # lapels and buttons
    d.stroke(smooth(part.ps([(-58, 548), (-24, 420), (0, 300)]), closed=False), sw=5)
    d.stroke(smooth(part.ps([(58, 548), (24, 420), (0, 300)]), closed=False), sw=5)
    d.stroke(smooth(part.ps([(0, 300), (0, 0)]), closed=False), sw=4)
    for y in (260, 180, 100):
        x, yy = part.p(14, y)
        shaded(d, svgkit.circle(x, yy, 7), base("grey"), shade("grey"), sw=3)
    # breast pocket with a pen and a tooth badge
    pocket = svgkit.rrect(*part.p(-112, 420), 60, 54, 12)
    d.shape(pocket, "#FFFFFF", sw=4, highlight=False, shade_color=base("grey"))
    pen = svgkit.rrect(*part.p(-96, 448), 12, 40, 6)
    d.shape(pen, "blue", sw=3.5, highlight=False)
    bx, by = part.p(82, 400)
    d.shape(svgkit.circle(bx, by, 24), "sky", sw=4)
    d.shape(svgkit.tooth(bx, by + 1, 26, 28), "tooth", sw=3)
    # stethoscope
    d.stroke(smooth(part.ps([(-40, 546), (-70, 470), (-52, 380), (0, 350)]), closed=False), sw=11, color=INK)
    d.stroke(smooth(part.ps([(-40, 546), (-70, 470), (-52, 380), (0, 350)]), closed=False), sw=5, color=base("purple"))
    x, y = part.p(0, 345)
    d.shape(svgkit.circle(x, y, 15), "grey", sw=4)


def d_head(part):
    d = part.d
    cx, cy = D_HEAD
    face = S(smooth(part.ps([(cx, cy + 128), (cx - 92, cy + 110), (cx - 124, cy + 30), (cx - 118, cy - 50), (cx - 80, cy - 105), (cx, cy - 124), (cx + 80, cy - 105), (cx + 118, cy - 50), (cx + 124, cy + 30), (cx + 92, cy + 110)])))
    shaded(d, face, DENT["skin"], DENT["skin_sh"], sw=6, shift=12)
    # nose
    nx, ny = part.p(cx, cy - 22)
    shaded(d, svgkit.ellipse(nx, ny, 14, 11), DENT["skin_sh"], mix(DENT["skin_sh"], INK, 0.2), sw=3.5, highlight=False)
    for (ex, ey) in ((cx - 76, cy - 36), (cx + 76, cy - 36)):
        x, y = part.p(ex, ey)
        d.add(f'<ellipse cx="{num(x)}" cy="{num(y)}" rx="26" ry="15" fill="#FF9DBB" opacity="0.6"/>')


def d_ear(part, left):
    d = part.d
    s = -1 if left else 1
    cx, cy = D_HEAD[0] + s * 120, D_HEAD[1] - 8
    shp = S(smooth(part.ps(ellipse_pts(cx, cy, 24, 34, 12))))
    shaded(d, shp, DENT["skin"], DENT["skin_sh"], sw=5)
    d.stroke(smooth(part.ps([(cx + s * 4, cy + 18), (cx + s * 10, cy), (cx + s * 2, cy - 16)]), closed=False), sw=4, color=DENT["skin_sh"])


def d_hair_back(part):
    d = part.d
    cx, cy = D_HEAD
    bun = svgkit.circle(*part.p(cx + 10, cy + 150), 60)
    shaded(d, bun, DENT["hair"], DENT["hair_sh"], sw=6, highlight=False, shift=10)
    d.stroke(svgkit.arc_path(*part.p(cx - 6, cy + 160), 34, 190, 280), sw=6, color="#FFFFFF", opacity=0.3)
    back = S(smooth(part.ps([(cx - 132, cy - 20), (cx - 130, cy + 80), (cx - 70, cy + 134), (cx, cy + 144), (cx + 70, cy + 134), (cx + 130, cy + 80), (cx + 132, cy - 20), (cx, cy + 40)])))
    shaded(d, back, DENT["hair_sh"], mix(DENT["hair_sh"], INK, 0.3), sw=6, highlight=False, shift=8)


def d_hair_front(part):
    d = part.d
    cx, cy = D_HEAD
    fr = S(smooth(part.ps([(cx - 128, cy + 10), (cx - 118, cy + 90), (cx - 60, cy + 136), (cx + 20, cy + 140), (cx + 96, cy + 112), (cx + 128, cy + 40), (cx + 126, cy - 6), (cx + 100, cy + 56), (cx + 40, cy + 80), (cx - 20, cy + 96), (cx - 70, cy + 70), (cx - 104, cy + 40)])))
    shaded(d, fr, DENT["hair"], DENT["hair_sh"], sw=6, highlight=False, shift=10)
    d.stroke(smooth(part.ps([(cx - 70, cy + 110), (cx - 10, cy + 126), (cx + 50, cy + 118)]), closed=False), sw=7, color="#FFFFFF", opacity=0.3)
    # head mirror on a band
    d.stroke(smooth(part.ps([(cx - 124, cy + 50), (cx - 60, cy + 104), (cx + 20, cy + 114), (cx + 100, cy + 86), (cx + 126, cy + 50)]), closed=False), sw=14, color=INK)
    d.stroke(smooth(part.ps([(cx - 124, cy + 50), (cx - 60, cy + 104), (cx + 20, cy + 114), (cx + 100, cy + 86), (cx + 126, cy + 50)]), closed=False), sw=7, color=base("grey"))
    mx, my = part.p(cx + 34, cy + 128)
    d.shape(svgkit.circle(mx, my, 34), "grey", sw=5)
    d.fill(svgkit.circle(mx, my, 22), d.radial([(0, "#FFFFFF", 1), (1, light("sky"), 1)]))
    d.outline(svgkit.circle(mx, my, 22), sw=3.5)
    d.fill(svgkit.circle(mx, my, 6), INK)


def d_eyes(part, kind):
    d = part.d
    for ex, ey in (D_EYE_L, D_EYE_R):
        x, y = part.p(ex, ey)
        if kind == "open":
            d.fill(svgkit.ellipse(x, y, 17, 22), INK)
            d.fill(svgkit.circle(x - 6, y - 8, 6), "#FFFFFF")
            d.stroke(f"M{num(x - 20)},{num(y - 32)} Q{num(x)},{num(y - 44)} {num(x + 20)},{num(y - 32)}", sw=7, color=DENT["hair_sh"])
        elif kind == "closed":
            d.stroke(f"M{num(x - 18)},{num(y)} Q{num(x)},{num(y + 12)} {num(x + 18)},{num(y)}", sw=6)
            d.stroke(f"M{num(x - 20)},{num(y - 32)} Q{num(x)},{num(y - 44)} {num(x + 20)},{num(y - 32)}", sw=7, color=DENT["hair_sh"])
        elif kind == "happy":  # ^ ^
            d.stroke(f"M{num(x - 18)},{num(y + 6)} Q{num(x)},{num(y - 20)} {num(x + 18)},{num(y + 6)}", sw=7)
            d.stroke(f"M{num(x - 20)},{num(y - 36)} Q{num(x)},{num(y - 50)} {num(x + 20)},{num(y - 36)}", sw=7, color=DENT["hair_sh"])


def d_mouth(part, kind):
    d = part.d
    x, y = part.p(D_HEAD[0], D_HEAD[1] - 62)
    if kind == "smile":
        m = S(f"M{num(x - 40)},{num(y - 8)} Q{num(x)},{num(y + 4)} {num(x + 40)},{num(y - 8)} Q{num(x + 36)},{num(y + 34)} {num(x)},{num(y + 36)} Q{num(x - 36)},{num(y + 34)} {num(x - 40)},{num(y - 8)} Z")
        d.fill(m, base("mouth"))
        with d.group(clip=d.clip(m)):
            d.fill(svgkit.rrect(x - 40, y - 14, 80, 16, 6), "#FFFFFF")
            d.fill(svgkit.ellipse(x, y + 34, 22, 12), base("gum"))
        d.outline(m, sw=5)
    else:  # a big open laugh
        m = S(f"M{num(x - 46)},{num(y - 14)} Q{num(x)},{num(y - 2)} {num(x + 46)},{num(y - 14)} Q{num(x + 44)},{num(y + 50)} {num(x)},{num(y + 52)} Q{num(x - 44)},{num(y + 50)} {num(x - 46)},{num(y - 14)} Z")
        d.fill(m, base("mouth"))
        with d.group(clip=d.clip(m)):
            d.fill(svgkit.rrect(x - 46, y - 20, 92, 18, 6), "#FFFFFF")
            d.fill(svgkit.ellipse(x, y + 50, 28, 18), base("gum"))
        d.outline(m, sw=5)


def d_upper_arm(part, left):
    d = part.d
    sx, sy = D_SHOULDER_L if left else D_SHOULDER_R
    ex, ey = D_ELBOW_L if left else D_ELBOW_R
    arm = S(smooth(part.ps([(sx - 30, sy + 16), (ex - 30, ey), (ex + 30, ey - 6), (sx + 30, sy - 10)]), tension=0.5))
    d.shape(arm, "#FFFFFF", sw=6, shade_color=base("grey"), highlight=False)


def d_forearm_wave(part):
    d = part.d
    ex, ey = D_ELBOW_R
    hx, hy = ex + 18, ey + 150
    arm = S(smooth(part.ps([(ex - 30, ey - 10), (hx - 26, hy - 34), (hx + 26, hy - 30), (ex + 32, ey + 4)]), tension=0.5))
    d.shape(arm, "#FFFFFF", sw=6, shade_color=base("grey"), highlight=False)
    cuff = svgkit.rrect(*part.p(hx - 30, hy - 22), 60, 22, 10)
    d.shape(cuff, DENT["scrubs"], sw=5, highlight=False)
    glove = S(smooth(part.ps([(hx - 30, hy - 20), (hx - 34, hy + 30), (hx - 16, hy + 64), (hx + 14, hy + 66), (hx + 34, hy + 34), (hx + 30, hy - 20)])))
    d.shape(glove, "sky", sw=6)
    thumb = S(smooth(part.ps([(hx - 28, hy + 4), (hx - 56, hy + 26), (hx - 50, hy + 44), (hx - 24, hy + 32)])))
    d.shape(thumb, "sky", sw=5, highlight=False)
    for k in (-12, 4, 20):
        d.stroke(smooth(part.ps([(hx + k * 0.8, hy + 62), (hx + k * 0.8, hy + 42)]), closed=False), sw=4, color=shade("sky"))


def d_forearm_brush(part):
    """Left forearm holding a giant toothbrush upright."""
    d = part.d
    ex, ey = D_ELBOW_L
    hx, hy = ex + 40, ey + 110
    arm = S(smooth(part.ps([(ex - 30, ey + 6), (hx - 28, hy - 20), (hx + 24, hy - 34), (ex + 30, ey - 8)]), tension=0.5))
    d.shape(arm, "#FFFFFF", sw=6, shade_color=base("grey"), highlight=False)
    # the brush: handle through the fist, head high up
    bx = hx + 4
    handle = svgkit.rrect(*part.p(bx - 15, hy + 250), 30, 330, 15)
    d.shadow(handle, dy=6)
    d.shape(handle, "pink", sw=6)
    head = svgkit.rrect(*part.p(bx - 22, hy + 330), 44, 96, 14)
    d.shape(head, "pink", sw=6)
    bristle = svgkit.rrect(*part.p(bx + 18, hy + 326), 36, 88, 10)
    d.shape(bristle, "#FFFFFF", sw=5, shade_color=light("sky"))
    for k in range(5):
        x, y = part.p(bx + 22, hy + 316 - k * 16)
        d.stroke(f"M{num(x)},{num(y)} h26", sw=3, color=base("sky"))
    paste = S(smooth(part.ps([(bx + 20, hy + 340), (bx + 44, hy + 350), (bx + 62, hy + 334), (bx + 56, hy + 300), (bx + 44, hy + 320), (bx + 30, hy + 322)])))
    d.shape(paste, "mint", sw=4)
    cuff = svgkit.rrect(*part.p(hx - 30, hy - 12), 60, 22, 10)
    d.shape(cuff, DENT["scrubs"], sw=5, highlight=False)
    fist = S(smooth(part.ps([(hx - 30, hy - 12), (hx - 34, hy + 30), (hx - 10, hy + 52), (hx + 26, hy + 48), (hx + 36, hy + 12), (hx + 30, hy - 14)])))
    d.shape(fist, "sky", sw=6)
    for k in (12, 28):
        d.stroke(smooth(part.ps([(hx - 30, hy + k), (hx + 4, hy + k + 2)]), closed=False), sw=4, color=shade("sky"))


def build_dentist():
    folder = os.path.join(HERE, "Main_screen")
    parts = []

    def part(name, rect, pivot, parent, z, fn, visible=True, slot=None):
        p = Part(name, rect, pivot, parent, z, visible, slot)
        fn(p)
        p.save(folder)
        parts.append(p)
        return p

    hx, hy = D_HEAD
    part("hair_back", (-150, 490, 150, 860), (hx, hy - 100), "head", 1, d_hair_back)
    part("upperarm_L", (-210, 330, -80, 540), D_SHOULDER_L, "body", 2, lambda p: d_upper_arm(p, True))
    part("upperarm_R", (80, 370, 220, 540), D_SHOULDER_R, "body", 2, lambda p: d_upper_arm(p, False))
    part("forearm_R", (100, 350, 250, 640), D_ELBOW_R, "upperarm_R", 3, d_forearm_wave)
    part("body", (-175, -10, 175, 590), (0.0, 300.0), "root", 4, d_coat)
    part("ear_L", (-150, 600, -90, 700), (hx - 120, hy - 8), "head", 5, lambda p: d_ear(p, True))
    part("ear_R", (90, 600, 150, 700), (hx + 120, hy - 8), "head", 5, lambda p: d_ear(p, False))
    part("head", (-132, 522, 132, 790), (hx, hy - 100), "body", 6, d_head)
    for k in ("open", "closed", "happy"):
        part("eyes_" + k, (-76, 620, 76, 730), (0.0, 672.0), "head", 7, lambda p, k=k: d_eyes(p, k), visible=(k == "open"), slot="eyes")
    for k in ("smile", "open"):
        part("mouth_" + k, (-56, 540, 56, 610), (0.0, 575.0), "head", 7, lambda p, k=k: d_mouth(p, k), visible=(k == "smile"), slot="mouth")
    part("hair_front", (-142, 640, 142, 830), (hx, hy - 100), "head", 8, d_hair_front)
    part("forearm_L", (-230, 330, -30, 840), D_ELBOW_L, "upperarm_L", 9, d_forearm_brush)
    write_parts_json(folder, "Main_screen", (0.0, 0.0), parts, extra={"scale": 0.85, "space": "skeleton space: origin between the feet, y up; the main screen shows it at (560, 50) at scale 0.85"})
    return parts



ARM_REST_DY = -560.0  # the arms' setup pose: lowered out of sight behind the tray table


def write_parts_json(folder, name, origin, parts, extra=None):
    data = {
        "character": name,
        "origin": list(origin),
        "note": "pos: design point of the picture's centre in the setup pose; pivot: design point the part turns about; "
        "parent: the part (bone) it moves with; z: draw order, low first; slot: parts sharing a slot replace each other.",
        "parts": [
            {
                "name": p.name,
                "file": p.name + ".svg",
                "size": [p.w, p.h],
                "pos": [round(p.pos[0], 2), round(p.pos[1], 2)],
                "pivot": [round(p.pivot[0], 2), round(p.pivot[1], 2)],
                "parent": p.parent,
                "z": p.z,
                "slot": p.slot,
                "visible": p.visible,
            }
            for p in parts
        ],
    }
    if extra:
        data.update(extra)
    with open(os.path.join(folder, "parts.json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    only = sys.argv[1:] or ["1", "2", "3", "4", "dentist"]
    for n in only:
        if n == "dentist":
            build_dentist()
        else:
            build_patient(int(n))
