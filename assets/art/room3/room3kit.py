# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Room 3's drawing helpers (a helper module of gen_room3.py, never run by the build).

The tray thumb holder, the gel and its spot, the tilt-step pictures and the nine dirt pieces.
The dirt is drawn in design coordinates around the piece's position (artkit.Frame) so that the
loose tooth lines up with upper tooth 5 of the mouth geometry (mouth.py).
"""

import math

import svgkit
from svgkit import INK, Drawing, base, light, num, shade
from svgkit import capsule, halo_filter  # noqa: F401

from artkit import S, Frame, ellipse_pts, mix, smooth
import mouth as M

GEL = ("#7FE3F0", "#45BCD0")  # soothing gel: a cool mint-sky, see docs/art.md (room 3)
SORE = (base("red"), shade("red"))
STAIN_BROWN = ("#B9804E", "#8E5A32")
CRUST = ("#F2C14E", "#D39A2A")
FILM = ("#D8E89A", "#B4C96A")
LOOSE = ("#F4E9C8", "#D8C48E")  # an old yellowed tooth

# The dirt's design positions (the room's table).
DIRT_POS = [
    (322.1, 617.02), (424.43, 621.52), (514.28, 473.26), (371.52, 624.01), (478.34, 611.53),
    (304.63, 461.78), (468.86, 460.28), (274.68, 611.04), (412.95, 450.8),
]



THUMB_W, THUMB_H = 104, 196


def thumb(draw, size, k, rot, cy):
    """A tray thumb like room 1's: the held drawing (draw(d, frame)) scaled by k and turned by
    rot degrees about its centre at (52, cy), in the art kit's holder cup (svgkit.holder_thumb;
    the done mark sits on its front at (52, 20) in the game's y-up space)."""
    return svgkit.holder_thumb(lambda d: draw(d, 0), size, k, rot, cy, THUMB_W, THUMB_H)


# ================================================================ the tilt step


def phone_body(d, cx, cy, w, h, ang):
    """A pink phone turned ang degrees about its centre, a tooth held by the puller's jaws on
    its screen."""
    with d.group(transform=f"rotate({num(ang)} {num(cx)} {num(cy)})"):
        body = svgkit.rrect(cx - w / 2, cy - h / 2, w, h, 16)
        d.shadow(body, dx=3, dy=5, std=3)
        d.shape(body, "pink", sw=5)
        screen = svgkit.rrect(cx - w / 2 + 9, cy - h / 2 + 18, w - 18, h - 40, 8)
        d.fill(screen, d.linear([(0, light("sky"), 1), (1, base("sky"), 1)], 0, 0, 0, 1))
        with d.group(clip=d.clip(screen)):
            d.shape(svgkit.tooth(cx, cy + 8, 30, 34), "tooth", sw=3.5, highlight=False)
            for k in (-1, 1):
                jaw = f"M{num(cx + k * 18)},{num(cy - 40)} Q{num(cx + k * 22)},{num(cy - 12)} {num(cx + k * 12)},{num(cy - 2)}"
                d.stroke(jaw, sw=7, color=INK)
                d.stroke(jaw, sw=3, color=base("grey"))
        d.outline(screen, sw=3.5)
        d.fill(svgkit.rrect(cx - 10, cy - h / 2 + 7, 20, 5, 2.5), INK, opacity=0.8)
        d.shape(svgkit.circle(cx, cy + h / 2 - 11, 5), light("pink"), sw=3, highlight=False)


def pic_phone():
    """Hint_Phone: a phone leaning back (its top toward the player), a faint copy of it standing
    straighter behind, so the picture itself shows the movement asked for. Small and wide, so
    that where the rooms show it (the middle of the face, above the lips) it leaves the mouth
    free."""
    W, H = 200, 150
    d = Drawing(W, H)
    cx, cy = 96, 68
    with d.group(opacity=0.35):
        phone_body(d, cx + 32, cy + 2, 70, 112, 26)
    phone_body(d, cx - 4, cy, 70, 112, -12)
    # motion lines at the phone's top edge
    for k, (x, y) in enumerate(((44, 24), (34, 42), (28, 62))):
        d.stroke(f"M{x},{y} l-12,{-5 + 3 * k}", sw=4.5, color=base("yellow"))
    return d


def arrow_arc(d, cx, cy, r, a0, a1, color, sw=16):
    """A thick curved arrow along a circle from angle a0 to a1 (degrees, SVG, clockwise), with
    its head at a1."""
    pts = []
    n = 18
    for i in range(n + 1):
        a = math.radians(a0 + (a1 - a0) * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    path = "M" + " L".join(f"{num(x)},{num(y)}" for x, y in pts)
    d.stroke(path, sw=sw + 10, color=INK)
    d.stroke(path, sw=sw, color=base(color))
    d.stroke(path, sw=sw * 0.3, color="#FFFFFF", opacity=0.5)
    # head: a rounded triangle pointing along the circle's tangent at a1
    a = math.radians(a1)
    direction = 1 if a1 > a0 else -1
    tx, ty = -math.sin(a) * direction, math.cos(a) * direction
    ex, ey = cx + r * math.cos(a), cy + r * math.sin(a)
    nx, ny = math.cos(a), math.sin(a)
    L, Wd = sw * 1.7, sw * 1.35
    tip = (ex + tx * L, ey + ty * L)
    left = (ex + nx * Wd - tx * 2, ey + ny * Wd - ty * 2)
    right = (ex - nx * Wd - tx * 2, ey - ny * Wd - ty * 2)
    head = svgkit.rounded_polygon([tip, left, right], 5)
    d.shape(head, color, sw=5, highlight=False)


def pic_tilt_arrows():
    """Hint_text: the tilt as a pictogram, no letters: two fat curved arrows turning the same way
    round a small phone seen edge on, its top edge coming toward the player."""
    W, H = 240, 140
    d = Drawing(W, H)
    cx, cy = 120, 70
    arrow_arc(d, cx, cy, 50, 196, 318, "orange", sw=12)
    arrow_arc(d, cx, cy, 50, 16, 138, "orange", sw=12)
    with d.group(transform=f"rotate(-18 {cx} {cy})"):
        edge = svgkit.rrect(cx - 11, cy - 36, 22, 72, 10)
        d.shadow(edge, dx=3, dy=4, std=3)
        d.shape(edge, "pink", sw=4.5)
        d.fill(svgkit.rrect(cx - 3, cy - 28, 6, 56, 3), light("pink"), opacity=0.9)
    for sx, sy in ((cx - 90, cy - 34), (cx + 90, cy + 34)):
        d.fill(svgkit.sparkle(sx, sy, 10), "yellow")
        d.outline(svgkit.sparkle(sx, sy, 10), sw=2.5)
    return d


KEYS_W, KEYS_H = 160, 130


def keycap(d, cx, cy, ang, lit, pressed):
    """One keyboard key seen from the front: a rounded cap with its side below it and an arrow
    on its face pointing ang degrees (SVG, 0 = right, -90 = up); lit keys are yellow, a pressed
    key sits down on its side."""
    w, h, side = 44, 40, 8
    drop = side - 2 if pressed else 0
    base_shape = svgkit.rrect(cx - w / 2, cy - h / 2 + drop, w, h + side - drop, 11)
    d.shadow(base_shape, dx=2, dy=4, std=2.5)
    d.shape(base_shape, shade("yellow") if lit else shade("cream"), sw=4.5, highlight=False, shift=0)
    face = svgkit.rrect(cx - w / 2, cy - h / 2 + drop, w, h, 11)
    d.shape(face, "yellow" if lit else "cream", sw=4.5, shift=3)
    a = math.radians(ang)
    ux, uy = math.cos(a), math.sin(a)  # along the arrow
    vx, vy = -uy, ux  # across it
    fx, fy = cx, cy + drop
    tip = (fx + ux * 12, fy + uy * 12)
    left = (fx - ux * 7 + vx * 11, fy - uy * 7 + vy * 11)
    right = (fx - ux * 7 - vx * 11, fy - uy * 7 - vy * 11)
    d.fill(svgkit.rounded_polygon([tip, left, right], 3), INK)


def pic_arrow_keys(pressed):
    """Hint_Keys1/2: the keyboard's four arrow keys, the up key lit, for a device that cannot be
    tilted: frame 2 presses the up key (its cap sinks and little lines spring from it), frame 1
    lets it go. Shown beside the tilting phone, no letters."""

    def f():
        d = Drawing(KEYS_W, KEYS_H)
        row = 90
        for x, ang in ((30, 180), (80, 90), (130, 0)):
            keycap(d, x, row, ang, False, False)
        keycap(d, 80, 36, -90, True, pressed)
        if pressed:
            for x0, y0, x1, y1 in ((48, 20, 40, 12), (112, 20, 120, 12), (80, 11, 80, 3)):
                d.stroke(f"M{x0},{y0} L{x1},{y1}", sw=4.5, color=base("yellow"))
        return d

    return f


# ================================================================ gel and dirt


def gel_blob(d, cx, cy, rx, ry, seed=0.7):
    shp = S(smooth(ellipse_pts(cx, cy, rx, ry, 10, wobble=lambda a: 1 + 0.1 * math.sin(3 * a + seed) + 0.05 * math.sin(5 * a))))
    d.shape(shp, GEL[0], sw=3.5, shade_color=GEL[1], highlight=False)
    d.fill(svgkit.ellipse(cx - rx * 0.35, cy - ry * 0.35, rx * 0.3, ry * 0.18), "#FFFFFF", opacity=0.85,
           extra=f' transform="rotate(-25 {num(cx - rx * 0.35)} {num(cy - ry * 0.35)})"')
    d.fill(svgkit.circle(cx + rx * 0.35, cy + ry * 0.1, 2.5), "#FFFFFF", opacity=0.8)


def pic_gel_spot():
    """screen6_Tubegell: the blob of cool gel the tube leaves on a sore spot (about the size of
    the spot, so it covers it)."""
    d = Drawing(58, 50)
    gel_blob(d, 29, 25, 23, 19)
    return d


def blob(cx, cy, rx, ry, seed, bumps=3, amp=0.12):
    return ellipse_pts(cx, cy, rx, ry, 10, wobble=lambda a: 1 + amp * math.sin(bumps * a + seed) + amp * 0.5 * math.sin(5 * a + 2 * seed))


def stain(d, cx, cy, rx, ry, colors, seed, spots=True):
    base_c, shade_c = colors
    d.shape(S(smooth(blob(cx, cy, rx, ry, seed))), base_c, sw=3.5, shade_color=shade_c, highlight=False)
    d.fill(S(smooth(blob(cx - rx * 0.15, cy - ry * 0.15, rx * 0.55, ry * 0.45, seed + 1, amp=0.06))), mix(base_c, "#FFFFFF", 0.35), opacity=0.7)
    if spots:
        for fx, fy, r in ((0.42, 0.3, 2.6), (-0.4, 0.38, 2.0), (0.2, -0.48, 1.8)):
            d.fill(svgkit.circle(cx + fx * rx, cy + fy * ry, r), shade_c, opacity=0.9)


def sore_spot(d, cx, cy):
    """A sore red spot with a soft halo and little pain rays (hint 24)."""
    d.fill(svgkit.circle(cx, cy, 19), base("red"), opacity=0.3)
    d.shape(S(smooth(blob(cx, cy, 12, 11, 0.4, amp=0.08))), "red", sw=3.5, highlight=False)
    d.fill(svgkit.circle(cx - 4, cy - 4, 3), "#FFFFFF", opacity=0.7)
    for a in range(0, 360, 60):
        r0, r1 = 16, 21
        x0, y0 = cx + r0 * math.cos(math.radians(a + 30)), cy + r0 * math.sin(math.radians(a + 30))
        x1, y1 = cx + r1 * math.cos(math.radians(a + 30)), cy + r1 * math.sin(math.radians(a + 30))
        d.stroke(f"M{num(x0)},{num(y0)} L{num(x1)},{num(y1)}", sw=3, color=shade("red"))


def crust(d, cx, cy, seed):
    """A yellow crust with foam bubbles round it (hint 6)."""
    shp = S(smooth(blob(cx, cy, 18, 13, seed, bumps=4, amp=0.16)))
    d.shape(shp, CRUST[0], sw=3.5, shade_color=CRUST[1], highlight=False)
    for fx, fy, r in ((-0.5, -0.1, 3), (0.3, 0.35, 2.4), (0.45, -0.4, 2)):
        d.fill(svgkit.circle(cx + fx * 18, cy + fy * 13, r), CRUST[1], opacity=0.9)


def film(d, cx, cy, seed):
    """A green-yellow film (hint 25)."""
    shp = S(smooth(blob(cx, cy, 19, 14, seed, bumps=2, amp=0.1)))
    d.shape(shp, FILM[0], sw=3.5, shade_color=FILM[1], highlight=False)
    d.fill(svgkit.circle(cx - 7, cy - 5, 3.5), "#FFFFFF", opacity=0.8)
    d.fill(svgkit.circle(cx + 8, cy + 4, 2), FILM[1])


def loose_tooth(d, fr):
    """The cracked, yellowed upper tooth 5 (hint 21), drawn on the mouth geometry's tooth 5 from
    its biting edge up to just under the gum line, with a zigzag crack and a chip."""
    t = M.UPPER[4]
    w, h = t.w, t.h
    hw, r = w / 2, h / 2 - 6
    # the top follows the gum's scallop: highest in the middle, lower by the papillae
    uv = [(r + 2, 0), (r - 2, -hw * 0.5), (h / 2 - 14, -hw * 0.92), (h * 0.15, -hw * 0.98), (-h / 2 + 9, -hw),
          (-h / 2 + 1, -hw * 0.62), (-h / 2 - 1.5, 0), (-h / 2 + 3, hw * 0.3), (-h / 2 + 10, hw * 0.5), (-h / 2 + 12, hw),
          (h * 0.15, hw * 0.98), (h / 2 - 14, hw * 0.92), (r - 2, hw * 0.5)]
    shp = S(smooth(fr.ps([t.at(u, v) for u, v in uv]), closed=True, tension=0.9))
    d.shadow(shp, dx=2, dy=3, std=2)
    d.shape(shp, LOOSE[0], sw=4.5, shade_color=LOOSE[1], highlight=False)
    crack = [t.at(r - 4, -2), t.at(h * 0.12, 6), t.at(-h * 0.05, -5), t.at(-h * 0.22, 4)]
    d.stroke("M" + " L".join(f"{num(x)},{num(y)}" for x, y in fr.ps(crack)), sw=3.5)
    hx, hy = fr.p(*t.at(h * 0.05, -hw * 0.55))
    d.fill(svgkit.ellipse(hx, hy, 3.5, 9), "#FFFFFF", opacity=0.7)
    # wobble marks: it is loose
    for s in (-1, 1):
        a, b = fr.p(*t.at(-h * 0.1, s * (hw + 7))), fr.p(*t.at(-h * 0.3, s * (hw + 9)))
        d.stroke(f"M{num(a[0])},{num(a[1])} L{num(b[0])},{num(b[1])}", sw=3.5, color=base("orange"))


DUST_SIZE = {4: (78, 90)}


def pic_dust(i):
    """Room 3's dirt (file Screen3_Dust<i>): 1 a brown stain (tool 2), 2 and 3 sore red spots
    on the gum (gel, tool 3), 4 the cracked loose tooth (the puller), 5 to 8 yellow crusts (the
    foam tool 4), 9 a green-yellow film (the dryer, tool 6)."""

    def f():
        w, h = DUST_SIZE.get(i, (54, 50))
        d = Drawing(w, h)
        cx, cy = w / 2, h / 2
        if i == 1:
            stain(d, cx, cy, 19, 16, STAIN_BROWN, seed=2.3)
        elif i in (2, 3):
            sore_spot(d, cx, cy)
        elif i == 4:
            loose_tooth(d, Frame(w, h, DIRT_POS[3]))
        elif i in (5, 6, 7, 8):
            crust(d, cx, cy, seed=i * 1.3)
        else:
            film(d, cx, cy, seed=0.9)
        return d

    return f
