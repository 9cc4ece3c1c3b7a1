# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Pieces shared by the menu pictures: the smiling tooth mascot, sparkles, the clinic wall,
lamps and light beams. SVG coordinates (y down), pixels."""

import math

import svgkit as K
from svgkit import INK, Shape, circle, ellipse, num, rrect


def sparkle(d, cx, cy, r, colour='yellow', sw=3.5):
    d.shape(K.sparkle(cx, cy, r), colour, sw=sw, shift=r * 0.12, highlight=False)


def star(d, cx, cy, r, colour='yellow', sw=3.5, rot=-90):
    d.shape(K.star(cx, cy, r, r * 0.48, rot=rot), colour, sw=sw, shift=r * 0.12, highlight=False)


def mascot(d, cx, cy, w, h, face='happy', sw=6, cheeks=True, shine=True):
    """The big smiling tooth: white crown, two roots, a face on the crown."""
    t = K.tooth(cx, cy, w, h)
    d.shadow(t, dy=h * 0.03, dx=w * 0.02, std=w * 0.02, opacity=0.22)
    d.shape(t, 'tooth', sw=sw, shift=w * 0.07, highlight=False)
    if shine:
        # the enamel's gloss: a curved streak at the upper left and a twinkle
        d.stroke(f'M{num(cx - 0.36 * w)},{num(cy - 0.05 * h)} C{num(cx - 0.38 * w)},{num(cy - 0.30 * h)} '
                 f'{num(cx - 0.24 * w)},{num(cy - 0.40 * h)} {num(cx - 0.10 * w)},{num(cy - 0.40 * h)}',
                 sw=w * 0.05, color='#FFFFFF')
    ex = 0.17 * w
    ey = cy - 0.08 * h
    er = 0.065 * w
    if face == 'happy':
        for side in (-1, 1):
            x = cx + side * ex
            d.add(f'<ellipse cx="{num(x)}" cy="{num(ey)}" rx="{num(er)}" ry="{num(er * 1.2)}" fill="{INK}"/>')
            d.fill(circle(x - er * 0.35, ey - er * 0.45, er * 0.38), '#FFFFFF')
            d.fill(circle(x + er * 0.35, ey + er * 0.45, er * 0.16), '#FFFFFF')
    elif face == 'wink':
        x = cx - ex
        d.add(f'<ellipse cx="{num(x)}" cy="{num(ey)}" rx="{num(er)}" ry="{num(er * 1.2)}" fill="{INK}"/>')
        d.fill(circle(x - er * 0.35, ey - er * 0.45, er * 0.38), '#FFFFFF')
        d.stroke(K.arc_path(cx + ex, ey + er * 0.6, er * 1.1, 200, 340), sw=sw * 0.8)
    if cheeks:
        for side in (-1, 1):
            x = cx + side * 0.29 * w
            d.add(f'<ellipse cx="{num(x)}" cy="{num(cy + 0.05 * h)}" rx="{num(0.075 * w)}" ry="{num(0.045 * w)}" '
                  f'fill="{K.base("cheek")}" opacity="0.7"/>')
    # open smile with a tongue
    mw = 0.20 * w
    my = cy + 0.04 * h
    m = Shape(f'M{num(cx - mw)},{num(my)} C{num(cx - mw * 0.5)},{num(my + 0.02 * h)} '
              f'{num(cx + mw * 0.5)},{num(my + 0.02 * h)} {num(cx + mw)},{num(my)} '
              f'C{num(cx + mw * 0.9)},{num(my + 0.17 * h)} {num(cx - mw * 0.9)},{num(my + 0.17 * h)} '
              f'{num(cx - mw)},{num(my)} Z', (cx - mw, my, 2 * mw, 0.14 * h))
    d.fill(m, 'mouth')
    cid = d.clip(m)
    with d.group(clip=cid):
        d.add(f'<ellipse cx="{num(cx)}" cy="{num(my + 0.15 * h)}" rx="{num(mw * 0.6)}" ry="{num(0.06 * h)}" '
              f'fill="{K.base("gum")}"/>')
    d.outline(m, sw * 0.8)
    return t


def toothbrush(d, x0, y0, x1, y1, width, colour='sky', sw=5):
    """A toothbrush from the handle end (x0, y0) to the head (x1, y1), bristles on the left
    side of the direction of travel (i.e. towards the viewer's top when it lies to the right)."""
    ang = math.degrees(math.atan2(y1 - y0, x1 - x0))
    length = math.hypot(x1 - x0, y1 - y0)
    with d.group(transform=f'translate({num(x0)},{num(y0)}) rotate({num(ang)})'):
        w = width
        handle = Shape(f'M0,{num(-w * 0.45)} C{num(length * 0.4)},{num(-w * 0.55)} {num(length * 0.6)},{num(-w * 0.3)} '
                       f'{num(length)},{num(-w * 0.38)} L{num(length)},{num(w * 0.38)} '
                       f'C{num(length * 0.6)},{num(w * 0.3)} {num(length * 0.4)},{num(w * 0.55)} 0,{num(w * 0.45)} '
                       f'C{num(-w * 0.6)},{num(w * 0.45)} {num(-w * 0.6)},{num(-w * 0.45)} 0,{num(-w * 0.45)} Z',
                       (-w * 0.6, -w * 0.55, length + w * 0.6, w * 1.1))
        # bristles
        bx0 = length * 0.68
        tufts = 5
        tw = (length - bx0) / tufts
        for i in range(tufts):
            tx = bx0 + i * tw
            tuft = rrect(tx + 1, -w * 1.5, tw - 2, w * 1.2, tw * 0.35)
            d.shape(tuft, '#FFFFFF' if i % 2 == 0 else K.light('sky'), shade_color='#D6E6F2', sw=sw * 0.7,
                    shift=2, highlight=False)
        d.shape(handle, colour, sw=sw, shift=w * 0.18)
        d.fill(ellipse(length * 0.2, 0, w * 0.18, w * 0.14), '#FFFFFF', opacity=0.7)


def toothpaste(d, cx, cy, w, h, colour='red', sw=5, rot=0):
    with d.group(transform=f'rotate({num(rot)} {num(cx)} {num(cy)})'):
        body = Shape(f'M{num(cx - w / 2)},{num(cy - h / 2)} L{num(cx + w / 2)},{num(cy - h / 2)} '
                     f'L{num(cx + w * 0.36)},{num(cy + h * 0.38)} L{num(cx - w * 0.36)},{num(cy + h * 0.38)} Z',
                     (cx - w / 2, cy - h / 2, w, h * 0.88))
        cap = rrect(cx - w * 0.22, cy + h * 0.36, w * 0.44, h * 0.16, w * 0.06)
        d.shape(cap, colour, sw=sw, shift=3, highlight=False)
        d.shape(body, '#FFFFFF', shade_color='#D6E6F2', sw=sw, shift=w * 0.1)
        band = rrect(cx - w * 0.42, cy - h * 0.15, w * 0.84, h * 0.22, 4)
        d.shape(band, colour, sw=sw * 0.7, shift=3, highlight=False)
        d.stroke(f'M{num(cx - w / 2)},{num(cy - h / 2 + 6)} L{num(cx + w / 2)},{num(cy - h / 2 + 6)}', sw=sw * 0.6)


def glow(d, cx, cy, rx, ry, colour='#FFF3B0', a0=0.65, a1=0.0, mid=None):
    stops = [(0, colour, a0)]
    if mid is not None:
        stops.append((mid[0], colour, mid[1]))
    stops.append((1, colour, a1))
    fill = d.radial(stops)
    d.add(f'<ellipse cx="{num(cx)}" cy="{num(cy)}" rx="{num(rx)}" ry="{num(ry)}" fill="{fill}"/>')


def rays(d, cx, cy, r, n=16, colour='#FFF3B0', opacity=0.7, fade=True):
    """Alternating sun rays around (cx, cy), fading out towards radius r."""
    paths = []
    for i in range(n):
        a0 = math.radians(i * 360 / n)
        a1 = math.radians((i + 0.5) * 360 / n)
        paths.append(f'M{num(cx)},{num(cy)} L{num(cx + r * math.cos(a0))},{num(cy + r * math.sin(a0))} '
                     f'A{num(r)},{num(r)} 0 0,1 {num(cx + r * math.cos(a1))},{num(cy + r * math.sin(a1))} Z')
    if fade:
        mask_id = d.uid('m')
        g = d.radial([(0, '#FFFFFF', 1.0), (0.55, '#FFFFFF', 0.85), (1, '#FFFFFF', 0.0)])
        d.defs(f'<mask id="{mask_id}" maskUnits="userSpaceOnUse" x="{num(cx - r)}" y="{num(cy - r)}" '
               f'width="{num(2 * r)}" height="{num(2 * r)}"><circle cx="{num(cx)}" cy="{num(cy)}" r="{num(r)}" '
               f'fill="{g}"/></mask>')
        d.add(f'<g mask="url(#{mask_id})" opacity="{num(opacity)}"><path d="{" ".join(paths)}" fill="{colour}"/></g>')
    else:
        d.add(f'<path d="{" ".join(paths)}" fill="{colour}" opacity="{num(opacity)}"/>')


def cloud(d, cx, cy, s, sw=5):
    parts = [(-0.55, 0.1, 0.38), (-0.15, -0.2, 0.5), (0.35, -0.05, 0.42), (0.7, 0.18, 0.3), (0.0, 0.2, 0.4)]
    path = ''
    for px, py, pr in parts:
        path += str(circle(cx + px * s, cy + py * s, pr * s)) + ' '
    shape = Shape(path, (cx - 0.93 * s, cy - 0.7 * s, 1.93 * s, 1.3 * s))
    d.add(f'<path d="{path}" fill="none" stroke="{INK}" stroke-width="{num(sw * 2)}"/>')
    d.add(f'<path d="{path}" fill="#FFFFFF"/>')
    return shape


def plant(d, cx, base_y, s, pot='pink', sw=5):
    """A potted plant standing on base_y."""
    for ang, ln in ((-35, 1.0), (-10, 1.2), (15, 1.1), (40, 0.9), (-60, 0.7), (62, 0.7)):
        a = math.radians(ang - 90)
        tip = (cx + math.cos(a) * s * ln, base_y - s * 0.55 + math.sin(a) * s * ln)
        mid = (cx + math.cos(a) * s * ln * 0.5, base_y - s * 0.55 + math.sin(a) * s * ln * 0.5)
        nx, ny = -math.sin(a) * s * 0.2, math.cos(a) * s * 0.2
        leaf = Shape(f'M{num(cx)},{num(base_y - s * 0.55)} Q{num(mid[0] + nx)},{num(mid[1] + ny)} '
                     f'{num(tip[0])},{num(tip[1])} Q{num(mid[0] - nx)},{num(mid[1] - ny)} '
                     f'{num(cx)},{num(base_y - s * 0.55)} Z')
        d.shape(leaf, 'green', sw=sw * 0.8, shift=s * 0.04, highlight=False)
    potshape = Shape(f'M{num(cx - s * 0.42)},{num(base_y - s * 0.6)} L{num(cx + s * 0.42)},{num(base_y - s * 0.6)} '
                     f'L{num(cx + s * 0.32)},{num(base_y)} L{num(cx - s * 0.32)},{num(base_y)} Z',
                     (cx - s * 0.42, base_y - s * 0.6, s * 0.84, s * 0.6))
    d.shape(potshape, pot, sw=sw, shift=s * 0.06)
    d.shape(rrect(cx - s * 0.48, base_y - s * 0.68, s * 0.96, s * 0.16, s * 0.05), pot, sw=sw, shift=3,
            highlight=False)


def dental_lamp(d, cx, top_y, bottom_y, w, sw=6, lit=True):
    """A round clinic lamp hanging on a cord from top_y; its dish opens downwards at bottom_y."""
    h = w * 0.42
    cord_bottom = bottom_y - h
    d.stroke(f'M{num(cx)},{num(top_y)} L{num(cx)},{num(cord_bottom + 4)}', sw=sw * 2.4, color=INK)
    d.stroke(f'M{num(cx)},{num(top_y)} L{num(cx)},{num(cord_bottom + 4)}', sw=sw * 1.1, color=K.base('grey'))
    cap = rrect(cx - w * 0.12, cord_bottom - w * 0.06, w * 0.24, w * 0.12, w * 0.04)
    d.shape(cap, 'grey', sw=sw, shift=3, highlight=False)
    dish = Shape(f'M{num(cx - w / 2)},{num(bottom_y)} C{num(cx - w / 2)},{num(bottom_y - h * 1.2)} '
                 f'{num(cx + w / 2)},{num(bottom_y - h * 1.2)} {num(cx + w / 2)},{num(bottom_y)} Z',
                 (cx - w / 2, bottom_y - h, w, h))
    d.shape(dish, 'mint', sw=sw, shift=w * 0.05)
    bulb = Shape(f'M{num(cx - w * 0.42)},{num(bottom_y)} C{num(cx - w * 0.3)},{num(bottom_y + h * 0.4)} '
                 f'{num(cx + w * 0.3)},{num(bottom_y + h * 0.4)} {num(cx + w * 0.42)},{num(bottom_y)} Z',
                 (cx - w * 0.42, bottom_y, w * 0.84, h * 0.3))
    d.shape(bulb, '#FFF3B0' if lit else '#FFFFFF', shade_color='#FFD23F' if lit else '#D6E6F2', sw=sw,
            shift=2, highlight=False)
    d.stroke(f'M{num(cx - w / 2 - 2)},{num(bottom_y)} L{num(cx + w / 2 + 2)},{num(bottom_y)}', sw=sw)


def beam(d, cx, top_y, top_w, bottom_y, bottom_w, colour='#FFFBE0', a_top=0.55, a_bottom=0.0):
    """A soft cone of light from a lamp, fading downwards."""
    fill = d.linear([(0, colour, a_top), (0.6, colour, a_top * 0.45), (1, colour, a_bottom)])
    f = d.blur(6)
    d.add(f'<path d="M{num(cx - top_w / 2)},{num(top_y)} L{num(cx + top_w / 2)},{num(top_y)} '
          f'L{num(cx + bottom_w / 2)},{num(bottom_y)} Q{num(cx)},{num(bottom_y + 40)} {num(cx - bottom_w / 2)},{num(bottom_y)} Z" '
          f'fill="{fill}" filter="url(#{f})"/>')


def striped_wall(d, x, y, w, h, base_c='#DFF6FF', stripe_c='#CDEEFC', stripe=48):
    d.add(f'<rect x="{num(x)}" y="{num(y)}" width="{num(w)}" height="{num(h)}" fill="{base_c}"/>')
    i = 0
    sx = x
    while sx < x + w:
        if i % 2 == 0:
            d.add(f'<rect x="{num(sx)}" y="{num(y)}" width="{num(stripe)}" height="{num(h)}" fill="{stripe_c}"/>')
        sx += stripe
        i += 1


def tiny_teeth_pattern(d, x, y, w, h, step=120, colour='#FFFFFF', opacity=0.45, size=34):
    """Wallpaper of little tooth and star shapes (no outline; stays quiet behind the action)."""
    row = 0
    yy = y + step / 2
    while yy < y + h + step:
        xx = x + (step / 2 if row % 2 else 0)
        col = 0
        while xx < x + w + step:
            if (row + col) % 2 == 0:
                d.fill(K.tooth(xx, yy, size, size * 1.05), colour, opacity=opacity)
            else:
                d.fill(K.star(xx, yy, size * 0.45, size * 0.2), colour, opacity=opacity)
            xx += step
            col += 1
        yy += step * 0.8
        row += 1
