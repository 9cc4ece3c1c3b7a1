#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""The grown-ups' pictures: the parent gate (its number keys, the sum's digits, the answer
slots, the lock), the photo album (the title screen's photo book, the album's room, frames,
the empty page, the full sign, its buttons) and the parent corner (its board, volume bars, the
play-time and calm choices) and the rest shown when the play time is over (its night sky, the
sleeping moon, a star, the tooth asleep in bed, a dream bubble).

The gate and the corner are the only pictures with digits: they are for grown-ups, and a sum of
two numbers is what a child of 3 to 6 cannot answer. Everything else has no text, as the rest
of the game. The round buttons share the disc and symbol style of ../buttons/gen_buttons.py
(imported from there; after changing it, touch this file so these are made again).

Sizes (design units at the scale the game shows them):
  Gate_Key0..9     120, shown at 0.9 (108 across) in two rows of five, 112 apart
  Gate_Num0..9     56 x 84 digits of the sum, Gate_Plus and Gate_Equals the same size
  Gate_Slot        76 x 100, one per digit of the answer
  Parent_Lock      128 (the settings row's size: 102 across at 0.8)
  Album_Button     170, on the title screen at 0.8 (136 across)
  Album_Background 768 x 1024 (the album's room; stretched to 1.35 in the tall layout)
  Album_Frame      392 x 588: the white frame round the large photo (a 768 x 1191 capture at
                   0.44 fits its window of 338 x 524)
  Album_Thumb      124 x 180: the small frame round a thumbnail (96 x 149 window)
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "buttons"))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "menus"))

import svgkit as K  # noqa: E402
from svgkit import INK, Drawing, Shape, circle, num, rrect  # noqa: E402

import gen_buttons as B  # noqa: E402
import menu_parts as MP  # noqa: E402

# ------------------------------------------------------------------ digits
# Each digit is an open line on a 60 x 90 box (SVG coordinates), drawn as a thick ink stroke
# with a coloured stroke on top: the house look of a symbol, with round caps and joins.
DIGITS = {
    '0': 'M30,8 C12,8 9,30 9,45 C9,62 13,82 30,82 C47,82 51,62 51,45 C51,30 48,8 30,8 Z',
    '1': 'M17,24 L34,10 L34,82',
    '2': 'M12,26 C13,10 26,8 31,8 C44,8 49,18 49,27 C49,44 28,58 11,81 L50,81',
    '3': 'M12,16 C20,8 28,8 31,8 C43,8 48,17 48,25 C48,36 39,43 27,43 C42,43 51,51 51,62 '
         'C51,76 40,83 29,83 C21,83 14,80 9,74',
    '4': 'M39,82 L39,9 L9,59 L53,59',
    '5': 'M47,10 L17,10 L13,41 C19,37 24,35 31,35 C43,35 51,45 51,58 C51,73 41,83 29,83 '
         'C21,83 14,80 9,75',
    '6': 'M45,13 C40,9 35,8 31,8 C17,8 10,24 10,48 C10,70 18,83 31,83 C43,83 51,74 51,61 '
         'C51,48 43,40 31,40 C21,40 13,46 10,55',
    '7': 'M9,10 L51,10 L24,82',
    '8': 'M30,44 C19,44 13,37 13,27 C13,16 20,8 30,8 C40,8 47,16 47,27 C47,37 41,44 30,44 '
         'C18,44 10,52 10,63 C10,75 19,83 30,83 C41,83 50,75 50,63 C50,52 42,44 30,44 Z',
    '9': 'M15,77 C20,81 25,82 29,82 C43,82 50,66 50,42 C50,20 42,7 29,7 C17,7 9,16 9,29 '
         'C9,42 17,50 29,50 C39,50 47,44 50,35',
}
PLUS = 'M30,24 L30,66 M9,45 L51,45'
EQUALS = 'M11,34 L49,34 M11,56 L49,56'


def digit_lines(d, path, x, y, scale, colour, width=11.0):
    """One digit's line at (x, y) (the box's top left), scale times the 60 x 90 box."""
    with d.group(transform=f'translate({num(x)},{num(y)}) scale({num(scale)})'):
        d.stroke(path, sw=width + 9.0, color=INK)
        d.stroke(path, sw=width, color=colour)


def gate_key(ch):
    def draw():
        d = Drawing(120, 120)
        cx, cy, r = B.disc(d, 120, 'sky', r=53.5, cy=57.5)
        digit_lines(d, DIGITS[ch], cx - 21, cy - 31.5, 0.7, '#FFFFFF')
        return d
    return draw


def gate_num(path):
    def draw():
        d = Drawing(56, 84)
        with d.group(transform='translate(0,3)'):
            digit_lines(d, path, 5, 0, 0.77, K.base('blue'), width=10)
        return d
    return draw


def gate_slot():
    d = Drawing(76, 100)
    box = rrect(6, 6, 64, 86, 16)
    d.shadow(box, dy=4, std=2.5)
    d.shape(box, 'tooth', sw=K.OUTLINE_BUTTON, shift=5, highlight=False)
    d.stroke('M20,78 L56,78', sw=5, color=K.shade('tooth'))
    return d


def lock_glyph(d, cx, cy, s=1.0, body='yellow'):
    """A padlock: a white shackle over a coloured body with a keyhole."""
    shackle = (f'M{num(cx - 17 * s)},{num(cy - 2 * s)} L{num(cx - 17 * s)},{num(cy - 14 * s)} '
               f'C{num(cx - 17 * s)},{num(cy - 40 * s)} {num(cx + 17 * s)},{num(cy - 40 * s)} '
               f'{num(cx + 17 * s)},{num(cy - 14 * s)} L{num(cx + 17 * s)},{num(cy - 2 * s)}')
    d.stroke(shackle, sw=16 * s, color=INK)
    d.stroke(shackle, sw=7 * s, color='#FFFFFF')
    box = rrect(cx - 28 * s, cy - 6 * s, 56 * s, 44 * s, 11 * s)
    d.shadow(box, dy=3, dx=1, std=1.2, opacity=0.3)
    d.shape(box, body, sw=B.GLYPH_SW, shift=4 * s, highlight=False)
    hole = (f'M{num(cx)},{num(cy + 6 * s)} m-6,0 a6,6 0 1,1 12,0 l-3,14 l-6,0 z')
    d.add(f'<path d="{hole}" fill="{INK}"/>')


def parent_lock():
    return B.round_button('purple', lambda d, cx, cy: lock_glyph(d, cx, cy + 6))


# ------------------------------------------------------------------ the album


def photo_book(d, x, y, w, h, sw=5):
    """A closed photo book: pink cover, cream page edges, a photo with a sun and a tooth on it."""
    pages = rrect(x + 10, y + 6, w - 4, h - 4, 14)
    d.shape(pages, 'cream', sw=sw, shift=4, highlight=False)
    for i in range(3):
        yy = y + 22 + i * (h - 40) / 2
        d.stroke(f'M{num(x + w)},{num(yy)} L{num(x + w + 4)},{num(yy + 4)}', sw=3, color=K.shade('cream'))
    cover = rrect(x, y, w - 8, h - 10, 16)
    d.shadow(cover, dy=5, std=3)
    d.shape(cover, 'pink', sw=sw, shift=6)
    spine = rrect(x, y, 18, h - 10, 8)
    d.shape(spine, 'pink', shade_color=K.shade('pink'), fill=K.shade('pink'), sw=sw - 1, shift=0,
            highlight=False)
    # the photo on the cover
    px, py, pw, ph = x + 30, y + 20, w - 58, h - 62
    d.add(f'<g transform="rotate(-6 {num(px + pw / 2)} {num(py + ph / 2)})">')
    card = rrect(px, py, pw, ph, 8)
    d.shape(card, 'tooth', sw=4, shift=3, highlight=False)
    inner = rrect(px + 8, py + 8, pw - 16, ph - 26, 5)
    sky = d.linear([(0, K.light('sky'), 1), (1, K.base('sky'), 1)])
    d.fill(inner, sky)
    with d.group(clip=d.clip(inner)):
        d.fill(circle(px + pw - 22, py + 24, 11), 'yellow')
        d.fill(K.ellipse(px + pw / 2, py + ph - 18, pw * 0.7, 14), 'green')
    d.outline(inner, 3)
    tw = pw * 0.42
    d.shape(K.tooth(px + pw * 0.42, py + ph * 0.5, tw, tw * 1.05), 'tooth', sw=3.5, shift=2, highlight=False)
    d.add('</g>')
    d.fill(circle(px + pw * 0.34, py + ph * 0.47, 2.5), INK)
    # a bookmark ribbon
    d.add(f'<path d="M{num(x + w - 40)},{num(y + h - 12)} l0,22 l8,-7 l8,7 l0,-22 z" fill="{K.base("yellow")}" '
          f'stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>')


def album_button():
    d = Drawing(170, 170)
    # no glow: the title screen's first download stays small (the book's own colours carry it)
    photo_book(d, 26, 24, 118, 126)
    MP.sparkle(d, 28, 30, 11, '#FFFFFF', sw=3)
    MP.sparkle(d, 150, 140, 9, 'yellow', sw=3)
    return d


def album_background():
    W, H = 768, 1024
    d = Drawing(W, H)
    wall = d.linear([(0, '#EAFBFF', 1), (0.6, K.base('wall'), 1), (1, '#C8ECFA', 1)])
    d.add(f'<rect width="{W}" height="{H}" fill="{wall}"/>')
    MP.striped_wall(d, 0, 0, W, 760, base_c='none', stripe_c='#FFFFFF', stripe=56)
    d.add(f'<rect width="{W}" height="760" fill="{wall}" opacity="0.55"/>')
    MP.tiny_teeth_pattern(d, 0, 0, W, 700, step=120, colour='#FFFFFF', opacity=0.6, size=34)
    MP.glow(d, 384, 430, 420, 380, colour='#FFFFFF', a0=0.85, mid=(0.5, 0.5))
    # bunting across the top: little flags in the palette (no round shapes near the edges)
    colours = ('pink', 'yellow', 'mint', 'sky', 'purple', 'orange')
    d.stroke('M-10,92 C200,140 568,140 778,92', sw=4, color=INK)
    for i in range(9):
        t = (i + 0.5) / 9
        x = -10 + t * 788
        y = 92 + 4 * 48 * t * (1 - t) * 1.0 + 2
        flag = K.rounded_polygon([(x - 24, y - 4), (x + 24, y - 4), (x, y + 40)], 5)
        d.shape(flag, colours[i % len(colours)], sw=4, shift=3, highlight=False)
    # the table the thumbnails lie on
    top = 800
    d.add(f'<rect x="0" y="{top}" width="{W}" height="{H - top}" fill="{K.base("wood")}"/>')
    d.add(f'<rect x="0" y="{top + 40}" width="{W}" height="{H - top - 40}" fill="{K.shade("wood")}" opacity="0.45"/>')
    for y in range(top + 70, H, 56):
        d.stroke(f'M0,{y} C200,{y - 8} 560,{y + 8} {W},{y}', sw=3, color=K.shade('wood'), opacity=0.7)
    d.add(f'<rect x="0" y="{top - 14}" width="{W}" height="22" fill="{K.light("wood")}"/>')
    d.add(f'<path d="M0,{top - 14} H{W} M0,{top + 8} H{W}" stroke="{INK}" stroke-width="5"/>')
    for x, y, r in ((60, 420, 13), (700, 360, 12), (90, 690, 10), (680, 700, 12)):
        MP.star(d, x, y, r, 'yellow', sw=3)
    return d


def window_frame(w, h, hole, radius, tape=True):
    """A white photo frame of w x h with a transparent window hole = (x, y, hw, hh)."""
    d = Drawing(w, h)
    outer = rrect(6, 6, w - 12, h - 16, radius)
    hx, hy, hw, hh = hole
    inner = rrect(hx, hy, hw, hh, 4)
    ring = Shape(f'{outer} {inner}', outer.bbox)
    d.add(f'<path d="{outer} {inner}" fill="{INK}" opacity="0.22" fill-rule="evenodd" '
          f'transform="translate(2,6)" filter="url(#{d.blur(3)})"/>')
    d.add(f'<path d="{ring}" fill="{K.shade("tooth")}" fill-rule="evenodd"/>')
    d.add(f'<path d="{ring}" fill="#FFFFFF" fill-rule="evenodd" transform="translate(-3,-3)"/>')
    d.add(f'<path d="{outer}" fill="none" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    d.add(f'<path d="{inner}" fill="none" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>')
    if tape:
        for tx, rot in ((w * 0.22, -18), (w * 0.78, 16)):
            strip = rrect(tx - 34, -2, 68, 26, 5)
            d.add(f'<g transform="rotate({rot} {num(tx)} 11)"><path d="{strip}" fill="{K.base("yellow")}" '
                  f'opacity="0.8" stroke="{INK}" stroke-width="3"/></g>')
    return d


def album_frame():
    return window_frame(392, 588, (27, 24, 338, 524), 24)


def album_thumb():
    return window_frame(124, 180, (14, 12, 96, 149), 14, tape=False)


def album_pick():
    """The yellow glow behind the thumbnail shown large."""
    d = Drawing(160, 216)
    g = d.radial([(0, '#FFF3B0', 0.95), (0.7, '#FFD23F', 0.6), (1, '#FFD23F', 0)])
    d.add(f'<rect x="0" y="0" width="160" height="216" rx="40" fill="{g}"/>')
    return d


def camera_drawing(d, cx, cy, s):
    body = rrect(cx - 70 * s, cy - 40 * s, 140 * s, 94 * s, 24 * s)
    bump = rrect(cx - 28 * s, cy - 60 * s, 56 * s, 30 * s, 10 * s)
    d.shadow(body, dy=6, std=3)
    d.shape(bump, 'orange', sw=5, shift=3, highlight=False)
    d.shape(body, 'orange', sw=5)
    d.shape(circle(cx, cy + 8 * s, 34 * s), 'grey', sw=5, shift=4, highlight=False)
    d.shape(circle(cx, cy + 8 * s, 22 * s), 'sky', sw=4, shift=3)
    d.fill(circle(cx - 8 * s, cy, 6 * s), '#FFFFFF')
    d.shape(circle(cx + 48 * s, cy - 22 * s, 8 * s), 'yellow', sw=3.5, shift=0, highlight=False)


def album_empty():
    """An open book with empty pages and the camera: go and take a photo."""
    d = Drawing(520, 420)
    # open book
    left = Shape('M260,92 C200,64 110,60 30,78 L30,360 C110,342 200,346 260,374 Z', (30, 60, 230, 314))
    right = Shape('M260,92 C320,64 410,60 490,78 L490,360 C410,342 320,346 260,374 Z', (260, 60, 230, 314))
    cover = Shape('M14,90 L14,378 C110,356 200,362 260,392 C320,362 410,356 506,378 L506,90 Z', (14, 90, 492, 302))
    d.shadow(cover, dy=8, std=5)
    d.shape(cover, 'pink', sw=6, shift=6, highlight=False)
    d.shape(left, 'cream', sw=5, shift=6, highlight=False)
    d.shape(right, 'cream', sw=5, shift=6, highlight=False)
    d.stroke('M260,92 L260,374', sw=4)
    # dashed corners where photos would go
    for x0 in (70, 300):
        box = rrect(x0, 120, 150, 200, 12)
        d.add(f'<path d="{box}" fill="none" stroke="{K.shade("cream")}" stroke-width="5" '
              f'stroke-dasharray="16 12" stroke-linecap="round"/>')
    camera_drawing(d, 260, 230, 1.05)
    for x, y, r in ((110, 40, 14), (420, 36, 12), (470, 220, 10), (52, 230, 10)):
        MP.sparkle(d, x, y, r, 'yellow', sw=3)
    return d


def album_full():
    """The album is full: a book bulging with photos, a red round badge with a bar."""
    d = Drawing(140, 140)
    for i, (dx, rot, c) in enumerate(((-14, -14, 'sky'), (12, 12, 'yellow'), (0, -2, 'mint'))):
        card = rrect(44 + dx, 16 + i * 4, 54, 62, 6)
        d.add(f'<g transform="rotate({rot} {num(71 + dx)} {num(47 + i * 4)})">')
        d.shape(card, 'tooth', sw=4, shift=3, highlight=False)
        d.fill(rrect(50 + dx, 22 + i * 4, 42, 40, 4), K.light(c))
        d.add('</g>')
    photo_book(d, 22, 52, 96, 80, sw=4.5)
    badge = circle(110, 36, 22)
    d.shadow(badge, dy=3, std=2)
    d.shape(badge, 'red', sw=4.5, shift=3, highlight=False)
    d.stroke('M98,36 L122,36', sw=14, color=INK)
    d.stroke('M98,36 L122,36', sw=7, color='#FFFFFF')
    return d


def big_symbol(d, cx, cy):
    """Four corner arrows: show it big."""
    for sx, sy in ((-1, -1), (1, -1), (-1, 1), (1, 1)):
        x, y = cx + sx * 26, cy + sy * 26
        arm = f'M{num(x - sx * 16)},{num(y)} L{num(x)},{num(y)} L{num(x)},{num(y - sy * 16)}'
        d.stroke(arm, sw=17, color=INK)
        d.stroke(arm, sw=8, color='#FFFFFF')
        diag = f'M{num(x)},{num(y)} L{num(x - sx * 14)},{num(y - sy * 14)}'
        d.stroke(diag, sw=17, color=INK)
        d.stroke(diag, sw=8, color='#FFFFFF')
    B.glyph(d, rrect(cx - 13, cy - 13, 26, 26, 6))


def bin_glyph(d, cx, cy, s=1.0):
    can = K.Shape(f'M{num(cx - 22 * s)},{num(cy - 12 * s)} L{num(cx + 22 * s)},{num(cy - 12 * s)} '
                  f'L{num(cx + 17 * s)},{num(cy + 30 * s)} L{num(cx - 17 * s)},{num(cy + 30 * s)} Z',
                  (cx - 22 * s, cy - 12 * s, 44 * s, 42 * s))
    B.glyph(d, can)
    for dx in (-9, 0, 9):
        d.stroke(f'M{num(cx + dx * s)},{num(cy - 3 * s)} L{num(cx + dx * s * 0.85)},{num(cy + 22 * s)}', sw=3.5)
    lid = rrect(cx - 29 * s, cy - 24 * s, 58 * s, 11 * s, 5 * s)
    B.glyph(d, lid)
    B.glyph(d, rrect(cx - 9 * s, cy - 31 * s, 18 * s, 9 * s, 4 * s))


def bin_all_symbol(d, cx, cy):
    for i, c in enumerate(('yellow', 'sky')):
        card = rrect(cx - 38 + i * 10, cy - 40 + i * 6, 30, 36, 4)
        d.shape(card, c, sw=3.5, shift=2, highlight=False)
    bin_glyph(d, cx + 10, cy + 6, 0.85)


# ------------------------------------------------------------------ the parent corner


def corner_board():
    """The corner's board: the picker popup's mint frame round a cream board, taller."""
    w, h = 700, 1000
    d = Drawing(w, h)
    outer = rrect(8, 8, w - 16, h - 20, 48)
    d.shadow(outer, dy=10, std=6, opacity=0.3)
    d.shape(outer, 'mint', sw=6, shift=8, highlight=False)
    d.stroke(f'M40,150 C40,70 70,40 150,40 L320,40', sw=10, color=K.light('mint'))
    board = rrect(34, 34, w - 68, h - 72, 34)
    d.fill(board, 'cream')
    with d.group(clip=d.clip(board)):
        for y in range(52, h, 36):
            for x in range(52 + (18 if (y // 36) % 2 else 0), w, 36):
                d.fill(circle(x, y, 3.5), K.shade('cream'), opacity=0.6)
        d.add(f'<path d="M34,34 H{w - 34} V50 H50 V{h - 38} H34 Z" fill="{K.shade("cream")}"/>')
    d.outline(board, 5)
    # row dividers
    for y in (230, 410, 590, 770):
        d.stroke(f'M80,{y} L{w - 80},{y}', sw=4, color=K.shade('cream'))
    return d


def volume_bar(on):
    d = Drawing(48, 110)
    bar = rrect(6, 6, 36, 94, 12)
    d.shadow(bar, dy=3, std=2)
    d.shape(bar, 'green' if on else 'grey', sw=4.5, shift=4, highlight=on)
    return d


def moon_symbol(d, cx, cy):
    moon = K.Shape(f'M{num(cx + 8)},{num(cy - 34)} C{num(cx - 26)},{num(cy - 30)} {num(cx - 30)},{num(cy + 24)} '
                   f'{num(cx + 2)},{num(cy + 32)} C{num(cx + 18)},{num(cy + 36)} {num(cx + 30)},{num(cy + 26)} '
                   f'{num(cx + 34)},{num(cy + 16)} C{num(cx + 8)},{num(cy + 22)} {num(cx - 10)},{num(cy - 6)} '
                   f'{num(cx + 8)},{num(cy - 34)} Z', (cx - 30, cy - 34, 64, 70))
    B.glyph(d, moon, fill='yellow')
    MP.sparkle(d, cx + 22, cy - 18, 8, '#FFFFFF', sw=3)


def clock_choice(minutes):
    """A clock face with the minutes of play as a number; 0: the clock crossed out (no rest)."""
    def draw():
        d = Drawing(120, 120)
        cx, cy, r = B.disc(d, 120, 'sky' if minutes else 'grey', r=53.5, cy=57.5)
        face = circle(cx, cy, 38)
        d.add(f'<path d="{face}" fill="#FFFFFF" stroke="{INK}" stroke-width="4.5"/>')
        for i in range(12):
            a = math.radians(i * 30)
            d.fill(circle(cx + 31 * math.cos(a), cy + 31 * math.sin(a), 2.2), INK)
        if minutes:
            text = str(minutes)
            s = 0.36
            total = len(text) * 60 * s - 4
            for i, ch in enumerate(text):
                digit_lines(d, DIGITS[ch], cx - total / 2 + i * (60 * s - 4), cy - 45 * s, s, K.base('blue'),
                            width=10)
        else:
            d.stroke(f'M{num(cx)},{num(cy)} L{num(cx)},{num(cy - 24)} M{num(cx)},{num(cy)} L{num(cx + 16)},{num(cy + 8)}',
                     sw=5)
            B.slash(d, cx, cy, 38)
        return d
    return draw


def calm_choice(calm):
    """Lively (a flash and sparkles) or calm (the same flash, soft and crossed out)."""
    def draw():
        d = Drawing(120, 120)
        cx, cy, r = B.disc(d, 120, 'yellow' if not calm else 'mint', r=53.5, cy=57.5)
        bolt = K.rounded_polygon([(cx + 6, cy - 36), (cx - 20, cy + 4), (cx - 2, cy + 4), (cx - 10, cy + 36),
                                  (cx + 20, cy - 8), (cx + 2, cy - 8)], 3)
        B.glyph(d, bolt, fill='#FFFFFF')
        if calm:
            B.slash(d, cx, cy, 38)
        else:
            for x, y, rr in ((cx - 28, cy - 22, 9), (cx + 28, cy + 20, 8)):
                MP.sparkle(d, x, y, rr, '#FFFFFF', sw=3)
        return d
    return draw


def pick_ring():
    """The ring round the chosen answer of a row."""
    d = Drawing(140, 140)
    g = d.radial([(0, '#FFF3B0', 0), (0.72, '#FFF3B0', 0), (0.8, '#FFD23F', 0.95), (0.92, '#FFD23F', 0.7),
                  (1, '#FFD23F', 0)])
    d.add(f'<circle cx="70" cy="70" r="70" fill="{g}"/>')
    return d



# ------------------------------------------------------------------ the rest
# The calm scene shown when the play time a grown-up set is over: a night sky, a sleeping moon
# in a nightcap, a tooth asleep in its bed; soft colours, nothing bright, no text.

NIGHT_TOP, NIGHT_BOTTOM = '#1E2A5C', '#5B4E9C'


def sleepy_eyes(d, cx, cy, spread, r, sw):
    """Two closed eyes: arcs curved down, with lashes."""
    for side in (-1, 1):
        x = cx + side * spread
        d.stroke(f'M{num(x - r)},{num(cy)} C{num(x - r * 0.5)},{num(cy + r * 0.8)} {num(x + r * 0.5)},{num(cy + r * 0.8)} '
                 f'{num(x + r)},{num(cy)}', sw=sw)


def rest_background():
    W, H = 768, 1024
    d = Drawing(W, H)
    sky = d.linear([(0, NIGHT_TOP, 1), (0.7, NIGHT_BOTTOM, 1), (1, '#7A6AB8', 1)])
    d.add(f'<rect width="{W}" height="{H}" fill="{sky}"/>')
    MP.glow(d, 560, 250, 330, 300, colour='#FFF3B0', a0=0.22)
    # far stars: small dots, a few brighter crosses
    import random
    rnd = random.Random(7)
    for _ in range(70):
        x, y = rnd.uniform(10, W - 10), rnd.uniform(10, 640)
        d.fill(circle(x, y, rnd.uniform(1.5, 3.2)), '#FFF6D8', opacity=rnd.uniform(0.35, 0.85))
    for x, y, r in ((90, 120, 12), (250, 300, 9), (700, 520, 10), (60, 520, 8), (420, 90, 8)):
        K_sp = K.sparkle(x, y, r)
        d.fill(K_sp, '#FFF6D8', opacity=0.8)
    # soft clouds, tinted by the night
    for cx, cy, s, op in ((150, 430, 90, 0.28), (640, 640, 110, 0.22), (330, 560, 70, 0.18)):
        path = ''
        for px, py, pr in ((-0.55, 0.1, 0.38), (-0.15, -0.2, 0.5), (0.35, -0.05, 0.42), (0.7, 0.18, 0.3), (0.0, 0.2, 0.4)):
            path += str(circle(cx + px * s, cy + py * s, pr * s)) + ' '
        d.add(f'<path d="{path}" fill="#D9D2FF" opacity="{op}"/>')
    # hills, then the bedroom floor the bed stands on
    d.add(f'<path d="M0,700 C160,640 300,660 420,700 C540,735 660,690 768,660 L768,{H} L0,{H} Z" fill="#3A3F86"/>')
    d.add(f'<path d="M0,760 C200,720 520,730 768,750 L768,{H} L0,{H} Z" fill="#2E3470"/>')
    for x, y in ((120, 735), (610, 715), (400, 760)):
        d.fill(circle(x, y, 5), '#FFE9A0', opacity=0.5)
    return d


def rest_moon():
    """A crescent moon asleep in a nightcap."""
    d = Drawing(320, 320)
    cx, cy = 160, 172
    moon = Shape(f'M{cx + 20},{cy - 118} C{cx - 95},{cy - 112} {cx - 120},{cy + 70} {cx - 10},{cy + 118} '
                 f'C{cx + 45},{cy + 140} {cx + 100},{cy + 110} {cx + 122},{cy + 62} '
                 f'C{cx + 30},{cy + 92} {cx - 50},{cy + 20} {cx - 28},{cy - 50} '
                 f'C{cx - 16},{cy - 88} {cx + 2},{cy - 108} {cx + 20},{cy - 118} Z', (cx - 120, cy - 118, 242, 258))
    d.shadow(moon, dy=6, std=6, opacity=0.25)
    d.shape(moon, 'yellow', sw=6)
    # the closed eye and a small smile on the crescent's inner side
    d.stroke(f'M{cx - 72},{cy - 4} C{cx - 62},{cy + 10} {cx - 44},{cy + 10} {cx - 36},{cy - 2}', sw=5)
    d.stroke(f'M{cx - 58},{cy + 44} C{cx - 46},{cy + 56} {cx - 30},{cy + 56} {cx - 20},{cy + 46}', sw=4.5)
    d.add(f'<ellipse cx="{cx - 78}" cy="{cy + 24}" rx="12" ry="8" fill="{K.base("cheek")}" opacity="0.7"/>')
    # the nightcap: a soft cone over the top tip, its end with a pompom
    cap = Shape(f'M{cx - 40},{cy - 92} C{cx - 10},{cy - 150} {cx + 60},{cy - 168} {cx + 120},{cy - 140} '
                f'C{cx + 90},{cy - 120} {cx + 60},{cy - 100} {cx + 38},{cy - 78} Z', (cx - 40, cy - 168, 160, 90))
    d.shape(cap, 'sky', sw=5, shift=5)
    band = K.capsule(cx - 46, cy - 88, cx + 40, cy - 72, 10)
    d.shape(band, 'tooth', sw=4.5, shift=3, highlight=False)
    d.shape(circle(cx + 124, cy - 140, 15), 'tooth', sw=4.5, shift=3, highlight=False)
    return d


def rest_star():
    d = Drawing(64, 64)
    MP.star(d, 32, 33, 26, 'yellow', sw=3.5)
    return d


def rest_sleeper():
    """The tooth asleep in its bed: the head board, a pillow, the tooth's face and a quilt."""
    W, H = 600, 400
    d = Drawing(W, H)
    # head board
    board = rrect(40, 40, 120, 320, 40)
    d.shape(board, 'wood', sw=6, shift=8)
    # mattress and bed frame
    frame = rrect(60, 250, 520, 120, 30)
    d.shadow(frame, dy=8, std=6, opacity=0.3)
    d.shape(frame, 'wood', sw=6, shift=8, highlight=False)
    # pillow
    pillow = Shape(f'M120,150 C110,110 170,96 240,104 C300,110 320,130 314,170 C308,210 250,222 190,214 '
                   f'C140,210 128,188 120,150 Z', (110, 96, 210, 126))
    d.shape(pillow, 'tooth', sw=5, shift=6)
    # the sleeping tooth, its crown on the pillow
    t = K.tooth(230, 168, 150, 140)
    d.shape(t, 'tooth', sw=6, shift=10, highlight=False)
    sleepy_eyes(d, 230, 150, 28, 15, 5)
    for side in (-1, 1):
        d.add(f'<ellipse cx="{230 + side * 48}" cy="{170}" rx="13" ry="8" fill="{K.base("cheek")}" opacity="0.75"/>')
    d.stroke('M222,178 C227,183 233,183 238,178', sw=4)
    # the quilt over it, with a soft pattern
    quilt = Shape('M150,214 C230,190 420,196 560,220 C576,224 584,240 580,262 L566,330 C420,346 230,346 140,330 '
                  'L132,262 C130,240 136,222 150,214 Z', (130, 190, 454, 156))
    def pattern(dd):
        for i, x in enumerate(range(170, 580, 70)):
            for j, y in enumerate(range(230, 340, 50)):
                if (i + j) % 2 == 0:
                    MP.star(dd, x, y, 13, 'yellow', sw=2.5)
                else:
                    dd.fill(circle(x, y, 7), '#FFFFFF', opacity=0.75)
    d.shape(quilt, 'purple', sw=6, shift=10, highlight=False, inner=pattern)
    d.stroke('M150,236 C240,214 420,220 566,242', sw=4, color=K.light('purple'))
    return d


def rest_bubble():
    """A dream bubble rising from the sleeper (three of them float up, one after the other)."""
    d = Drawing(80, 80)
    c = circle(40, 40, 32)
    d.fill(c, '#FFFFFF', opacity=0.35)
    d.outline(c, 4, color='#FFFFFF')
    d.add('<ellipse cx="30" cy="28" rx="9" ry="5" fill="#FFFFFF" opacity="0.8" transform="rotate(-30 30 28)"/>')
    return d


PICTURES = {f'Gate_Key{ch}': gate_key(ch) for ch in '0123456789'}
PICTURES.update({f'Gate_Num{ch}': gate_num(DIGITS[ch]) for ch in '0123456789'})
PICTURES.update({
    'Gate_Plus': gate_num(PLUS),
    'Gate_Equals': gate_num(EQUALS),
    'Gate_Slot': gate_slot,
    'Parent_Lock': parent_lock,
    'Album_Button': album_button,
    'Album_Background': album_background,
    'Album_Frame': album_frame,
    'Album_Thumb': album_thumb,
    'Album_Pick': album_pick,
    'Album_Empty': album_empty,
    'Album_Full': album_full,
    'Album_Big': lambda: B.round_button('sky', big_symbol),
    'Album_Bin': lambda: B.round_button('red', lambda d, cx, cy: bin_glyph(d, cx, cy + 2)),
    'Album_BinAll': lambda: B.round_button('red', bin_all_symbol),
    'Corner_Board': corner_board,
    'Corner_BarOn': lambda: volume_bar(True),
    'Corner_BarOff': lambda: volume_bar(False),
    'Corner_Rest': lambda: B.round_button('blue', moon_symbol),
    'Corner_Time0': clock_choice(0),
    'Corner_Time10': clock_choice(10),
    'Corner_Time20': clock_choice(20),
    'Corner_Time30': clock_choice(30),
    'Corner_Lively': calm_choice(False),
    'Corner_Calm': calm_choice(True),
    'Corner_Pick': pick_ring,
    'Rest_Background': rest_background,
    'Rest_Moon': rest_moon,
    'Rest_Star': rest_star,
    'Rest_Sleeper': rest_sleeper,
    'Rest_Bubble': rest_bubble,
})

K.run(PICTURES)
