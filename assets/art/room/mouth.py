# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Geometry of the open mouth, shared by every picture that must line up with it.

All values are design points (768 x 1024, y up). The tooth marks are the hit points of the
decoration studio; each tooth is drawn centred on its mark, its long axis along the arch normal.
"""

import math

MOUTH_POS = (384.0, 529.97)  # Open_mouth.png / Open_mouth2.png centre
MOUTH_SIZE = (520, 360)
UPPER_POS = (384.0, 527.97)  # Char_Up_teeth%d.png centre
LOWER_POS = (383.0, 530.97)  # Char_Down_teeth%d.png centre
WATER_POS = (386.0, 493.23)
WATER_SIZE = (420, 210)

UPPER_MARKS = [
    (207.29, 578.59), (234.75, 598.06), (273.18, 611.53), (320.1, 619.02), (371.52, 620.52),
    (425.43, 619.02), (478.84, 609.54), (525.77, 596.56), (556.22, 586.07),
]
LOWER_MARKS = [
    (226.26, 492.23), (258.71, 476.26), (305.13, 459.28), (358.54, 451.3),
    (413.45, 452.3), (470.86, 459.78), (516.28, 476.26), (551.72, 494.23),
]

UPPER_KINDS = ["molar", "premolar", "canine", "incisor", "incisor", "incisor", "canine", "premolar", "molar"]
LOWER_KINDS = ["molar", "premolar", "canine", "incisor", "incisor", "canine", "premolar", "molar"]

# mouth corners, just outside the last teeth
CORNER_L = (170.0, 536.0)
CORNER_R = (594.0, 540.0)
LIP_GAP = 15.0  # how far the lips' inner edge stands off the root ends: the visible gum


def _norm(x, y):
    l = math.hypot(x, y) or 1.0
    return (x / l, y / l)


class Tooth:
    def __init__(self, row, n, mark, axis, w, h, kind):
        self.row, self.n, self.mark, self.axis, self.w, self.h, self.kind = row, n, mark, axis, w, h, kind

    @property
    def side(self):
        """Unit vector across the tooth, pointing right in the picture."""
        ax, ay = self.axis
        return (ay, -ax) if self.row == "up" else (-ay, ax)

    def at(self, u, v):
        """Design point u along the axis (0 centre, +h/2 root end) and v across (+ to the right)."""
        ax, ay = self.axis
        sx, sy = self.side
        cx, cy = self.mark
        return (cx + ax * u + sx * v, cy + ay * u + sy * v)

    @property
    def angle(self):
        """Rotation of the tooth in SVG degrees (clockwise positive, y down)."""
        ax, ay = self.axis
        if self.row == "up":
            return math.degrees(math.atan2(ax, ay))  # axis (0,1) = upright
        return math.degrees(math.atan2(-ax, -ay))


def _row(marks, kinds, row):
    n = len(marks)
    teeth = []
    for i, m in enumerate(marks):
        a = marks[max(0, i - 1)]
        b = marks[min(n - 1, i + 1)]
        tx, ty = _norm(b[0] - a[0], b[1] - a[1])
        # arch normal, tilt damped a little so the teeth look upright and friendly
        nx, ny = (-ty, tx) if row == "up" else (ty, -tx)
        nx *= 0.8
        nx, ny = _norm(nx, ny)
        dl = math.dist(m, marks[i - 1]) if i > 0 else None
        dr = math.dist(m, marks[i + 1]) if i < n - 1 else None
        gaps = [d for d in (dl, dr) if d]
        w = sum(gaps) / len(gaps) * 0.97
        if dl is None or dr is None:
            w = min(gaps) * 1.0
        k = kinds[i]
        h = {"incisor": 66, "canine": 62, "premolar": 54, "molar": 48}[k]
        if row == "down":
            h -= 6
        h = min(h, w * 1.35 + 6)
        teeth.append(Tooth(row, i + 1, m, (nx, ny), w, h, k))
    return teeth


UPPER = _row(UPPER_MARKS, UPPER_KINDS, "up")
LOWER = _row(LOWER_MARKS, LOWER_KINDS, "down")


def gum_edge(teeth, depth_mid=7.0, depth_gap=16.0):
    """Scalloped gum margin over a row, from the left corner to the right corner (design points).
    depth is how far the gum comes down over the root end of each tooth."""
    out = []
    for i, t in enumerate(teeth):
        # papilla between this tooth and the previous one
        if i == 0:
            out.append(t.at(t.h / 2 - depth_gap + 4, -t.w / 2 - 6))
        else:
            p = teeth[i - 1]
            a = p.at(p.h / 2 - depth_gap, p.w / 2)
            b = t.at(t.h / 2 - depth_gap, -t.w / 2)
            out.append(((a[0] + b[0]) / 2, (a[1] + b[1]) / 2))
        out.append(t.at(t.h / 2 - depth_mid - 3, -t.w * 0.28))
        out.append(t.at(t.h / 2 - depth_mid, 0))
        out.append(t.at(t.h / 2 - depth_mid - 3, t.w * 0.28))
    t = teeth[-1]
    out.append(t.at(t.h / 2 - depth_gap + 4, t.w / 2 + 6))
    return out


def arch_line(teeth, u_extra, v_pad=0.0):
    """Points outside the root ends of a row, left to right."""
    out = []
    for t in teeth:
        out.append(t.at(t.h / 2 + u_extra, 0))
    return out


def lip_inner():
    """Closed curve of the lips' inner edge (design points), clockwise in design space."""
    up = arch_line(UPPER, LIP_GAP)
    lo = arch_line(LOWER, LIP_GAP)
    return [CORNER_L] + up + [CORNER_R] + list(reversed(lo))


def catmull(points, per=8):
    """Densely sampled closed Catmull-Rom curve through the points."""
    n = len(points)
    out = []
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        for k in range(per):
            t = k / per
            t2, t3 = t * t, t * t * t
            out.append(tuple(
                0.5 * (2 * p1[j] + (-p0[j] + p2[j]) * t + (2 * p0[j] - 5 * p1[j] + 4 * p2[j] - p3[j]) * t2
                       + (-p0[j] + 3 * p1[j] - 3 * p2[j] + p3[j]) * t3)
                for j in range(2)))
    return out


MOUTH_CENTRE = (384.0, 536.0)


def lip_outer(grow=0.0, top=30.0, bottom=34.0, side=13.0):
    """Closed curve of the lips' outer edge: the inner edge pushed out, thick at the top and
    bottom, thin at the corners; grow > 0 pushes it further out."""
    inner = catmull(lip_inner(), 6)
    n = len(inner)
    out = []
    for i, p in enumerate(inner):
        a, b = inner[i - 1], inner[(i + 1) % n]
        tx, ty = _norm(b[0] - a[0], b[1] - a[1])
        nx, ny = -ty, tx  # outward for a clockwise curve in design space (y up)
        ang = math.atan2(p[1] - MOUTH_CENTRE[1], p[0] - MOUTH_CENTRE[0])
        s = abs(math.sin(ang)) ** 1.4
        th = side + ((top if p[1] > MOUTH_CENTRE[1] else bottom) - side) * s + grow
        out.append((p[0] + nx * th, p[1] + ny * th))
    return out[::3]
