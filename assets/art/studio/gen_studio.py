#!/usr/bin/env python3
"""Generator of the decoration studio's buttons, tools, picker highlight, colour and pencil thumbs
and the photo frame (svgkit protocol: --list | OUT_DIR [STEM...]).

Sizes follow where the studio puts them (docs/art.md, "Decoration studio"): the two held tools
share the anchor and working point of the game (the working point is 80 right / left of and 225
above the finger), so their canvases are tall and mostly transparent, with the brush tip and the
wand's star exactly on the working point; "Tool_Color_Part.png" is the brush's bristles alone on
the same canvas, white, for the game to tint.
"""

import math

import studio_kit as SK
import svgkit as K
from studio_kit import INK, dot, flat, glyph, num, shine
from svgkit import Drawing, circle, rrect

# ================================================================ round buttons


def round_button(size, colour, symbol):
    d = Drawing(size, size)
    cx, cy, r = SK.disc(d, size, colour)
    symbol(d, cx, cy, r)
    return d


def crayon(d, x, y, ang, length, width, colour, sw=4.5):
    """A chunky crayon with its tip at (x, y), pointing at ang degrees (0 = up, clockwise)."""
    w = width / 2
    tip_len = width * 0.9
    with d.group(transform=f"translate({num(x)},{num(y)}) rotate({num(ang)})"):
        body = rrect(-w, tip_len - 2, width, length - tip_len, w * 0.45)
        tip = K.rounded_polygon([(0, 0), (w * 0.82, tip_len), (-w * 0.82, tip_len)], 3)
        d.shadow(body, dx=2, dy=4, std=1.5, opacity=0.25)
        d.add(f'<path d="{tip}" fill="{SK.dark(colour, 0.15)}" stroke="{INK}" stroke-width="{num(sw)}" '
              f'stroke-linejoin="round"/>')
        d.shape(body, colour, sw=sw, shade_color=SK.dark(colour, 0.22), shift=w * 0.35, highlight=False)
        band = rrect(-w, tip_len + length * 0.28, width, length * 0.36, 2)
        d.add(f'<path d="{band}" fill="{SK.mix(colour, "#FFFFFF", 0.55)}" stroke="{INK}" '
              f'stroke-width="{num(sw * 0.7)}"/>')
        yy = tip_len + length * 0.46
        d.stroke(f"M{num(-w * 0.55)},{num(yy)} L{num(-w * 0.2)},{num(yy - 5)} L{num(w * 0.2)},{num(yy)} "
                 f"L{num(w * 0.55)},{num(yy - 5)}", sw=sw * 0.6, color=SK.dark(colour, 0.1))
        shine(d, -w * 0.45, tip_len + length * 0.14, w * 0.18, length * 0.09, rot=0, opacity=0.65)


def draw_mode_symbol(d, cx, cy, r):
    """A painter's palette with four colour dots and a brush across it."""
    pal = K.Shape(SK.smooth([(cx - 38, cy - 6), (cx - 22, cy - 30), (cx + 8, cy - 34), (cx + 32, cy - 20),
                             (cx + 38, cy + 4), (cx + 22, cy + 18), (cx + 4, cy + 12), (cx - 6, cy + 30),
                             (cx - 28, cy + 24)], closed=True, tension=1.0))
    glyph(d, pal, fill="cream")
    d.add(f'<circle cx="{num(cx + 10)}" cy="{num(cy - 2)}" r="7" fill="{K.base("pink")}" stroke="{INK}" '
          f'stroke-width="3.5"/>')
    for (dx, dy), c in zip(((-22, -8), (-8, -22), (14, -22), (-18, 12)), ("red", "yellow", "green", "blue")):
        flat(d, circle(cx + dx, cy + dy, 8), c, sw=3)
    crayon(d, cx + 30, cy + 8, 210, 56, 16, K.base("orange"), sw=3.5)


def pencils_symbol(d, cx, cy, r):
    # a fan of three crayons from one point below the middle
    bx, by, length = cx, cy + 52, 92
    for ang, c in ((-32, (242, 84, 91)), (32, (61, 123, 224)), (0, (255, 210, 63))):
        a = math.radians(ang)
        crayon(d, bx + length * math.sin(a), by - length * math.cos(a), ang, length - 14, 23, SK.rgb(*c), sw=4.5)


def stamp_symbol(d, cx, cy, r):
    """A rubber stamp over the pink star it has just printed."""
    glyph(d, SK.star_shape(cx, cy + 28, 26, 0.5), fill="pink", sw=4)
    knob = circle(cx, cy - 38, 15)
    neck = rrect(cx - 9, cy - 28, 18, 20, 5)
    base = rrect(cx - 30, cy - 12, 60, 20, 7)
    pad = rrect(cx - 26, cy + 6, 52, 8, 3)
    d.shadow(base, dy=4, std=1.5, opacity=0.25)
    d.shape(neck, "wood", sw=4, shift=3, highlight=False)
    d.shape(knob, "wood", sw=4.5, shift=4)
    d.shape(base, "red", sw=4.5, shift=4, highlight=False)
    flat(d, pad, "pink", sw=3.5)
    shine(d, cx - 16, cy - 6, 7, 3, rot=0)


def eraser_symbol(d, cx, cy, r):
    """A pink eraser rubbing out a scribble: crumbs fly."""
    d.stroke(f"M{num(cx - 46)},{num(cy + 30)} C{num(cx - 30)},{num(cy + 10)} {num(cx - 20)},{num(cy + 44)} "
             f"{num(cx - 4)},{num(cy + 26)}", sw=7, color=K.base("blue"), opacity=0.35)
    with d.group(transform=f"rotate(-32 {num(cx + 6)} {num(cy - 6)})"):
        body = rrect(cx - 34, cy - 26, 72, 40, 10)
        d.shadow(body, dy=5, std=2, opacity=0.28)
        d.shape(body, "pink", sw=5, shift=5, highlight=False)
        sleeve = rrect(cx + 2, cy - 28, 38, 44, 8)
        d.shape(sleeve, "sky", sw=5, shift=4, highlight=False)
        shine(d, cx - 20, cy - 18, 9, 3.5, rot=0)
        shine(d, cx + 12, cy - 20, 8, 3, rot=0, opacity=0.5)
    for x, y, rr in ((cx - 8, cy + 30, 4.5), (cx + 8, cy + 40, 3.5), (cx - 22, cy + 44, 3)):
        flat(d, circle(x, y, rr), "pink", sw=2.5)


def tooth_glyph(d, cx, cy, w, h, inner=None, sw=4.5):
    t = K.tooth(cx, cy, w, h)
    d.shadow(t, dy=3, dx=1, std=1.2, opacity=0.3)
    cid = d.clip(t)
    d.add(f'<path d="{t}" fill="#FFFFFF"/>')
    if inner:
        d.add(f'<g clip-path="url(#{cid})">')
        inner(d)
        d.add("</g>")
    d.outline(t, sw=sw)
    return t


def paint_teeth_symbol(d, cx, cy, r):
    """A tooth painted in stripes of the studio's colours, a paint drop falling from it."""
    w, h = 72, 72
    x0, y0 = cx - w / 2, cy - h / 2 - 2

    def bands(dd):
        cols = [SK.rgb(*SK.TEETH_COLORS[i]) for i in (0, 2, 3, 5, 8)]
        bw = w / len(cols)
        for i, c in enumerate(cols):
            dd.add(f'<rect x="{num(x0 + i * bw)}" y="{num(y0 - 4)}" width="{num(bw + 0.5)}" '
                   f'height="{num(h + 8)}" fill="{c}"/>')
        shine(dd, x0 + 18, y0 + 16, 10, 5, opacity=0.7)

    tooth_glyph(d, cx, cy - 2, w, h, bands)
    drop = K.Shape(f"M{num(cx + 30)},{num(cy + 26)} C{num(cx + 38)},{num(cy + 36)} {num(cx + 40)},{num(cy + 44)} "
                   f"{num(cx + 30)},{num(cy + 46)} C{num(cx + 20)},{num(cy + 44)} {num(cx + 22)},{num(cy + 36)} "
                   f"{num(cx + 30)},{num(cy + 26)} Z")
    flat(d, drop, SK.rgb(*SK.TEETH_COLORS[5]), sw=3.5)


def sticker_teeth_symbol(d, cx, cy, r):
    """A tooth wearing a star sticker."""
    def star(dd):
        pass

    tooth_glyph(d, cx, cy - 2, 74, 74, star)
    s = SK.star_shape(cx - 2, cy - 12, 25, 0.5)
    flat(d, s, "yellow", sw=4)
    shine(d, cx - 9, cy - 20, 5, 2.5)
    for x, y, rr in ((cx + 30, cy - 34, 8), (cx - 32, cy + 24, 6)):
        flat(d, K.sparkle(x, y, rr * 1.4), "#FFFFFF", sw=2.5)


def camera_symbol(d, cx, cy, r):
    body = rrect(cx - 48, cy - 24, 96, 64, 16)
    bump = rrect(cx - 20, cy - 38, 40, 22, 8)
    glyph(d, bump, sw=5)
    glyph(d, body, sw=5)
    flat(d, circle(cx, cy + 8, 23), "sky", sw=5)
    flat(d, circle(cx, cy + 8, 11), "blue", sw=3.5)
    dot(d, cx - 7, cy + 1, 6, "#FFFFFF")
    flat(d, circle(cx + 33, cy - 12, 6), "red", sw=3)


def magic_symbol(d, cx, cy, r):
    m = SK.mustache_path(cx, cy + 10, 46)
    d.shadow(m, dy=3, dx=1, std=1.2, opacity=0.3)
    d.shape(m, "#6B4226", sw=4.5, shade_color="#4A2C18", shift=4, highlight=False)
    shine(d, cx - 22, cy + 4, 9, 3, rot=-10, opacity=0.45)
    for x, y, rr, c in ((cx - 26, cy - 30, 15, "yellow"), (cx + 14, cy - 38, 10, "#FFFFFF"),
                        (cx + 34, cy - 16, 12, "yellow")):
        flat(d, K.sparkle(x, y, rr), c, sw=3)


def save_symbol(d, cx, cy, r):
    """A little picture card with a down arrow into it: keep the photo."""
    card = rrect(cx - 34, cy - 14, 68, 52, 9)
    glyph(d, card, sw=4.5)
    d.add(f'<path d="M{num(cx - 26)},{num(cy + 30)} L{num(cx - 8)},{num(cy + 10)} L{num(cx + 4)},{num(cy + 22)} '
          f'L{num(cx + 12)},{num(cy + 14)} L{num(cx + 26)},{num(cy + 30)} Z" fill="{K.base("green")}" '
          f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
    flat(d, circle(cx + 18, cy - 2, 6), "yellow", sw=3)
    arrow = K.rounded_polygon([(cx - 11, cy - 50), (cx + 11, cy - 50), (cx + 11, cy - 28), (cx + 24, cy - 28),
                               (cx, cy - 4), (cx - 24, cy - 28), (cx - 11, cy - 28)], 3.5)
    glyph(d, arrow, fill="yellow", sw=4.5)


def album_symbol(d, cx, cy, r):
    """A closed photo book with a picture on its cover: where the saved photos go."""
    pages = rrect(cx - 30, cy - 36, 68, 76, 12)
    glyph(d, pages, fill="cream", sw=4.5)
    cover = rrect(cx - 38, cy - 40, 66, 76, 12)
    glyph(d, cover, fill="pink", sw=4.5)
    flat(d, rrect(cx - 38, cy - 40, 14, 76, 6), K.shade("pink"), sw=3.5)
    card = rrect(cx - 18, cy - 28, 38, 34, 6)
    flat(d, card, "tooth", sw=3.5)
    d.add(f'<path d="M{num(cx - 13)},{num(cy + 2)} L{num(cx - 3)},{num(cy - 10)} L{num(cx + 4)},{num(cy - 3)} '
          f'L{num(cx + 9)},{num(cy - 8)} L{num(cx + 15)},{num(cy + 2)} Z" fill="{K.base("green")}" '
          f'stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>')
    dot(d, cx + 10, cy - 19, 4, "yellow")
    shine(d, cx - 14, cy + 20, 9, 3, rot=-15, opacity=0.5)


# ================================================================ highlight and thumbs


def color_press():
    """The picker's selection mark: a warm glowing tile behind the chosen thumb."""
    d = Drawing(150, 150)
    d.fill(circle(75, 75, 75), d.radial([(0, "#FFF3B0", 0.9), (0.7, "#FFF3B0", 0.6), (1, "#FFF3B0", 0)]))
    tile = rrect(12, 12, 126, 126, 30)
    d.add(f'<path d="{tile}" fill="#FFF3B0" stroke="{K.base("yellow")}" stroke-width="12"/>')
    d.add(f'<path d="{tile}" fill="none" stroke="{K.shade("yellow")}" stroke-width="3" opacity="0.8" '
          f'transform="translate(1.5,1.5)"/>')
    d.stroke(K.arc_path(42, 42, 22, 190, 260), sw=5, color="#FFFFFF", opacity=0.9)
    for x, y, rr in ((128, 22, 13), (22, 128, 10)):
        flat(d, K.sparkle(x, y, rr), "#FFFFFF", sw=2.5)
    return d


def color_thumb(n):
    """A glossy splat of teeth colour n, its blob 5 units left of the picture's centre (the
    picker's highlight stands 5 units left of a colour thumb)."""
    c = SK.rgb(*SK.TEETH_COLORS[n - 1])

    def f():
        d = Drawing(120, 120)
        pts = SK.splat(55, 54, 36)
        shp = K.Shape(SK.smooth(pts, closed=True, tension=0.8))
        d.shadow(shp, dy=5, dx=2, std=2.5, opacity=0.25)
        d.shape(shp, c, sw=5, shade_color=SK.dark(c, 0.28), shift=5, highlight=False)
        shine(d, 41, 38, 12, 6, rot=-35, opacity=0.75)
        dot(d, 60, 30, 3.5, "#FFFFFF")
        flat(d, circle(94, 96, 6), c, sw=3.5)
        flat(d, circle(16, 90, 4.5), c, sw=3)
        return d

    return f


def marker_thumb(n):
    """A fat crayon of pencil colour n with a stroke of its colour drawn under it."""
    c = SK.rgb(*SK.PENCIL_COLORS[n - 1])

    def f():
        d = Drawing(120, 120)
        line = "M22,104 C38,88 46,114 62,102 C76,90 84,114 106,104"
        d.stroke(line, sw=14, color=INK)
        d.stroke(line, sw=8, color=c)
        crayon(d, 18, 98, 225, 114, 34, c, sw=5)
        return d

    return f


# ================================================================ photo frame

FRAME_W, FRAME_H = 620, 800
WINDOW = (40, 34, 540, 732)  # the frame's hole, in the picture: the photo shows through it


def camara_frame():
    """A pink picture frame with stars, hearts and flowers; its hole is a little smaller than the
    photo (576 x 768 at the window centre), so the border covers the photo's edges."""
    d = Drawing(FRAME_W, FRAME_H)
    outer = rrect(6, 6, FRAME_W - 12, FRAME_H - 14, 44)
    wx, wy, ww, wh = WINDOW
    hole = rrect(wx, wy, ww, wh, 18)
    ring = f"{outer} {hole}"
    blur = d.blur(5)
    d.add(f'<path d="{ring}" fill="{INK}" opacity="0.25" fill-rule="evenodd" transform="translate(2,7)" '
          f'filter="url(#{blur})"/>')
    cid = d.uid("c")
    d.defs(f'<clipPath id="{cid}"><path d="{ring}" clip-rule="evenodd"/></clipPath>')
    pid = d.uid("p")
    d.defs(f'<pattern id="{pid}" width="34" height="34" patternUnits="userSpaceOnUse">'
           f'<circle cx="8" cy="8" r="4.5" fill="#FFFFFF" opacity="0.55"/>'
           f'<circle cx="25" cy="25" r="4.5" fill="#FFFFFF" opacity="0.55"/></pattern>')
    d.add(f'<g clip-path="url(#{cid})">')
    d.add(f'<rect width="{FRAME_W}" height="{FRAME_H}" fill="{K.shade("pink")}"/>')
    d.add(f'<path d="{outer}" fill="{K.base("pink")}" transform="translate(-7,-7)"/>')
    d.add(f'<rect width="{FRAME_W}" height="{FRAME_H}" fill="url(#{pid})"/>')
    # the hole's lip: a darker edge on its top and left (light from the top left)
    d.add(f'<path d="{hole}" fill="none" stroke="{K.shade("pink")}" stroke-width="14" transform="translate(-3,-3)"/>')
    d.add("</g>")
    d.stroke(K.arc_path(60, 60, 38, 185, 265), sw=8, color="#FFFFFF", opacity=0.6)
    d.add(f'<path d="{outer}" fill="none" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')
    d.add(f'<path d="{hole}" fill="none" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    # corner charms: star, heart, flower, star
    def charm_star(x, y, r, c="yellow"):
        s = SK.star_shape(x, y, r, 0.5)
        d.shadow(s, dy=4, std=2, opacity=0.25)
        d.shape(s, c, sw=5, shift=r * 0.12)

    def charm_heart(x, y, s, c="red"):
        h = K.heart(x, y, s)
        d.shadow(h, dy=4, std=2, opacity=0.25)
        d.shape(h, c, sw=5, shift=s * 0.12)

    def charm_flower(x, y, r):
        for i in range(5):
            a = math.radians(-90 + i * 72)
            p = circle(x + r * 0.62 * math.cos(a), y + r * 0.62 * math.sin(a), r * 0.45)
            d.shape(p, "sky", sw=4.5, shift=3, highlight=False)
        d.shape(circle(x, y, r * 0.42), "yellow", sw=4.5, shift=3)

    charm_star(40, 40, 40)
    charm_heart(FRAME_W - 40, FRAME_H - 46, 38)
    charm_flower(FRAME_W - 40, 42, 40)
    charm_flower(36, FRAME_H - 48, 36)
    for x, y in ((FRAME_W / 2 - 120, 18), (FRAME_W / 2 + 120, 18)):
        charm_heart(x, y + 2, 16, "pink" if x < FRAME_W / 2 else "red")
    for y in (FRAME_H * 0.36, FRAME_H * 0.64):
        charm_star(20, y, 17, "yellow")
        charm_star(FRAME_W - 20, y, 17, "yellow")
    return d


# ================================================================ held tools

TIP_DX, TIP_DY = 80, 225  # working point from the finger (design units, y up)
TIP_ANGLE = math.degrees(math.atan2(TIP_DX, TIP_DY))  # lean of the tools from upright

COLOR_TOOL = (540, 1170)  # anchor (0.8, 0.8): finger at (432, 234), brush tip at (512, 9)
STICKER_TOOL = (600, 1320)  # anchor (0.2, 0.8): finger at (120, 264), star centre at (40, 39)

BRISTLES = ("M0,0 C12,14 27,58 25,104 C14,110 -14,110 -25,104 C-27,58 -12,14 0,0 Z")


def color_tool_frame():
    w, h = COLOR_TOOL
    fx, fy = 0.8 * w, 0.2 * h
    return f"translate({num(fx + TIP_DX)},{num(fy - TIP_DY)}) rotate({num(TIP_ANGLE)})"


def tool_color():
    """The paint brush: bristles outlined only (the tinted part shows through), silver ferrule,
    sky handle that the finger holds 239 units below the tip."""
    d = Drawing(*COLOR_TOOL)
    reach = math.hypot(TIP_DX, TIP_DY)
    with d.group(transform=color_tool_frame()):
        handle = K.Shape(f"M-22,146 L22,146 C20,230 18,300 20,{num(reach + 96)} "
                         f"C20,{num(reach + 130)} -20,{num(reach + 130)} -20,{num(reach + 96)} C-18,300 -20,230 -22,146 Z",
                         (-22, 146, 44, reach - 20))
        d.shadow(handle, dx=5, dy=8, std=4, opacity=0.22)
        d.shape(handle, "wood", sw=5, shift=6, highlight=False)
        shine(d, -10, 230, 4.5, 40, rot=0, opacity=0.6)
        for y in (reach + 40, reach + 56):
            d.stroke(f"M-19,{num(y)} L19,{num(y)}", sw=7, color=K.base("red"))
        ferrule = rrect(-28, 96, 56, 56, 10)
        d.shape(ferrule, "grey", sw=5, shift=5, highlight=False)
        for y in (112, 134):
            d.stroke(f"M-26,{num(y)} L26,{num(y)}", sw=3, color=INK, opacity=0.55)
        shine(d, -15, 110, 5, 12, rot=0, opacity=0.8)
        # bristles: strands and outline only; the colour is the tinted part behind
        for x in (-10, 8):
            d.stroke(f"M{num(x * 0.3)},30 C{num(x)},60 {num(x)},80 {num(x * 1.2)},100", sw=2.5, color=INK, opacity=0.35)
        d.add(f'<path d="{BRISTLES}" fill="none" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    return d


def tool_color_part():
    """The brush's bristles alone, white with a grey shade, on the brush's canvas: tinted to the
    chosen teeth colour by the game and drawn behind the brush."""
    d = Drawing(*COLOR_TOOL)
    with d.group(transform=color_tool_frame()):
        d.shape(K.Shape(BRISTLES, (-27, 0, 54, 110)), "#FFFFFF", shade_color="#B8B8B8", shift=7,
                highlight=False, outline=False)
        shine(d, -9, 52, 5, 20, rot=8, opacity=0.9)
        # a drop of paint on the tip
        d.fill(circle(0, 6, 5.5), "#FFFFFF")
    return d


def tool_stickers():
    """The sticker wand: a candy-striped stick with a big smiling star on the working point."""
    w, h = STICKER_TOOL
    fx, fy = 0.2 * w, 0.2 * h  # anchor (0.2, 0.8) counted from the bottom; SVG y runs down
    reach = math.hypot(TIP_DX, TIP_DY)
    d = Drawing(w, h)
    with d.group(transform=f"translate({num(fx - TIP_DX)},{num(fy - TIP_DY)}) rotate({num(-TIP_ANGLE)})"):
        stick = rrect(-12, 20, 24, reach + 110, 12)
        d.shadow(stick, dx=5, dy=8, std=4, opacity=0.22)
        cid = d.clip(stick)
        d.add(f'<path d="{stick}" fill="#FFFFFF"/>')
        d.add(f'<g clip-path="url(#{cid})">')
        y = 24
        while y < reach + 140:
            d.add(f'<path d="M-14,{num(y)} L14,{num(y - 14)} L14,{num(y + 2)} L-14,{num(y + 16)} Z" '
                  f'fill="{K.base("pink")}"/>')
            y += 32
        d.add(f'<rect x="4" y="20" width="8" height="{num(reach + 110)}" fill="{INK}" opacity="0.12"/>')
        d.add("</g>")
        d.outline(stick, sw=5)
        shine(d, -5, 120, 3, 40, rot=0, opacity=0.6)
        # a ribbon bow under the star
        bow = K.Shape("M0,40 C-20,26 -34,36 -30,50 C-26,62 -10,56 0,44 C10,56 26,62 30,50 C34,36 20,26 0,40 Z",
                      (-34, 26, 68, 36))
        d.shape(bow, "purple", sw=4, shift=3, highlight=False)
        st = SK.star_shape(0, 0, 33, 0.52)
        d.shape(st, "yellow", sw=5, shift=4)
        SK.face(d, 0, 1, 15, sw=2.6, cheeks=False)
    for x, y, r in ((92, 20, 11), (16, 98, 8), (96, 84, 7)):
        flat(d, K.sparkle(x, y, r), "yellow", sw=2.5)
    return d


# ================================================================ the list

PICTURES = {
    "Teeth_Colorbutton": lambda: round_button(136, "pink", draw_mode_symbol),
    "Drawing_Pencilcolorbutton": lambda: round_button(150, "sky", pencils_symbol),
    "Drawing_Stickersbutton": lambda: round_button(150, "yellow", stamp_symbol),
    "Drawing_Earaserbutton": lambda: round_button(150, "mint", eraser_symbol),
    "Teth_PaintColor": lambda: round_button(140, "sky", paint_teeth_symbol),
    "Teeth_Stickers_button": lambda: round_button(140, "pink", sticker_teeth_symbol),
    "Btn_Camara": lambda: round_button(170, "orange", camera_symbol),
    "magiccamerabutton": lambda: round_button(140, "purple", magic_symbol),
    "Save_Photos": lambda: round_button(148, "green", save_symbol),
    "Studio_Album": lambda: round_button(120, "purple", album_symbol),
    "Color_press": color_press,
    "Camara_Frame": camara_frame,
    "Tool_Color": tool_color,
    "Tool_Color_Part": tool_color_part,
    "Tool_Stickers": tool_stickers,
}
for _n in range(1, 10):
    PICTURES["Teeth_Color_thumb%d" % _n] = color_thumb(_n)
    PICTURES["Paint_Marker%d" % _n] = marker_thumb(_n)

if __name__ == "__main__":
    K.run(PICTURES)
