#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Generator of the germ hunt's pictures (svgkit protocol: --list | OUT_DIR [STEM...]).

The close-up mouth, the dark cover with its clear window, the magnifier, the four tools with
their decorations (the foam spray of tool 1, the light of tool 3), the targets (blood stain,
sore, bandage, green plaque), the hint bubbles and the pulsing ring. Geometry the scene relies on (places, window, tool points) lives in hunt.py.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(HERE)), "tools"))

import svgkit  # noqa: E402
from svgkit import INK, Drawing, base, light, num, shade  # noqa: E402

import hunt as G  # noqa: E402

LIP, LIP_SHADE, LIP_LIGHT = "#F2545B", "#C73840", "#FF9EA2"
BLOOD, BLOOD_SHADE = "#E8414B", "#B52A36"
SORE, SORE_SHADE = "#FF8A8F", "#E05A66"
PLASTER, PLASTER_SHADE, PLASTER_PAD = "#FFD3A6", "#EDB07A", "#FFF1DE"
PLAQUE, PLAQUE_SHADE, PLAQUE_LIGHT = "#A6D94A", "#74B02C", "#D9F29A"
DARK = "#22183A"  # the cover: a deep night plum, never pure black


def S(d):
    return svgkit.Shape(d)


def fmt(v):
    return num(round(v, 2))


smooth = svgkit.smooth


def poly(points, closed=True):
    return "M" + " L".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points) + (" Z" if closed else "")


def blob(cx, cy, rx, ry, seed, n=10, amp=0.12, bumps=3, rot=0.0):
    """A soft, lumpy oval as points (few points, gentle waves: no spikes)."""
    out = []
    cr, sr = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    for i in range(n):
        a = 2 * math.pi * i / n
        f = 1 + amp * math.sin(bumps * a + seed) + amp * 0.5 * math.sin(5 * a + 2 * seed)
        x, y = rx * math.cos(a) * f, ry * math.sin(a) * f
        out.append((cx + x * cr - y * sr, cy + x * sr + y * cr))
    return out


def highlight(d, x, y, rx, ry, rot=-30, opacity=0.55):
    d.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#FFFFFF" opacity="%s" transform="rotate(%s %s %s)"/>'
          % (fmt(x), fmt(y), fmt(rx), fmt(ry), fmt(opacity), fmt(rot), fmt(x), fmt(y)))


# ================================================================ the close-up mouth

BG_W, BG_H = 768, 1024


def Y(y):
    """Design y (up) to the background's SVG y (down)."""
    return BG_H - y


def upper_tooth_shape(x0, x1, tip, zen, kind):
    top = Y(zen + 70)  # hidden under the gum
    b = Y(tip)
    w = x1 - x0
    l, r = x0 + 3, x1 - 3
    if kind == "canine":
        pts = [(l, top), (l - 1, b - 0.45 * w), (l + 0.12 * w, b - 0.16 * w), ((l + r) / 2, b + 2),
               (r - 0.12 * w, b - 0.16 * w), (r + 1, b - 0.45 * w), (r, top)]
        return S(smooth(pts, tension=0.85))
    if kind == "premolar":
        pts = [(l, top), (l, b - 0.36 * w), (l + 0.18 * w, b - 0.02 * w), ((l + r) / 2, b - 0.1 * w),
               (r - 0.18 * w, b - 0.02 * w), (r, b - 0.36 * w), (r, top)]
        return S(smooth(pts, tension=0.85))
    rad = 0.26 * w
    return svgkit.rrect(l, top, r - l, b - top, rad)


def lower_tooth_shape(x0, x1, tip, zen, kind):
    bot = Y(zen - 70)
    t = Y(tip)
    w = x1 - x0
    l, r = x0 + 3, x1 - 3
    if kind == "canine":
        pts = [(l, bot), (l - 1, t + 0.45 * w), (l + 0.12 * w, t + 0.16 * w), ((l + r) / 2, t - 2),
               (r - 0.12 * w, t + 0.16 * w), (r + 1, t + 0.45 * w), (r, bot)]
        return S(smooth(pts, tension=0.85))
    if kind == "premolar":
        pts = [(l, bot), (l, t + 0.36 * w), (l + 0.18 * w, t + 0.02 * w), ((l + r) / 2, t + 0.1 * w),
               (r - 0.18 * w, t + 0.02 * w), (r, t + 0.36 * w), (r, bot)]
        return S(smooth(pts, tension=0.85))
    return svgkit.rrect(l, t, r - l, bot - t, 0.24 * w)


def side_dim(x):
    """How much a tooth at x recedes into the mouth (0 in front, up to 1 at the screen's side)."""
    return min(1.0, abs(x - 400) / 420.0) ** 2


def draw_tooth(d, shp, x0, x1, upper):
    w = x1 - x0
    cx = (x0 + x1) / 2
    k = side_dim(cx)
    top_col = svgkit.PALETTE["tooth"][0] if k < 0.25 else "#F4F9FD"
    d.shape(shp, top_col, sw=6, shade_color=base("tooth") if False else shade("tooth"), shift=0.1 * w,
            highlight=False)
    bx, by, bw, bh = shp.bbox
    with d.group(clip=d.clip(shp)):
        # enamel a touch bluer where it meets the gum
        g = d.linear([(0, light("sky"), 0.45), (0.45, light("sky"), 0)], 0, 0 if upper else 1, 0, 1 if upper else 0)
        d.fill(shp, g)
        # a tall soft shine on the left of each tooth
        sy = by + bh * (0.55 if upper else 0.12)
        d.add('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="#FFFFFF" opacity="0.75"/>'
              % (fmt(x0 + 0.2 * w), fmt(sy), fmt(0.12 * w), fmt(bh * 0.3), fmt(0.06 * w)))
        if k > 0.05:
            d.fill(shp, "#B8C6D8", opacity=0.3 * k)
    d.outline(shp, sw=6)


def gum_edge_upper():
    """Scalloped margin of the upper gum, left to right (SVG points)."""
    pts = []
    for i, (x0, x1, tip, zen, kind) in enumerate(G.UPPER):
        cx = (x0 + x1) / 2
        if i == 0:
            pts.append((x0, Y(zen - G.PAPILLA)))
        else:
            pz = min(zen, G.UPPER[i - 1][3]) - G.PAPILLA
            pts.append((x0, Y(pz)))
        pts.append((x0 + 0.22 * (x1 - x0), Y(zen - 12)))
        pts.append((cx, Y(zen)))
        pts.append((x1 - 0.22 * (x1 - x0), Y(zen - 12)))
    x0, x1, tip, zen, kind = G.UPPER[-1]
    pts.append((x1, Y(zen - G.PAPILLA)))
    return pts


def gum_edge_lower():
    pts = []
    for i, (x0, x1, tip, zen, kind) in enumerate(G.LOWER):
        cx = (x0 + x1) / 2
        if i == 0:
            pts.append((x0, Y(zen + G.PAPILLA - 6)))
        else:
            pz = max(zen, G.LOWER[i - 1][3]) + G.PAPILLA - 6
            pts.append((x0, Y(pz)))
        pts.append((x0 + 0.22 * (x1 - x0), Y(zen + 10)))
        pts.append((cx, Y(zen)))
        pts.append((x1 - 0.22 * (x1 - x0), Y(zen + 10)))
    x0, x1, tip, zen, kind = G.LOWER[-1]
    pts.append((x1, Y(zen + G.PAPILLA - 6)))
    return pts


def lip_curve(edge, n=17):
    return [(-40 + (848 / (n - 1)) * i, Y(G.lip_y(edge, -40 + (848 / (n - 1)) * i))) for i in range(n)]


def pic_background():
    d = Drawing(BG_W, BG_H)
    # the inside of the mouth: dark behind the teeth, lighter towards the middle
    inside = d.radial([(0, light("mouth"), 1), (0.55, base("mouth"), 1), (1, shade("mouth"), 1)],
                      cx=400, cy=Y(540), r=460, units="userSpaceOnUse")
    d.fill(svgkit.rrect(-10, -10, BG_W + 20, BG_H + 20, 0), inside)
    # lower teeth first: the upper ones overlap them at the sides
    for x0, x1, tip, zen, kind in G.LOWER:
        draw_tooth(d, lower_tooth_shape(x0, x1, tip, zen, kind), x0, x1, upper=False)
    for x0, x1, tip, zen, kind in G.UPPER:
        draw_tooth(d, upper_tooth_shape(x0, x1, tip, zen, kind), x0, x1, upper=True)

    # gums: scalloped margins over the roots, up (down) to the lips
    up_edge = gum_edge_upper()
    up_gum = S(smooth(up_edge, closed=False, tension=0.9) + " L%s,%s L%s,%s Z" % (fmt(up_edge[-1][0]), -20, fmt(up_edge[0][0]), -20))
    g = d.linear([(0, shade("gum"), 1), (0.55, base("gum"), 1), (1, light("gum"), 1)], 0, 0, 0, 1)
    d.fill(up_gum, g)
    lo_edge = gum_edge_lower()
    lo_gum = S(smooth(lo_edge, closed=False, tension=0.9) + " L%s,%s L%s,%s Z" % (fmt(lo_edge[-1][0]), BG_H + 20, fmt(lo_edge[0][0]), BG_H + 20))
    g2 = d.linear([(0, light("gum"), 1), (0.45, base("gum"), 1), (1, shade("gum"), 1)], 0, 0, 0, 1)
    d.fill(lo_gum, g2)
    # a lighter band just inside each margin: the gum's rounded edge catching the light
    with d.group(clip=d.clip(up_gum)):
        d.stroke(smooth([(x, y - 13) for x, y in up_edge], closed=False, tension=0.9), sw=14, color=light("gum"), opacity=0.75)
    with d.group(clip=d.clip(lo_gum)):
        d.stroke(smooth([(x, y + 13) for x, y in lo_edge], closed=False, tension=0.9), sw=14, color=light("gum"), opacity=0.6)
    d.stroke(smooth(up_edge, closed=False, tension=0.9), sw=6)
    d.stroke(smooth(lo_edge, closed=False, tension=0.9), sw=6)

    # lips at the top and bottom edges
    ul = lip_curve(G.UPPER_LIP)
    up_lip = S(smooth(ul, closed=False) + " L848,-30 L-40,-30 Z")
    d.shape(up_lip, LIP, sw=6, shade_color=LIP_SHADE, shift=0, highlight=False)
    with d.group(clip=d.clip(up_lip)):
        d.stroke(smooth([(x, y - 12) for x, y in ul], closed=False), sw=18, color=LIP_SHADE, opacity=0.8)
        d.fill(svgkit.ellipse(300, Y(975), 150, 16), d.radial([(0, LIP_LIGHT, 0.9), (1, LIP_LIGHT, 0)]))
        d.fill(svgkit.ellipse(520, Y(968), 70, 10), d.radial([(0, "#FFFFFF", 0.45), (1, "#FFFFFF", 0)]))
    d.stroke(smooth(ul, closed=False), sw=6)
    ll = lip_curve(G.LOWER_LIP)
    lo_lip = S(smooth(ll, closed=False) + " L848,%s L-40,%s Z" % (BG_H + 30, BG_H + 30))
    d.shape(lo_lip, LIP, sw=6, shade_color=LIP_SHADE, shift=0, highlight=False)
    with d.group(clip=d.clip(lo_lip)):
        d.stroke(smooth([(x, y + 12) for x, y in ll], closed=False), sw=18, color=LIP_SHADE, opacity=0.8)
        d.fill(svgkit.ellipse(330, Y(170), 170, 20), d.radial([(0, LIP_LIGHT, 0.9), (1, LIP_LIGHT, 0)]))
        d.fill(svgkit.ellipse(270, Y(178), 60, 9), d.radial([(0, "#FFFFFF", 0.5), (1, "#FFFFFF", 0)]))
    d.stroke(smooth(ll, closed=False), sw=6)
    # the cheeks' depth at both sides
    for x in (0, BG_W):
        d.fill(svgkit.rrect(x - 120, -10, 240, BG_H + 20, 0),
               d.radial([(0, INK, 0.35), (1, INK, 0)], cx=x, cy=Y(540), r=130, units="userSpaceOnUse"))
    return d


# ================================================================ cover, magnifier, area

COVER_W, COVER_H = 1320, 2760


def pic_cover():
    """A dark cover, large enough to hide the screen wherever it is dragged (and in the tall
    layout), with one clear round window 13 right of and 42 above its centre."""
    d = Drawing(COVER_W, COVER_H)
    wx = COVER_W / 2 + G.COVER_WINDOW[0]
    wy = COVER_H / 2 - G.COVER_WINDOW[1]
    r = G.WINDOW_R
    hole = ("M0,0 H%d V%d H0 Z M%s,%s A%d,%d 0 1,0 %s,%s A%d,%d 0 1,0 %s,%s Z"
            % (COVER_W, COVER_H, fmt(wx - r), fmt(wy), r, r, fmt(wx + r), fmt(wy), r, r, fmt(wx - r), fmt(wy)))
    glow = d.radial([(0, DARK, 0.0), (r / 420.0, DARK, 0.88), (0.62, DARK, 0.96), (1, DARK, 0.975)],
                    cx=wx, cy=wy, r=420, units="userSpaceOnUse")
    d.add('<path d="%s" fill="%s" fill-rule="evenodd"/>' % (hole, glow))
    return d


GLASS = 400


def pic_glass():
    """The magnifier: a thick yellow rim round the window with a clear lens and a pink handle
    to the lower right; the picture's centre is the lens's centre."""
    d = Drawing(GLASS, GLASS)
    c = GLASS / 2
    # handle first, under the rim
    a = math.radians(45)
    ux, uy = math.cos(a), math.sin(a)
    x0, y0 = c + ux * (G.RIM_R - 12), c + uy * (G.RIM_R - 12)
    x1, y1 = c + ux * 178, c + uy * 178
    x2, y2 = c + ux * 236, c + uy * 236
    d.stroke("M%s,%s L%s,%s" % (fmt(x0), fmt(y0), fmt(x1), fmt(y1)), sw=34, color=INK)
    d.stroke("M%s,%s L%s,%s" % (fmt(x0), fmt(y0), fmt(x1), fmt(y1)), sw=22, color=base("grey"))
    d.stroke("M%s,%s L%s,%s" % (fmt(x1), fmt(y1), fmt(x2), fmt(y2)), sw=56, color=INK)
    d.stroke("M%s,%s L%s,%s" % (fmt(x1), fmt(y1), fmt(x2), fmt(y2)), sw=44, color=base("pink"))
    d.stroke("M%s,%s L%s,%s" % (fmt(x1 - 8), fmt(y1 + 8), fmt(x2 - 8), fmt(y2 + 8)), sw=10, color=shade("pink"), opacity=0.0)
    d.stroke("M%s,%s L%s,%s" % (fmt(x1 + 6 - 10), fmt(y1 - 6 - 4), fmt(x2 - 4 - 10), fmt(y2 - 14 - 4)), sw=8, color="#FFFFFF", opacity=0.55)
    # rim: a ring with the house shading
    ro, ri = G.RIM_R, G.LENS_R
    ring = S("M%s,%s A%d,%d 0 1,0 %s,%s A%d,%d 0 1,0 %s,%s Z M%s,%s A%d,%d 0 1,1 %s,%s A%d,%d 0 1,1 %s,%s Z"
             % (fmt(c - ro), fmt(c), ro, ro, fmt(c + ro), fmt(c), ro, ro, fmt(c - ro), fmt(c),
                fmt(c - ri), fmt(c), ri, ri, fmt(c + ri), fmt(c), ri, ri, fmt(c - ri), fmt(c)))
    d.add('<path d="%s" fill="%s" fill-rule="evenodd"/>' % (ring, shade("yellow")))
    with d.group(clip=d.clip(svgkit.circle(c - 3, c - 3, ro - 3))):
        d.add('<path d="%s" fill="%s" fill-rule="evenodd" transform="translate(-4,-4)"/>' % (ring, base("yellow")))
    d.stroke(svgkit.arc_path(c, c, (ro + ri) / 2, 200, 250), sw=7, color="#FFFFFF", opacity=0.7)
    d.outline(svgkit.circle(c, c, ro), sw=6)
    d.outline(svgkit.circle(c, c, ri), sw=5)
    # the lens: barely tinted, with two glints at the upper left
    d.fill(svgkit.circle(c, c, ri - 2), light("sky"), opacity=0.07)
    d.stroke(svgkit.arc_path(c, c, ri - 22, 196, 236), sw=12, color="#FFFFFF", opacity=0.6)
    d.stroke(svgkit.arc_path(c, c, ri - 22, 244, 254), sw=12, color="#FFFFFF", opacity=0.6)
    return d


def pic_area():
    """Invisible: only its size matters (the box that counts as seen through the lens)."""
    return Drawing(G.AREA, G.AREA)


# ================================================================ shared bits


def capsule(p0, p1, w):
    """A bar with round ends from p0 to p1 (SVG points), w wide."""
    (x0, y0), (x1, y1) = p0, p1
    ang = math.atan2(y1 - y0, x1 - x0)
    r = w / 2
    pts = []
    for k in range(13):  # the end at p1, half a turn
        t = ang - math.pi / 2 + math.pi * k / 12
        pts.append((x1 + r * math.cos(t), y1 + r * math.sin(t)))
    for k in range(13):  # the end at p0
        t = ang + math.pi / 2 + math.pi * k / 12
        pts.append((x0 + r * math.cos(t), y0 + r * math.sin(t)))
    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return svgkit.Shape(poly(pts), (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys)))


def cable(d, pts_d, sw, color):
    """A thick cable through the points (a cubic: start, two controls, end), ink edged."""
    p = "M%s,%s C%s,%s %s,%s %s,%s" % tuple(fmt(v) for q in pts_d for v in q)
    d.stroke(p, sw=sw + 12, color=INK)
    d.stroke(p, sw=sw, color=base(color))
    d.stroke(p, sw=sw * 0.3, color=light(color), opacity=0.8, extra=' transform="translate(-%s,-%s)"' % (fmt(sw * 0.18), fmt(sw * 0.18)))


def frame(w, h):
    """Maps a picture's own points (origin lower left, y up) to its SVG points."""
    return lambda x, y: (x, h - y)


def bubble_dot(d, x, y, r, col="sky", sw=3, opacity=0.95):
    c = svgkit.circle(x, y, r)
    d.fill(c, light(col), opacity=opacity)
    d.outline(c, sw=sw, color=shade(col))
    d.fill(svgkit.circle(x - r * 0.35, y - r * 0.35, max(1.5, r * 0.28)), "#FFFFFF")


def tooth_icon(d, cx, cy, s=1.0):
    d.shape(svgkit.tooth(cx, cy + 6, 66 * s, 76 * s), "tooth", sw=4)


# ================================================================ tools


def pic_tool1():
    """The foam rinser: a mint wand with its head at the upper right corner (the foam sprays out
    to the right of it), held by the grip at (0.93, 0.83); its cable runs off to the lower left,
    out of sight in the tray."""
    W, H = G.TOOL1["size"]
    P = frame(W, H)
    d = Drawing(W, H)
    base_pt, head_pt = P(842, 770), P(906, 1022)
    cable(d, [P(846, 760), P(800, 520), P(420, 170), P(-40, -40)], 26, "grey")
    body = capsule(base_pt, head_pt, 70)
    d.shadow(body, dy=6, std=4)
    d.shape(body, "mint", sw=6)
    # grip rings where the fingers hold it
    for t in (0.33, 0.48):
        x = base_pt[0] + (head_pt[0] - base_pt[0]) * t
        y = base_pt[1] + (head_pt[1] - base_pt[1]) * t
        d.stroke("M%s,%s l%s,%s" % (fmt(x - 30), fmt(y - 8), 60, 16), sw=10, color=shade("mint"))
    # the head and its nozzle, pointing right
    nozzle = capsule(P(900, 1052), P(930, 1058), 24)
    d.shape(nozzle, "grey", sw=5, highlight=False)
    head = svgkit.circle(*P(904, 1040), 38)
    d.shape(head, "#FFFFFF", sw=6, shade_color=light("sky"))
    d.fill(svgkit.circle(*P(904, 1040), 14), base("sky"))
    d.outline(svgkit.circle(*P(904, 1040), 14), sw=4)
    return d


def pic_tool2():
    """Tweezers holding a plaster; the plaster at the top is the working point."""
    W, H = G.TOOL2["size"]
    P = frame(W, H)
    d = Drawing(W, H)
    for side in (-1, 1):
        arm = capsule(P(75 + side * 10, 26), P(75 + side * 34, 236), 26)
        d.shape(arm, "grey", sw=5)
        grip = capsule(P(75 + side * 18, 84), P(75 + side * 26, 150), 32)
        d.shape(grip, "mint", sw=5)
    d.shape(svgkit.circle(*P(75, 26), 20), "grey", sw=5)
    # a slider joining the arms: the tool is solid under a finger in its middle
    plate = svgkit.rrect(*P(40, 172), 70, 56, 18)
    d.shadow(plate, dy=4, std=3)
    d.shape(plate, "mint", sw=5)
    d.fill(svgkit.heart(*P(75, 145), 11), "#FFFFFF", opacity=0.9)
    plaster(d, 75, H - 262, 118, 48, rot=-6)
    return d


def plaster(d, cx, cy, w, h, rot=0.0, heart=True):
    with d.group(transform="rotate(%s %s %s)" % (fmt(rot), fmt(cx), fmt(cy))):
        body = svgkit.rrect(cx - w / 2, cy - h / 2, w, h, h * 0.45)
        d.shadow(body, dy=4, std=3)
        d.shape(body, PLASTER, sw=4.5, shade_color=PLASTER_SHADE)
        pad = svgkit.rrect(cx - w * 0.2, cy - h * 0.34, w * 0.4, h * 0.68, h * 0.2)
        d.fill(pad, PLASTER_PAD)
        d.outline(pad, sw=3, color=PLASTER_SHADE)
        for k in (-1, 1):
            for j in (-1, 1):
                d.fill(svgkit.circle(cx + k * w * 0.32, cy + j * h * 0.18, 2.4), PLASTER_SHADE)
        if heart:
            d.fill(svgkit.heart(cx, cy, h * 0.2), "pink")


def pic_tool3():
    """The germ zapper: a purple wand with a glowing bulb on top; its light sits above it."""
    W, H = G.TOOL3["size"]
    P = frame(W, H)
    d = Drawing(W, H)
    body = capsule(P(62, 34), P(62, 150), 66)
    d.shadow(body, dy=6, std=4)
    d.shape(body, "purple", sw=6)
    for y in (62, 86):
        d.stroke("M%s,%s h%s" % (fmt(36), fmt(H - y), 52), sw=7, color=shade("purple"))
    d.shape(svgkit.circle(*P(62, 122), 12), "pink", sw=4)
    d.fill(svgkit.circle(*P(62, 214), 50), d.radial([(0, "#FFFFFF", 0.9), (0.6, light("yellow"), 0.5), (1, light("yellow"), 0)]))
    bulb = svgkit.circle(*P(62, 208), 36)
    d.shape(bulb, light("yellow"), sw=6, shade_color=base("yellow"))
    d.stroke("M%s,%s l8,-12 l8,10 l8,-12" % (fmt(46), fmt(H - 204)), sw=4, color=shade("yellow"))
    collar = svgkit.rrect(*P(26, 186), 72, 26, 12)
    d.shape(collar, "yellow", sw=6, highlight=False)
    return d


def pic_light():
    """The zapper's light: a pale beam widening upwards with a twinkle where it zaps."""
    W, H = G.LIGHT
    d = Drawing(W, H)
    cone = S("M%s,%s L%s,%s Q%s,%s %s,%s L%s,%s Z" % (56, H - 6, 2, 30, 85, -8, 168, 30, 114, H - 6))
    g = d.linear([(0, "#FFFFFF", 0.75), (0.5, light("yellow"), 0.45), (1, light("yellow"), 0.05)], 0, 1, 0, 0)
    d.fill(cone, g)
    d.fill(svgkit.circle(81, 124, 46), d.radial([(0, "#FFFFFF", 0.9), (0.5, light("yellow"), 0.5), (1, light("yellow"), 0)]))
    sp = svgkit.sparkle(81, 124, 22)
    d.fill(sp, "yellow")
    d.outline(sp, sw=3)
    for x, y, r in ((40, 70, 8), (128, 58, 7), (110, 150, 6)):
        sp = svgkit.sparkle(x, y, r)
        d.fill(sp, "#FFFFFF")
        d.outline(sp, sw=2, color=shade("yellow"))
    return d


def pic_tool4():
    """The water jet: a sky-blue wand whose nozzle at the upper left corner puffs mist; the
    hose curls away to the lower right, out of sight in the tray."""
    W, H = G.TOOL4["size"]
    P = frame(W, H)
    d = Drawing(W, H)
    cable(d, [P(100, 880), P(130, 640), P(430, 560), P(400, -40)], 26, "blue")
    body = capsule(P(52, 1120), P(100, 884), 64)
    d.shadow(body, dy=6, std=4)
    d.shape(body, "sky", sw=6)
    for y in (930, 1000):  # the rubber grip
        x = 52 + (100 - 52) * (1120 - y) / (1120 - 884)
        d.stroke("M%s,%s l%s,%s" % (fmt(x - 28), fmt(H - y + 4), 56, -8), sw=10, color=shade("sky"))
    d.shape(svgkit.circle(*P(88, 1056), 12), "yellow", sw=4)
    nozzle = capsule(P(16, 1164), P(50, 1124), 24)
    d.shape(nozzle, "grey", sw=5, highlight=False)
    d.shape(svgkit.circle(*P(16, 1164), 9), "grey", sw=4, highlight=False)
    return d


def pic_spray(k):
    """Foam from tool 1's nozzle (two frames, 0.25 s each): bubbles fanning out to the right."""

    def f():
        W, H = G.SPRAY
        d = Drawing(W, H)
        foam = S(smooth([(96, 86), (140, 50), (190, 36), (222, 56), (214, 92), (170, 104), (120, 100)]))
        d.fill(foam, "#FFFFFF", opacity=0.4)
        d.outline(foam, sw=3.5, color=light("sky"))
        dots = [((128, 64, 11), (160, 88, 8), (186, 50, 13), (206, 82, 9), (150, 44, 6), (112, 92, 7)),
                ((136, 80, 9), (168, 52, 12), (196, 74, 10), (214, 48, 7), (150, 98, 6), (120, 58, 8))][k - 1]
        for x, y, r in dots:
            bubble_dot(d, x, y, r, opacity=0.55)
        return d

    return f


# ================================================================ targets


def draw_blood(d, cx, cy, s=1.0):
    shp = S(smooth(blob(cx, cy, 27 * s, 23 * s, 1.3)))
    d.shape(shp, BLOOD, sw=4, shade_color=BLOOD_SHADE, highlight=False)
    highlight(d, cx - 9 * s, cy - 8 * s, 8 * s, 4 * s)
    for x, y, r in ((cx + 24 * s, cy + 17 * s, 5 * s), (cx - 22 * s, cy + 19 * s, 4 * s)):
        d.shape(svgkit.circle(x, y, r), BLOOD, sw=3, shade_color=BLOOD_SHADE, highlight=False)


def pic_blood():
    """A red smudge with two drops."""
    d = Drawing(76, 68)
    draw_blood(d, 36, 30)
    return d


def draw_sore(d, cx, cy, s=1.0):
    """A sore boo-boo: a swollen pink patch, a red graze in the middle and a few red dots."""
    d.fill(svgkit.ellipse(cx, cy, 40 * s, 24 * s), d.radial([(0, SORE, 0.9), (0.65, SORE, 0.5), (1, SORE, 0.0)]))
    patch = S(smooth(blob(cx, cy, 27 * s, 17 * s, 2.2, amp=0.08)))
    d.shape(patch, SORE, sw=3.5, shade_color=SORE_SHADE, highlight=False)
    graze = S(smooth(blob(cx + 1 * s, cy + 1 * s, 15 * s, 7 * s, 0.7, amp=0.1)))
    d.shape(graze, "red", sw=3, highlight=False, shift=1.5)
    for x, y in ((-20, -8), (19, 9), (-17, 10)):
        d.fill(svgkit.circle(cx + x * s, cy + y * s, 2.2 * s), shade("red"))
    highlight(d, cx - 12 * s, cy - 9 * s, 6 * s, 3 * s, opacity=0.6)


def pic_sore():
    """A sore scrape: a swollen pink patch with a red cut (turned by the scene)."""
    d = Drawing(86, 52)
    draw_sore(d, 43, 26)
    return d


def pic_bandage():
    """The plaster that covers a treated sore."""
    d = Drawing(112, 56)
    plaster(d, 56, 27, 100, 40)
    return d


def draw_plaque(d, cx, base_y, s=1.0):
    """Green plaque standing on its base (SVG y of the base): a lumpy film with bubbles."""
    cy = base_y - 45 * s
    pts = [(cx - 40 * s, base_y - 4 * s), (cx - 44 * s, cy + 8 * s), (cx - 38 * s, cy - 24 * s), (cx - 26 * s, cy - 40 * s),
           (cx - 12 * s, cy - 34 * s), (cx + 2 * s, cy - 50 * s), (cx + 20 * s, cy - 38 * s), (cx + 36 * s, cy - 34 * s),
           (cx + 42 * s, cy - 10 * s), (cx + 40 * s, cy + 16 * s), (cx + 34 * s, base_y - 2 * s), (cx + 22 * s, base_y + 4 * s),
           (cx + 12 * s, base_y - 6 * s), (cx - 4 * s, base_y + 4 * s), (cx - 20 * s, base_y - 4 * s)]
    shp = S(smooth(pts, tension=0.9))
    d.shape(shp, PLAQUE, sw=4, shade_color=PLAQUE_SHADE, highlight=False)
    highlight(d, cx - 18 * s, cy - 20 * s, 11 * s, 5 * s)
    for x, y, r in ((cx + 14 * s, cy - 14 * s, 6 * s), (cx - 12 * s, cy + 12 * s, 5 * s), (cx + 22 * s, cy + 18 * s, 4 * s),
                    (cx - 26 * s, cy - 6 * s, 3.5 * s), (cx + 4 * s, cy + 2 * s, 3 * s)):
        c = svgkit.circle(x, y, r)
        d.fill(c, PLAQUE_LIGHT)
        d.outline(c, sw=2.5, color=PLAQUE_SHADE)


def pic_plaque():
    """A patch of green plaque; the scene anchors it at (0.5, 0.1), its base."""
    d = Drawing(96, 112)
    draw_plaque(d, 48, 112 - 11.2)
    return d


# ================================================================ hints


bubble = svgkit.hint_bubble


def h_blood(d, cx, cy):
    tooth_icon(d, cx, cy)
    draw_blood(d, cx + 2, cy - 4, 0.72)


def h_sore(d, cx, cy):
    gum = S(smooth([(cx - 64, cy - 52), (cx, cy - 62), (cx + 64, cy - 52), (cx + 64, cy + 6), (cx, cy + 14), (cx - 64, cy + 6)]))
    d.shape(gum, "gum", sw=4, highlight=False)
    for x in (cx - 30, cx + 30):
        d.shape(svgkit.rrect(x - 25, cy + 4, 50, 56, 16), "tooth", sw=4, highlight=False)
    draw_sore(d, cx, cy - 24, 0.9)


def h_germ(d, cx, cy):
    tooth_icon(d, cx, cy + 18, 0.9)
    germ_face(d, cx, cy - 6, 0.72)


def germ_face(d, cx, cy, s):
    body = S(smooth(blob(cx, cy, 40 * s, 36 * s, 0.8, n=12, amp=0.08, bumps=6)))
    for a in range(0, 360, 60):
        x, y = cx + 44 * s * math.cos(math.radians(a + 30)), cy + 40 * s * math.sin(math.radians(a + 30))
        d.shape(svgkit.circle(x, y, 7 * s), "purple", sw=3, highlight=False)
    d.shape(body, "purple", sw=4)
    for k in (-1, 1):
        e = svgkit.circle(cx + k * 14 * s, cy - 6 * s, 10 * s)
        d.fill(e, "#FFFFFF")
        d.outline(e, sw=3)
        d.fill(svgkit.circle(cx + k * 14 * s + 2 * s, cy - 5 * s, 5 * s), INK)
    d.stroke("M%s,%s Q%s,%s %s,%s" % (fmt(cx - 12 * s), fmt(cy + 12 * s), fmt(cx), fmt(cy + 24 * s), fmt(cx + 12 * s), fmt(cy + 12 * s)), sw=3.5)


def h_plaque(d, cx, cy):
    tooth_icon(d, cx, cy)
    draw_plaque(d, cx + 2, cy + 24, 0.62)


def pic_ring():
    """The pulsing ring that marks a target: a yellow ring with a soft glow."""
    d = Drawing(132, 132)
    c = 66
    d.fill(svgkit.circle(c, c, 64), d.radial([(0, light("yellow"), 0), (0.7, light("yellow"), 0.0), (0.82, light("yellow"), 0.6),
                                              (1, light("yellow"), 0)]))
    d.stroke(svgkit.arc_path(c, c, 50, 0, 359.9), sw=18, color=INK)
    d.stroke(svgkit.arc_path(c, c, 50, 0, 359.9), sw=10, color=base("yellow"))
    d.stroke(svgkit.arc_path(c, c, 50, 200, 250), sw=4, color="#FFFFFF", opacity=0.85)
    return d


# ================================================================ the pictures

PICTURES = {
    "Find_Zoomview_background": pic_background,
    "Black_image": pic_cover,
    "Find_Glass": pic_glass,
    "dumy_glass": pic_area,
    "Zoom_Tool1": pic_tool1,
    "Zoom_Tool2": pic_tool2,
    "Zoom_Tool3": pic_tool3,
    "Zoom_Tool4": pic_tool4,
    "Tool3_light": pic_light,
    "UseTool_1_1": pic_spray(1),
    "UseTool_1_2": pic_spray(2),
    "blood_Dust1": pic_blood,
    "Bool_Injury": pic_sore,
    "UseTool_2": pic_bandage,
    "Green_Dust1": pic_plaque,
    "Zoom_Hint_1": bubble(h_blood),
    "Zoom_Hint_2": bubble(h_sore),
    "Zoom_Hint_3": bubble(h_germ),
    "Zoom_Hint_4": bubble(h_plaque),
    "Hint_Round indication": pic_ring,
}

if __name__ == "__main__":
    # The teeth are laid out for the scene's target places: moving a tooth must not leave a
    # stain, plaque or germ floating in the dark gap or on a lip.
    _faults = G.check_places()
    if _faults:
        sys.stderr.write("gen_germhunt: target places off the teeth and gums:\n  " + "\n  ".join(_faults) + "\n")
        sys.exit(1)
    svgkit.run(PICTURES)
