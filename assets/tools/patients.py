# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""The four patients' looks (docs/art.md, "Patients"): colours and a head-and-shoulders drawing.

draw_patient(d, n, cx, cy, k) draws patient n (1..4) into an svgkit Drawing with the head's
centre at (cx, cy) and k the scale (1.0: the head is about 240 px wide). Used by the patient
selection thumbnails; other pictures of the patients should take their colours from LOOKS.
"""

import math

import svgkit as K
from svgkit import INK, Shape, circle, ellipse, num, rrect

LOOKS = {
    1: dict(kind='boy', skin='#FFD5B8', skin_shade='#EDB08E', hair='#F27B35', hair_shade='#C85A1E',
            shirt='sky', style='tuft', freckles='#E89A6F'),
    2: dict(kind='boy', skin='#A8693F', skin_shade='#86502C', hair='#2E211C', hair_shade='#1A120F',
            shirt='green', style='curls', gap=True),
    3: dict(kind='girl', skin='#F5C9A0', skin_shade='#DDA676', hair='#8A4B26', hair_shade='#683417',
            shirt='pink', style='pigtails', accent='yellow'),
    4: dict(kind='girl', skin='#7B4A33', skin_shade='#5E3624', hair='#24181A', hair_shade='#120C0D',
            shirt='purple', style='puffs', accent='yellow'),
}

BIB = '#B8E6FF'
BIB_EDGE = '#6CC8FF'


class _T:
    """Maps head-space points (head centre at 0,0, k = 1) into the picture."""

    def __init__(self, cx, cy, k):
        self.cx, self.cy, self.k = cx, cy, k

    def p(self, x, y):
        return self.cx + x * self.k, self.cy + y * self.k

    def s(self, v):
        return v * self.k

    def path(self, cmds):
        """cmds: list of (letter, [x, y, x, y...]) in head space -> path text."""
        out = []
        for letter, vals in cmds:
            pts = []
            for i in range(0, len(vals), 2):
                x, y = self.p(vals[i], vals[i + 1])
                pts.append(f'{num(x)},{num(y)}')
            out.append(letter + ' '.join(pts))
        return ' '.join(out) + ' Z'


def _shape(t, cmds):
    return Shape(t.path(cmds))


def draw_patient(d, n, cx, cy, k=1.0, mouth='smile'):
    look = LOOKS[n]
    t = _T(cx, cy, k)
    sw = K.OUTLINE_LARGE * max(0.7, min(1.0, k))
    skin, skin_sh = look['skin'], look['skin_shade']
    hair, hair_sh = look['hair'], look['hair_shade']

    # ---- behind the head: pigtails / puffs
    if look['style'] == 'pigtails':
        for side in (-1, 1):
            x, y = t.p(side * 150, 40)
            tail = ellipse(x, y, t.s(52), t.s(78))
            d.shape(tail, hair, shade_color=hair_sh, sw=sw, shift=t.s(8))
    if look['style'] == 'puffs':
        for side in (-1, 1):
            x, y = t.p(side * 86, -118)
            d.shape(circle(x, y, t.s(66)), hair, shade_color=hair_sh, sw=sw, shift=t.s(9))

    # ---- shoulders, T-shirt and bib
    body = _shape(t, [('M', [-190, 250]), ('C', [-190, 170, -120, 140, -60, 138]),
                      ('L', [60, 138]), ('C', [120, 140, 190, 170, 190, 250]), ('L', [190, 330]),
                      ('L', [-190, 330])])
    d.shape(body, look['shirt'], sw=sw, shift=t.s(10))
    neck = rrect(*t.p(-34, 90), t.s(68), t.s(70), t.s(20))
    d.shape(neck, skin, shade_color=skin_sh, sw=sw, highlight=False, shift=t.s(8))
    bib = _shape(t, [('M', [-110, 150]), ('C', [-60, 170, 60, 170, 110, 150]), ('L', [120, 330]),
                     ('L', [-120, 330])])
    d.shape(bib, BIB, shade_color=BIB_EDGE, sw=sw, shift=t.s(6))
    # bib border and clip chain
    d.stroke(t.path([('M', [-100, 172]), ('C', [-50, 188, 50, 188, 100, 172])]).rstrip(' Z'),
             sw=t.s(7), color=BIB_EDGE)
    chain_l = t.p(-112, 152)
    chain_r = t.p(112, 152)
    d.stroke(f'M{num(chain_l[0])},{num(chain_l[1])} Q{num(t.p(-100, 120)[0])},{num(t.p(-100, 120)[1])} '
             f'{num(t.p(-60, 128)[0])},{num(t.p(-60, 128)[1])}', sw=t.s(4), color=INK)
    d.stroke(f'M{num(chain_r[0])},{num(chain_r[1])} Q{num(t.p(100, 120)[0])},{num(t.p(100, 120)[1])} '
             f'{num(t.p(60, 128)[0])},{num(t.p(60, 128)[1])}', sw=t.s(4), color=INK)
    for side in (-1, 1):
        x, y = t.p(side * 112, 156)
        d.shape(circle(x, y, t.s(9)), 'grey', sw=t.s(3.5), highlight=False, shift=t.s(2))

    # ---- ears and head
    for side in (-1, 1):
        x, y = t.p(side * 116, 14)
        d.shape(ellipse(x, y, t.s(26), t.s(32)), skin, shade_color=skin_sh, sw=sw, highlight=False, shift=t.s(4))
        d.stroke(K.arc_path(x, y, t.s(13), 110 if side < 0 else -70, 250 if side < 0 else 70), sw=t.s(4),
                 color=skin_sh)
    hx, hy = t.p(0, 0)
    head = ellipse(hx, hy, t.s(120), t.s(118))
    d.shape(head, skin, shade_color=skin_sh, sw=sw, shift=t.s(12), highlight=False)

    # ---- hair in front
    _hair_front(d, t, look, sw)

    # ---- face
    for side in (-1, 1):
        x, y = t.p(side * 66, 40)
        d.add(f'<ellipse cx="{num(x)}" cy="{num(y)}" rx="{num(t.s(22))}" ry="{num(t.s(14))}" '
              f'fill="{K.base("cheek")}" opacity="0.6"/>')
    if look.get('freckles'):
        for side in (-1, 1):
            for fx, fy in ((60, 26), (74, 32), (66, 42), (82, 44), (54, 38)):
                x, y = t.p(side * fx, fy)
                d.fill(circle(x, y, t.s(3.2)), look['freckles'])
    for side in (-1, 1):
        ex, ey = t.p(side * 44, -6)
        d.add(f'<ellipse cx="{num(ex)}" cy="{num(ey)}" rx="{num(t.s(15))}" ry="{num(t.s(18))}" fill="{INK}"/>')
        d.fill(circle(ex - t.s(5), ey - t.s(7), t.s(5.5)), '#FFFFFF')
        d.fill(circle(ex + t.s(5), ey + t.s(6), t.s(2.5)), '#FFFFFF')
        # brows
        bx, by = t.p(side * 46, -40)
        d.stroke(K.arc_path(bx, by + t.s(14), t.s(18), 235 if side < 0 else 235, 305), sw=t.s(5),
                 color=look['hair_shade'] if look['hair'] != '#24181A' else INK)
    if look['kind'] == 'girl':
        for side in (-1, 1):  # lashes
            ex, ey = t.p(side * 44, -6)
            lx = ex + side * t.s(14)
            d.stroke(f'M{num(lx)},{num(ey - t.s(10))} L{num(lx + side * t.s(8))},{num(ey - t.s(16))}', sw=t.s(4))
    nx, ny = t.p(0, 22)
    d.add(f'<ellipse cx="{num(nx)}" cy="{num(ny)}" rx="{num(t.s(12))}" ry="{num(t.s(9))}" fill="{skin_sh}"/>')
    d.fill(circle(nx - t.s(4), ny - t.s(3), t.s(3)), '#FFFFFF', opacity=0.6)
    _mouth(d, t, look, mouth)


def _hair_front(d, t, look, sw):
    hair, hair_sh = look['hair'], look['hair_shade']
    style = look['style']
    if style == 'tuft':
        cap = _shape(t, [('M', [-124, 10]), ('C', [-134, -80, -80, -126, 0, -126]),
                         ('C', [80, -126, 134, -80, 124, 10]), ('C', [112, -30, 90, -56, 60, -62]),
                         ('C', [20, -50, -30, -48, -70, -62]), ('C', [-100, -50, -116, -24, -124, 10])])
        d.shape(cap, hair, shade_color=hair_sh, sw=sw, shift=t.s(8))
        x, y = t.p(-10, -122)
        tuft = _shape(t, [('M', [-40, -110]), ('C', [-60, -170, 10, -190, 30, -150]),
                          ('C', [36, -170, 70, -160, 56, -128]), ('C', [30, -116, -10, -108, -40, -110])])
        d.shape(tuft, hair, shade_color=hair_sh, sw=sw, shift=t.s(5))
    elif style == 'curls':
        cap = _shape(t, [('M', [-122, 0]), ('C', [-130, -90, -70, -126, 0, -126]),
                         ('C', [70, -126, 130, -90, 122, 0]), ('C', [110, -40, 80, -62, 40, -64]),
                         ('C', [0, -58, -50, -58, -80, -64]), ('C', [-104, -50, -116, -30, -122, 0])])
        d.shape(cap, hair, shade_color=hair_sh, sw=sw, shift=t.s(6), highlight=False)
        # curls along the hairline and top
        for ang in range(200, 345, 18):
            a = math.radians(ang)
            x, y = t.p(104 * math.cos(a), -8 + 112 * math.sin(a))
            d.shape(circle(x, y, t.s(24)), hair, shade_color=hair_sh, sw=sw * 0.8, shift=t.s(4), highlight=False)
        for px in (-70, -28, 14, 56):
            x, y = t.p(px + 8, -70)
            d.shape(circle(x, y, t.s(20)), hair, shade_color=hair_sh, sw=sw * 0.8, shift=t.s(3), highlight=False)
        # a glint
        gx, gy = t.p(-50, -112)
        d.add(f'<ellipse cx="{num(gx)}" cy="{num(gy)}" rx="{num(t.s(14))}" ry="{num(t.s(6))}" fill="#FFFFFF" '
              f'opacity="0.35" transform="rotate(-25 {num(gx)} {num(gy)})"/>')
    elif style == 'pigtails':
        cap = _shape(t, [('M', [-126, 30]), ('C', [-140, -90, -80, -130, 0, -130]),
                         ('C', [80, -130, 140, -90, 126, 30]), ('C', [116, -10, 104, -40, 90, -52]),
                         ('C', [60, -40, 20, -46, 10, -60]), ('C', [-10, -42, -60, -38, -92, -52]),
                         ('C', [-106, -40, -118, -10, -126, 30])])
        d.shape(cap, hair, shade_color=hair_sh, sw=sw, shift=t.s(8))
        for side in (-1, 1):  # bobbles where the pigtails are tied
            bx, by = t.p(side * 134, -6)
            d.shape(circle(bx, by, t.s(20)), look['accent'], sw=sw * 0.8, shift=t.s(4))
        # a little hair clip
        x, y = t.p(70, -80)
        d.shape(K.star(x, y, t.s(20), t.s(9)), look['accent'], sw=sw * 0.7, shift=t.s(3), highlight=False)
    elif style == 'puffs':
        cap = _shape(t, [('M', [-122, 0]), ('C', [-130, -90, -70, -124, 0, -124]),
                         ('C', [70, -124, 130, -90, 122, 0]), ('C', [112, -44, 80, -70, 40, -72]),
                         ('C', [0, -66, -50, -66, -80, -72]), ('C', [-104, -56, -116, -30, -122, 0])])
        d.shape(cap, hair, shade_color=hair_sh, sw=sw, shift=t.s(6))
        for side in (-1, 1):  # bows at the puffs
            bx, by = t.p(side * 50, -150)
            wing = t.s(20)
            bow = (f'M{num(bx)},{num(by)} L{num(bx - wing)},{num(by - wing * 0.8)} '
                   f'Q{num(bx - wing * 1.3)},{num(by)} {num(bx - wing)},{num(by + wing * 0.8)} Z '
                   f'M{num(bx)},{num(by)} L{num(bx + wing)},{num(by - wing * 0.8)} '
                   f'Q{num(bx + wing * 1.3)},{num(by)} {num(bx + wing)},{num(by + wing * 0.8)} Z')
            d.shape(Shape(bow, (bx - wing * 1.3, by - wing, wing * 2.6, wing * 2)), look['accent'], sw=sw * 0.7,
                    shift=t.s(3), highlight=False)
            d.shape(circle(bx, by, t.s(8)), look['accent'], sw=sw * 0.7, shift=t.s(2), highlight=False)


def _mouth(d, t, look, mouth):
    if mouth == 'smile':
        m = _shape(t, [('M', [-52, 52]), ('C', [-30, 60, 30, 60, 52, 52]), ('C', [46, 92, 20, 104, 0, 104]),
                       ('C', [-20, 104, -46, 92, -52, 52])])
        d.shape(m, 'mouth', sw=t.s(5), shift=0, highlight=False)
        # upper teeth and tongue, clipped to the mouth
        cid = d.clip(m)
        with d.group(clip=cid):
            x0, y0 = t.p(-60, 40)
            d.fill(rrect(x0, y0, t.s(120), t.s(30), t.s(8)), '#FFFFFF')
            if look.get('gap'):
                gx, gy = t.p(0, 50)
                d.stroke(f'M{num(gx)},{num(gy)} L{num(gx)},{num(gy + t.s(18))}', sw=t.s(4), color=K.base('mouth'))
            else:
                gx, gy = t.p(0, 58)
                d.stroke(f'M{num(gx)},{num(gy)} L{num(gx)},{num(gy + t.s(10))}', sw=t.s(2.5), color='#D6E6F2')
            tx, ty = t.p(0, 104)
            d.add(f'<ellipse cx="{num(tx)}" cy="{num(ty)}" rx="{num(t.s(30))}" ry="{num(t.s(22))}" '
                  f'fill="{K.base("gum")}"/>')
        d.outline(m, t.s(5))
