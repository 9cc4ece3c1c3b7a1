#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Composes previews of the game's screens from the built pictures, placed as the game places
them, so the art can be judged together (standard library + rsvg-convert).

    python3 assets/tools/preview.py --assets build/art_work/pictures --out build/art_preview [--tall]
                                    [--marks] [SCREEN...]

Screens: splash, main, level1..level4 (patient selection with that patient chosen), settings
(the panel unfolded over a room), settings_folded, popup (a picker over the dim layer),
room_shared (next button, pointing hand and check marks in a room), sheet (every picture on a
checkerboard, to check edges and transparency). Default: all of them.

Placement follows the game: design space 768 x 1024, y up, an element's position is where its
anchor (default the centre) lands, scale and rotation about the anchor, children in their
parent's own space (origin at the parent's lower-left corner). --tall previews the tall layout
(window 9:16): the scene layer squeezed to 0.75 vertically, top elements raised by 167.
Missing pictures (drawn by others, not built yet) are shown as dashed outlines with --marks.
"""

import argparse
import base64
import os
import struct
import subprocess
import sys
import tempfile

W, H = 768, 1024


def png_size(path):
    with open(path, 'rb') as f:
        head = f.read(24)
    if head[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError(f'not a PNG: {path}')
    return struct.unpack('>II', head[16:24])


class El:
    """One sprite: file, position, scale, anchor, opacity, rotation (degrees clockwise),
    flip (mirrored horizontally), z (order among siblings), children."""

    def __init__(self, file, x, y, s=1.0, sy=None, anchor=(0.5, 0.5), opacity=255, rot=0.0,
                 flip=False, z=0, children=(), size=None):
        self.file, self.x, self.y = file, x, y
        self.sx = s
        self.sy = s if sy is None else sy
        self.anchor, self.opacity, self.rot, self.flip, self.z = anchor, opacity, rot, flip, z
        self.children = list(children)
        self.size = size  # placeholder size when the file is missing


class Composer:
    def __init__(self, assets, marks):
        self.assets = assets
        self.marks = marks
        self.missing = set()
        self.cache = {}

    def image(self, name):
        if name in self.cache:
            return self.cache[name]
        path = os.path.join(self.assets, name)
        if not os.path.exists(path):
            self.cache[name] = None
            return None
        w, h = png_size(path)
        with open(path, 'rb') as f:
            data = base64.b64encode(f.read()).decode('ascii')
        self.cache[name] = (w, h, data)
        return self.cache[name]

    def element(self, e, out):
        img = self.image(e.file)
        if img is None:
            self.missing.add(e.file)
            w, h = e.size or (0, 0)
        else:
            w, h = img[0], img[1]
        ax, ay = e.anchor
        # Inside the element's own space SVG y runs down from its top edge; the parent gives
        # us a frame with y up whose origin is the parent's lower-left corner.
        t = f'translate({e.x:.2f},{-e.y:.2f}) rotate({e.rot:.2f}) scale({e.sx * (-1 if e.flip else 1):.4f},{e.sy:.4f})'
        out.append(f'<g transform="{t}" opacity="{e.opacity / 255:.3f}">')
        # local frame: origin at the anchor point; children use (lower-left, y up)
        kids = sorted(e.children, key=lambda c: c.z)
        behind = [c for c in kids if c.z < 0]
        front = [c for c in kids if c.z >= 0]
        for c in behind:
            out.append(f'<g transform="translate({-ax * w:.2f},{(ay * h):.2f})">')
            self.element(c, out)
            out.append('</g>')
        if img is not None:
            out.append(f'<image x="{-ax * w:.2f}" y="{-(1 - ay) * h:.2f}" width="{w}" height="{h}" '
                       f'xlink:href="data:image/png;base64,{img[2]}"/>')
        elif self.marks and w and h:
            out.append(f'<rect x="{-ax * w:.2f}" y="{-(1 - ay) * h:.2f}" width="{w}" height="{h}" '
                       f'fill="none" stroke="#ff00ff" stroke-width="3" stroke-dasharray="10 6"/>')
        for c in front:
            out.append(f'<g transform="translate({-ax * w:.2f},{(ay * h):.2f})">')
            self.element(c, out)
            out.append('</g>')
        out.append('</g>')

    def compose(self, elements, tall=False, backdrop='#202020'):
        """SVG text of a screen; elements in a 768 x 1024 layer, drawn in z then list order."""
        out_h = round(H * 16 / 12) if tall else H
        body = []
        for e in sorted(elements, key=lambda e: e.z):
            self.element(e, body)
        layer = f'translate(0,{H}) ' + ('translate(0,-512) scale(1,0.75) translate(0,512) ' if tall else '')
        # window: the 768 x 1024 design space stretched to the window's height
        stretch = out_h / H
        return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                f'width="{W}" height="{out_h}" viewBox="0 0 {W} {out_h}">'
                f'<rect width="{W}" height="{out_h}" fill="{backdrop}"/>'
                f'<g transform="scale(1,{stretch:.5f})"><svg width="{W}" height="{H}" overflow="hidden">'
                f'<g transform="{layer}">' + '\n'.join(body) + '</g></svg></g></svg>')


# ------------------------------------------------------------------ screens
# Values are the game's own: positions, scales and anchors as the scenes set them, in the
# final state after the opening animations.


def splash(tall):
    return [El('SplashIPAD.png', W / 2, H / 2)]


def main(tall):
    P = 167 if tall else 0
    B = 120 if tall else 0
    bg_sy = 1.35 if tall else 1.0
    play = El('Mainscreen_Playbutton.png', 154.88, 247.93 - B, size=(263, 263), children=[
        El('Mainscreen_PlayShadow.png', 131.46, 131.62, z=-1, size=(300, 300)),
    ])
    return [
        El('Mainscreen_Background.png', W / 2, H / 2, 1, bg_sy),
        El('Mainscreen_Blackbackground.png', W / 2, H / 2, 1, bg_sy),
        El('Mainscreen_Light1.png', 600, 910 + P),
        El('Main_screen.png', 560, 50, 0.85, anchor=(0.5, 0.0), size=(360, 560)),  # skeleton slot
        El('More_apps.png', 710, 970 + P, 0.8),
        El('Tittle_Rays.png', 407.46, 786.55 + P),
        El('Tittle.png', 350.03, 995 + P, anchor=(0.5, 0.9)),
        El('Mainscreen_Light2.png', W / 2, H + 180 + P),
        El('MainScreen_Table.png', W / 2, 145 - B, 1, bg_sy),
        play,
        El('Sound.png', 385, 165 - B),
        El('Music.png', 599.65, 165 - B),
    ]


def level(tall, s):
    slots = [(-400, H / 2 + 100), (-120, H / 2 + 100), (W / 2, H / 2 + 100), (W + 120, H / 2 + 100),
             (W + 400, H / 2 + 100)]
    bg_sy = 1.35 if tall else 1.0
    P = 167 if tall else 0
    els = [El('Level_Background.png', W / 2, H / 2, 1, bg_sy), El('Level_Light1.png', W / 2, H + 100)]
    for k in range(1, 5):
        off = k - s
        if -2 <= off <= 2:
            x, y = slots[off + 2]
            sc = 1.0 if off == 0 else 0.7
        else:
            x, y = ((-400, H / 2) if k < s else (W + 400, H / 2))
            sc = 0.6
        els.append(El(f'Level_Thumb{k}.png', x, y, sc, opacity=255, size=(480, 560)))
    els += [
        El('Level_Light2.png', W / 2, H + 100),
        El('View_Next.png', 674.52, 149.6, opacity=150 if s == 4 else 255),
        El('View_Next.png', 84, 149.6, flip=True, opacity=150 if s == 1 else 255),
        El('Home.png', 60, 970 + P, 0.8),
    ]
    return els


def room_backdrop(tall):
    bg_sy = 1.35 if tall else 1.0
    return [
        El('Play_Background.png', W / 2, H / 2, 1, bg_sy, size=(768, 1024)),
        El('Play_Chair.png', 384, 343.28, size=(600, 600)),
    ]


def settings(tall, unfolded=True):
    P = 167 if tall else 0
    # the panel's menu sits at the window centre; items are offsets from it
    gx, gy = ((-325, 450 + P) if tall else (-335, 460 + P))
    scale = 1.0 if tall else 0.8
    d = {'camera': (109, 132), 'share': (95, 119), 'music': (72, 89), 'sound': (48, 59), 'home': (25, 29)}
    pics = {'home': 'Level.png', 'sound': 'Sound.png', 'music': 'Music.png', 'share': 'Share.png',
            'camera': 'Setting_Camera.png'}
    els = room_backdrop(tall)
    for item in ('home', 'sound', 'music', 'share', 'camera'):
        off = 4 * d[item][1 if tall else 0] if unfolded else 0
        els.append(El(pics[item], W / 2 + gx + off, H / 2 + gy, scale, z=15))
    els.append(El('Setting.png', W / 2 + gx, H / 2 + gy, scale, z=15))
    return els


def popup(tall):
    pw, ph = 600, 600
    img = COMPOSER.image('Popup.png')
    cw, ch = 110, 110
    if img:
        pw, ph = img[0], img[1]
    img = COMPOSER.image('Popup_close.png')
    if img:
        cw, ch = img[0], img[1]
    els = room_backdrop(tall)
    els.append(El('Papup_Background.png', W / 2, H / 2, 1, 1.35 if tall else 1.0, z=4))
    kids = [El('Popup.png', W / 2, H / 2, z=5),
            El('Popup_close.png', pw + cw - 45, ph + ch + 95, z=5)]
    for n in range(9):
        r, c = divmod(n, 3)
        kids.append(El('Teeth_Color_thumb%d.png' % (n + 1), (206, 391, 574)[c], (652, 522, 387)[r], z=5,
                       size=(150, 110)))
    return els + kids


def room_shared(tall):
    els = room_backdrop(tall)
    thumb = El('Scree1_Thumb_Tool2.png', 300, 120, size=(120, 160), children=[
        El('Right_complet.png', 60, 20)])
    els += [
        El('Play_Light.png', 100, 900, size=(160, 160)),
        El('Inidication_hand.png', 147.39, 843.46, z=10),
        El('View_Next.png', 720, 970, 0.8, z=100),
        thumb,
        El('Right_complet.png', 500, 120),
    ]
    return els


def sheet(names):
    """Every picture in a grid on a checkerboard, each scaled to fit its cell."""
    cell = 190
    cols = 4
    rows = (len(names) + cols - 1) // cols
    out_w, out_h = cols * cell, rows * cell
    body = [f'<defs><pattern id="ck" width="20" height="20" patternUnits="userSpaceOnUse">'
            f'<rect width="20" height="20" fill="#bbbbbb"/><rect width="10" height="10" fill="#eeeeee"/>'
            f'<rect x="10" y="10" width="10" height="10" fill="#eeeeee"/></pattern></defs>'
            f'<rect width="{out_w}" height="{out_h}" fill="url(#ck)"/>']
    for i, name in enumerate(names):
        img = COMPOSER.image(name)
        if img is None:
            continue
        w, h, data = img
        k = min((cell - 12) / w, (cell - 12) / h, 1.0)
        r, c = divmod(i, cols)
        x = c * cell + (cell - w * k) / 2
        y = r * cell + (cell - h * k) / 2
        body.append(f'<rect x="{c * cell + 1}" y="{r * cell + 1}" width="{cell - 2}" height="{cell - 2}" '
                    f'fill="none" stroke="#888888"/>')
        body.append(f'<image x="{x:.1f}" y="{y:.1f}" width="{w * k:.1f}" height="{h * k:.1f}" '
                    f'xlink:href="data:image/png;base64,{data}"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{out_w}" height="{out_h}">' + ''.join(body) + '</svg>')


MY_PICTURES = [
    'SplashIPAD.png', 'Mainscreen_Background.png', 'Mainscreen_Blackbackground.png', 'Mainscreen_Light1.png',
    'Mainscreen_Light2.png', 'More_apps.png', 'Tittle_Rays.png', 'Tittle.png', 'MainScreen_Table.png',
    'Mainscreen_Playbutton.png', 'Mainscreen_PlayShadow.png', 'Sound.png', 'mute.png', 'Music.png',
    'musicoff.png', 'Level_Background.png', 'Level_Light1.png', 'Level_Light2.png', 'Level_Thumb1.png',
    'Level_Thumb2.png', 'Level_Thumb3.png', 'Level_Thumb4.png', 'Home.png', 'View_Next.png', 'Setting.png',
    'Level.png', 'Share.png', 'Setting_Camera.png', 'Popup.png', 'Popup_close.png', 'Papup_Background.png',
    'Inidication_hand.png', 'Right_complet.png',
]

SCREENS = {
    'splash': splash,
    'main': main,
    'level1': lambda t: level(t, 1),
    'level2': lambda t: level(t, 2),
    'level3': lambda t: level(t, 3),
    'level4': lambda t: level(t, 4),
    'settings': settings,
    'settings_folded': lambda t: settings(t, False),
    'popup': popup,
    'room_shared': room_shared,
}

COMPOSER = None


def render(svg_text, out_png):
    with tempfile.NamedTemporaryFile('w', suffix='.svg', delete=False) as f:
        f.write(svg_text)
        tmp = f.name
    try:
        subprocess.run(['rsvg-convert', '--unlimited', '-o', out_png, tmp], check=True)
    finally:
        os.unlink(tmp)


def main_cli():
    global COMPOSER
    ap = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    ap.add_argument('--assets', required=True, help='the built asset folder')
    ap.add_argument('--out', required=True)
    ap.add_argument('--tall', action='store_true', help='the tall layout (9:16 window)')
    ap.add_argument('--marks', action='store_true', help='dashed outlines for missing pictures')
    ap.add_argument('screens', nargs='*')
    a = ap.parse_args()
    COMPOSER = Composer(a.assets, a.marks)
    os.makedirs(a.out, exist_ok=True)
    wanted = a.screens or list(SCREENS) + ['sheet']
    for name in wanted:
        suffix = '_tall' if a.tall else ''
        out = os.path.join(a.out, f'{name}{suffix}.png')
        if name == 'sheet':
            render(sheet(MY_PICTURES), out)
        else:
            render(COMPOSER.compose(SCREENS[name](a.tall), a.tall), out)
        print(out)
    if COMPOSER.missing:
        print('not built yet:', ', '.join(sorted(COMPOSER.missing)), file=sys.stderr)


if __name__ == '__main__':
    main_cli()
