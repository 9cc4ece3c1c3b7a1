#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Composes the decoration studio from the built pictures, placed as the studio places them
(positions, scales, anchors, parents, tints), to judge the art together. Run by hand:

    python3 assets/art/studio/preview_studio.py --assets BUILD/art_work/pictures [--out DIR] [--tall]
        [--patient N] [SCREEN...]

Screens: decorate (tray tools, a few teeth coloured and stickered), held (the brush held with
its tip on an upper tooth, the wand on a lower one), colors, stickers, pencils, stamps, magic
(the five pickers open), photo1..photo9 (photo stage with magic picture n), draw (drawing mode
with lines and stamps), photo_layer (the framed photo with its save and close buttons), sheet
(every studio picture on a checkerboard). Default: all of them. Output: DIR/<screen>[_tall].png.
The patient is composed from its part pictures (rendered by the room preview).
"""

import argparse
import json
import math
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.dirname(HERE)

def _shared_preview():
    """assets/tools/preview.py (El, Composer, render, sheet), loaded by path: the room group has a
    preview.py of its own."""
    import importlib.util

    spec = importlib.util.spec_from_file_location("tc_shared_preview",
                                                  os.path.join(os.path.dirname(ART), "tools", "preview.py"))
    mod = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(mod)
    return mod


P = _shared_preview()

W, H = 768, 1024
PATIENT_POS = {1: (382.47, 43.77), 2: (403.97, 43.77), 3: (392.97, 44.37), 4: (392.97, 43.77)}
UPPER_MARKS = [(207.29, 578.59), (234.75, 598.06), (273.18, 611.53), (320.1, 619.02), (371.52, 620.52),
               (425.43, 619.02), (478.84, 609.54), (525.77, 596.56), (556.22, 586.07)]
LOWER_MARKS = [(226.26, 492.23), (258.71, 476.26), (305.13, 459.28), (358.54, 451.3), (413.45, 452.3),
               (470.86, 459.78), (516.28, 476.26), (551.72, 494.23)]
UPPER_STICKERS = UPPER_MARKS[:8] + [(556.22, 584.07)]
LOWER_STICKERS = [(223.26, 494.23)] + LOWER_MARKS[1:7] + [(552.72, 496.23)]
TEETH_COLORS = [(220, 12, 29), (250, 125, 29), (252, 202, 28), (85, 255, 28), (43, 254, 255), (30, 125, 255),
                (29, 6, 255), (108, 0, 255), (230, 0, 255)]
PENCIL_COLORS = [(188, 52, 103), (190, 65, 54), (199, 22, 228), (72, 0, 236), (71, 155, 255), (83, 248, 251),
                 (53, 245, 52), (233, 228, 32), (252, 192, 70)]
MAGIC_PLACES = {1: (387.49, 714.09), 4: (447.49, 914.09), 6: (392.99, 381.71)}


def magic_place(n):
    return MAGIC_PLACES[1 if n <= 3 else 4 if n <= 5 else 6]


class El(P.El):
    def __init__(self, *a, tint=None, **k):
        super().__init__(*a, **k)
        self.tint = tint


class Composer(P.Composer):
    """The shared composer plus tint (the engine multiplies the texture by the colour)."""

    def element(self, e, out):
        tint = getattr(e, "tint", None)
        if not tint:
            return super().element(e, out)
        r, g, b = (c / 255.0 for c in tint)
        fid = "t%d" % len(out)
        out.append(f'<filter id="{fid}"><feColorMatrix type="matrix" values="{r:.3f} 0 0 0 0 0 {g:.3f} 0 0 0 '
                   f'0 0 {b:.3f} 0 0 0 0 0 1 0"/></filter><g filter="url(#{fid})">')
        super().element(e, out)
        out.append("</g>")


def layer(x=0.0, y=0.0, s=1.0, children=(), z=0):
    """A plain layer: no picture, origin at (x, y)."""
    return El("__layer__", x, y, s, anchor=(0, 0), children=children, z=z, size=(0, 0))


class Studio:
    def __init__(self, tall, patient, parts_dir):
        self.tall = tall
        self.P = 167 if tall else 0
        self.patient = patient
        self.parts_dir = parts_dir
        self.colored = {}  # ("up"|"down", n) -> colour index
        self.stickers = {}  # ("up"|"down", n) -> sticker index
        self.tray = []
        self.top = []
        self.canvas = []

    def patient_parts(self):
        pj = os.path.join(ART, "patients", "Character_%d" % self.patient, "parts.json")
        data = json.load(open(pj))
        dy = data.get("arm_rest_offset_y", 0.0)
        els = []
        for p in sorted(data["parts"], key=lambda p: p["z"]):
            if not p["visible"]:
                continue
            x, y = p["pos"]
            if p["name"].startswith("arm_"):
                y += dy
            # part positions are design points already (drawn round the patient's place)
            els.append(El(os.path.join(self.parts_dir, "patients_Character_%d" % self.patient, p["name"] + ".png"),
                          x, y))
        return els

    def base(self):
        bg_sy = 1.35 if self.tall else 1.0
        els = [El("Play_Background.png", W / 2, H / 2, 1, bg_sy), El("Play_Chair.png", 384, 343.28)]
        els += self.patient_parts()
        els.append(El("Open_mouth.png", 384, 529.97))
        for n in range(1, 9):
            els.append(El("Char_Down_teeth%d.png" % n, 383, 530.97, tint=self._tint("down", n)))
        for n in range(1, 9):
            k = self.stickers.get(("down", n))
            if k:
                x, y = LOWER_STICKERS[n - 1]
                els.append(El("Teeth_Stickers_thumb_%d.png" % k, x, y, 0.3 if n in (1, 8) else 0.4))
        for n in range(1, 10):
            els.append(El("Char_Up_teeth%d.png" % n, 384, 527.97, tint=self._tint("up", n)))
        for n in range(1, 10):
            k = self.stickers.get(("up", n))
            if k:
                x, y = UPPER_STICKERS[n - 1]
                els.append(El("Teeth_Stickers_thumb_%d.png" % k, x, y, 0.3 if n in (1, 9) else 0.4))
        els.append(El("Open_mouth2.png", 384, 529.97))
        return els

    def _tint(self, row, n):
        k = self.colored.get((row, n))
        return TEETH_COLORS[k - 1] if k else None

    def settings(self):
        gx, gy = ((-325, 450 + self.P) if self.tall else (-335, 460 + self.P))
        return [El("Setting.png", W / 2 + gx, H / 2 + gy, 1.0 if self.tall else 0.8, z=15)]

    def compose(self, overlay=(), dim=False):
        els = self.base()
        els += self.canvas
        els += self.top
        tray_y = -170 if self.tall else 0
        els.append(layer(0, tray_y, children=[El("Play_Table.png", W / 2, 180)] + self.tray, z=3))
        if dim:
            els.append(El("Papup_Background.png", W / 2, H / 2, 1, 1.35 if self.tall else 1.0, z=4))
        els += list(overlay)
        els += self.settings()
        return els


def color_tool(x=160, y=145, colour=1, z=1):
    # the paint part sits at the centre of the brush's content, behind it
    return El("Tool_Color.png", x, y, anchor=(0.8, 0.8), z=z, size=(540, 1170), children=[
        El("Tool_Color_Part.png", 270, 585, z=-1, tint=TEETH_COLORS[colour - 1])])


def sticker_tool(x=600, y=145, z=1):
    return El("Tool_Stickers.png", x, y, anchor=(0.2, 0.8), z=z, size=(600, 1320))


def picker(thumb_fmt, highlight, xs=(206, 391, 574), first_row_xs=None, count=9):
    pw, ph = (600, 600)
    cw, ch = (110, 110)
    img = COMPOSER.image("Popup.png")
    if img:
        pw, ph = img[0], img[1]
    img = COMPOSER.image("Popup_close.png")
    if img:
        cw, ch = img[0], img[1]
    kids = [El("Popup.png", W / 2, H / 2), El("Popup_close.png", pw + cw - 45, ph + ch + 95)]
    ys = (652, 522, 387)

    def pos(n):
        r, c = divmod(n - 1, 3)
        row_xs = first_row_xs if (r == 0 and first_row_xs) else xs
        return row_xs[c], ys[r]

    hx, hy = pos(highlight[0])
    kids.append(El("Color_press.png", hx + highlight[1], hy))
    for n in range(1, count + 1):
        x, y = pos(n)
        kids.append(El(thumb_fmt % n, x, y))
    return layer(0, 0, children=kids, z=5)


def decorate(st):
    st.colored = {("up", 4): 1, ("up", 5): 3, ("up", 6): 6, ("down", 4): 4, ("down", 5): 9, ("up", 2): 2}
    st.stickers = {("up", 3): 1, ("up", 7): 2, ("down", 3): 3, ("down", 6): 5, ("up", 9): 7, ("down", 1): 4}
    st.tray = [color_tool(colour=6), sticker_tool(), El("Teth_PaintColor.png", 130, 450),
               El("Teeth_Stickers_button.png", 630, 450)]
    st.top = [El("View_Next.png", 710, 960 + st.P, 1.0, z=100) if st.tall else El("View_Next.png", 720, 970, 0.8, z=100)]


def held(st):
    decorate(st)
    tray_y = -170 if st.tall else 0
    up = UPPER_MARKS[4]
    lo = LOWER_MARKS[2]
    # the finger stands 80 left of and 225 below the working point (80 right for the wand)
    st.tray = [color_tool(up[0] - 80, up[1] - 225 - tray_y, colour=6, z=10),
               sticker_tool(lo[0] + 80, lo[1] - 225 - tray_y, z=10),
               El("Teth_PaintColor.png", 130, 450), El("Teeth_Stickers_button.png", 630, 450)]


def photo_stage(st, magic=0):
    decorate(st)
    st.tray = [El("Btn_Camara.png", W / 2, 240), El("magiccamerabutton.png", 700, 410)]
    st.top = [El("Teeth_Colorbutton.png", 690, 970 + st.P, 1.0 if st.tall else 0.8, z=3)]
    if magic:
        st.top.append(El("Camera_Magic%d.png" % magic, *magic_place(magic), z=1))


def draw_mode(st):
    photo_stage(st, 4)
    st.tray = [El("Drawing_Pencilcolorbutton.png", 210, 225), El("Drawing_Stickersbutton.png", 390, 225),
               El("Drawing_Earaserbutton.png", 570, 225)]
    st.top = [El("View_Next.png", 61.52, 845 + st.P, 1.0, flip=True, z=2) if st.tall else
              El("View_Next.png", 51.52, 877.4, 0.8, flip=True, z=2), st.top[1]]
    # drawn where the finger went: in the tall layout the taller canvas, 120 lower, puts every
    # point back under the finger
    strokes = []
    lines = [
        (1, [(90, 760), (150, 820), (210, 760), (270, 820), (330, 760)]),
        (5, [(470, 800), (520, 860), (600, 830), (660, 880)]),
        (7, [(80, 330), (120, 380), (180, 360), (220, 420)]),
        (9, [(560, 340), (620, 400), (690, 360)]),
    ]
    for col, pts in lines:
        for (ax, ay), (bx, by) in zip(pts, pts[1:]):
            d = math.hypot(bx - ax, by - ay)
            k = 0
            while k <= d:
                t = k / d
                strokes.append(El("brush.png", ax + (bx - ax) * t, ay + (by - ay) * t, 0.3,
                                  tint=PENCIL_COLORS[col - 1]))
                k += 3  # every third stamp is enough to see the line
    stamps = [El("Drawing_stickers%d.png" % n, x, y) for n, x, y in
              ((1, 110, 930), (3, 660, 700), (7, 110, 600), (2, 640, 540), (9, 330, 330))]
    st.canvas = strokes + stamps


def photo_layer(st, out_dir):
    """The photo stage rendered as the photo, at 0.75 in the frame over the dimmed studio."""
    photo_stage(st, 6)
    # the photo is taken of the normal layout here; the tall capture's own scaling is the game's
    shot = os.path.join(out_dir, "_shot.png")
    tall, st.tall, st.P = st.tall, False, 0
    render_screen(st.compose(), False, shot)
    st.tall, st.P = tall, (167 if tall else 0)
    fw, fh = 620, 800
    img = COMPOSER.image("Camara_Frame.png")
    if img:
        fw, fh = img[0], img[1]
    bw, bh = 148, 148
    img = COMPOSER.image("Save_Photos.png")
    if img:
        bw, bh = img[0], img[1]
    cw, ch = 110, 110
    if st.tall:
        kids = [El(shot, W / 2, H / 2 + 35, 0.79, 0.81, z=0),
                El("Camara_Frame.png", W / 2, H / 2, 1.0, 1.12, z=5),
                El("Save_Photos.png", fw / 2 + bw / 2, 105, z=5),
                El("Popup_close.png", fw + cw - 35, fh + ch + 25, z=5)]
    else:
        kids = [El(shot, W / 2, H / 2, 0.75, z=0), El("Camara_Frame.png", W / 2, H / 2, z=5),
                El("Save_Photos.png", fw / 2 + bw / 2, 145, z=5), El("Popup_close.png", fw + cw - 45, fh + ch, z=5)]
    return st.compose(overlay=[layer(0, 0, children=kids, z=5)], dim=True)


STUDIO_PICTURES = (
    ["Teeth_Colorbutton", "Drawing_Pencilcolorbutton", "Drawing_Stickersbutton", "Drawing_Earaserbutton",
     "Teth_PaintColor", "Teeth_Stickers_button", "Btn_Camara", "magiccamerabutton", "Save_Photos", "Color_press",
     "Camara_Frame", "Tool_Color", "Tool_Color_Part", "Tool_Stickers"]
    + ["Teeth_Color_thumb%d" % n for n in range(1, 10)] + ["Paint_Marker%d" % n for n in range(1, 10)]
    + ["Teeth_Stickers_thumb_%d" % n for n in range(1, 10)] + ["Drawing_stickers%d" % n for n in range(1, 10)]
    + ["Camera_Magic%d" % n for n in range(1, 10)] + ["Camera_Magic_thumb%d" % n for n in range(1, 10)]
)

COMPOSER = None


def render_screen(els, tall, path):
    P.render(COMPOSER.compose(els, tall), path)


def screens(st_factory, out_dir):
    def mk(fn, *a):
        def run():
            st = st_factory()
            fn(st, *a)
            return st.compose()
        return run

    def pick(setup, fmt, hl, **k):
        def run():
            st = st_factory()
            setup(st)
            return st.compose(overlay=[picker(fmt, hl, **k)], dim=True)
        return run

    s = {
        "decorate": mk(decorate),
        "held": mk(held),
        "colors": pick(decorate, "Teeth_Color_thumb%d.png", (3, -5)),
        "stickers": pick(decorate, "Teeth_Stickers_thumb_%d.png", (1, 0)),
        "pencils": pick(draw_mode, "Paint_Marker%d.png", (5, 0), xs=(206, 391, 576)),
        "stamps": pick(draw_mode, "Drawing_stickers%d.png", (1, 0), first_row_xs=(204, 389, 572)),
        "magic": pick(lambda st: photo_stage(st, 1), "Camera_Magic_thumb%d.png", (1, 0)),
        "draw": mk(draw_mode),
        "photo_layer": lambda: photo_layer(st_factory(), out_dir),
    }
    for n in range(1, 10):
        s["photo%d" % n] = mk(photo_stage, n)
    return s


def main():
    global COMPOSER
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--assets", required=True)
    ap.add_argument("--out", default="/tmp/tc_studio")
    ap.add_argument("--tall", action="store_true")
    ap.add_argument("--patient", type=int, default=1)
    ap.add_argument("screens", nargs="*")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    parts = os.path.join(a.out, "parts")
    subprocess.run([sys.executable, os.path.join(ART, "room", "preview.py"), "--out", parts, "--no-dirt"],
                   check=True, stdout=subprocess.DEVNULL)
    COMPOSER = Composer(os.path.abspath(a.assets), True)
    P.COMPOSER = COMPOSER
    table = screens(lambda: Studio(a.tall, a.patient, parts), a.out)
    wanted = a.screens or list(table) + ["sheet"]
    for name in wanted:
        path = os.path.join(a.out, name + ("_tall" if a.tall else "") + ".png")
        if name == "sheet":
            P.render(P.sheet([n + ".png" for n in STUDIO_PICTURES]), path)
        else:
            render_screen(table[name](), a.tall, path)
        print(path)
    if COMPOSER.missing:
        print("not built yet:", ", ".join(sorted(x for x in COMPOSER.missing if x != "__layer__")), file=sys.stderr)


if __name__ == "__main__":
    main()
