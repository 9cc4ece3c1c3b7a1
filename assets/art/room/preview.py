#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Renders the room's pictures with rsvg-convert and composes a preview of treatment room 1 as the
game places them (design space, y up), to look at the art together.

    python3 assets/art/room/preview.py [--out DIR] [--patient N] [--debug] [--lamp-off]

--debug draws the tooth marks of the decoration studio and the dirt positions as crosses.
"""

import argparse
import glob
import os
import struct
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import mouth as M  # noqa: E402

DUST1 = [
    (466.86, 461.28), (480.84, 614.03), (421.94, 619.02), (515.78, 468.27), (231.25, 603.05),
    (321.1, 623.01), (340.07, 478.25), (274.18, 612.03), (375.01, 625.01),
]
PATIENT_POS = {1: (382.47, 43.77), 2: (403.97, 43.77), 3: (392.97, 44.37), 4: (392.97, 43.77)}


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def render_all(out):
    """Runs the room generator into OUT/svg and renders every picture (and the patients' parts)."""
    os.makedirs(out, exist_ok=True)
    env = dict(os.environ, PYTHONPATH=os.path.join(os.path.dirname(ART), "tools") + os.pathsep + HERE)
    svgdir = os.path.join(out, "svg", "room")
    subprocess.run([sys.executable, os.path.join(HERE, "gen_room.py"), svgdir], check=True, env=env)
    jobs = [(p, os.path.join(out, "room")) for p in glob.glob(os.path.join(svgdir, "*.svg"))]
    for folder in glob.glob(os.path.join(ART, "patients", "*")):
        sub = "patients_" + os.path.basename(folder)
        jobs += [(p, os.path.join(out, sub)) for p in glob.glob(os.path.join(folder, "*.svg"))]
    procs = []
    for svg, dst_dir in jobs:
        os.makedirs(dst_dir, exist_ok=True)
        dst = os.path.join(dst_dir, os.path.splitext(os.path.basename(svg))[0] + ".png")
        if not os.path.exists(dst) or os.path.getmtime(dst) < os.path.getmtime(svg):
            procs.append(subprocess.Popen(["rsvg-convert", "-o", dst, svg]))
        if len(procs) > 12:
            procs.pop(0).wait()
    for p in procs:
        p.wait()


class Comp:
    def __init__(self, out):
        self.out = out
        self.items = []

    def img(self, sub, name, pos, anchor=(0.5, 0.5), scale=(1.0, 1.0), rot=0.0, opacity=1.0):
        path = os.path.join(self.out, sub, name + ".png")
        if not os.path.exists(path):
            print("missing", sub, name)
            return
        w, h = png_size(path)
        x, y = pos[0], 1024 - pos[1]
        tr = "translate(%g,%g) rotate(%g) scale(%g,%g) translate(%g,%g)" % (x, y, rot, scale[0], scale[1], -anchor[0] * w, -(1 - anchor[1]) * h)
        self.items.append('<image href="%s" width="%d" height="%d" transform="%s" opacity="%g"/>' % (path, w, h, tr, opacity))

    def raw(self, s):
        self.items.append(s)

    def cross(self, pos, color="#00ff00", r=6):
        x, y = pos[0], 1024 - pos[1]
        self.items.append(
            '<path d="M%g,%g h%g M%g,%g v%g" stroke="%s" stroke-width="2"/>' % (x - r, y, 2 * r, x, y - r, 2 * r, color)
        )

    def save(self, path, w=768, h=1024):
        with open(path + ".svg", "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">%s</svg>' % (w, h, "".join(self.items)))
        subprocess.run(["rsvg-convert", "-o", path, path + ".svg"], check=True)


def add_patient(c, n, show=(), arms_up=False):
    """Draws the patient from its parts.json: the setup pose, or with the named parts shown."""
    import json

    pj = os.path.join(ART, "patients", "Character_%d" % n, "parts.json")
    if not os.path.exists(pj):
        return
    data = json.load(open(pj))
    dy = data.get("arm_rest_offset_y", 0.0)
    slots_shown = {p["slot"] for p in data["parts"] if p["name"] in show}
    for p in sorted(data["parts"], key=lambda p: p["z"]):
        vis = p["visible"]
        if p["slot"] in slots_shown:
            vis = p["name"] in show
        elif p["name"] in show:
            vis = True
        if not vis:
            continue
        x, y = p["pos"]
        if p["name"].startswith("arm_") and not arms_up:
            y += dy
        c.img("patients_Character_%d" % n, p["name"], (x, y))


def dentist_preview(out, assets, show=()):
    """The title screen's dentist at (560, 50), scale 0.85, over the lead's main-screen pictures
    when they are built (ASSETS), else over a plain wall."""
    import json

    c = Comp(out)
    for name, pos in (("Mainscreen_Background", (384, 512)),):
        src = os.path.join(assets, name + ".png") if assets else ""
        if src and os.path.exists(src):
            os.makedirs(os.path.join(out, "lead"), exist_ok=True)
            dst = os.path.join(out, "lead", name + ".png")
            subprocess.run(["cp", src, dst], check=True)
            c.img("lead", name, pos)
        else:
            c.raw('<rect width="768" height="1024" fill="#DFF6FF"/>')
    data = json.load(open(os.path.join(ART, "patients", "Main_screen", "parts.json")))
    slots_shown = {p["slot"] for p in data["parts"] if p["name"] in show}
    ox, oy = data["origin"]
    k = data["scale"]
    for p in sorted(data["parts"], key=lambda p: p["z"]):
        vis = p["visible"] if p["slot"] not in slots_shown else p["name"] in show
        if vis:
            x, y = p["pos"]
            c.img("patients_Main_screen", p["name"], (ox + k * x, oy + k * y), scale=(k, k))
    src = os.path.join(assets, "MainScreen_Table.png") if assets else ""
    if src and os.path.exists(src):
        subprocess.run(["cp", src, os.path.join(out, "lead", "MainScreen_Table.png")], check=True)
        c.img("lead", "MainScreen_Table", (384, 145))
    path = os.path.join(out, "dentist_preview.png")
    c.save(path)
    print(path)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default="/tmp/tc_art")
    ap.add_argument("--patient", type=int, default=1)
    ap.add_argument("--debug", action="store_true")
    ap.add_argument("--lamp-off", action="store_true")
    ap.add_argument("--water", type=float, default=0.0)
    ap.add_argument("--no-dirt", action="store_true")
    ap.add_argument("--show", default="", help="comma-separated parts to show, e.g. eyes_sad,tears_L")
    ap.add_argument("--arms-up", action="store_true")
    ap.add_argument("--name", default="")
    ap.add_argument("--dentist", action="store_true")
    ap.add_argument("--assets", default="")
    a = ap.parse_args()
    render_all(a.out)
    if a.dentist:
        dentist_preview(a.out, a.assets, [x for x in a.show.split(",") if x])
        return
    c = Comp(a.out)
    c.img("room", "Play_Background", (384, 512))
    c.img("room", "Play_Chair", (384, 343.28))
    add_patient(c, a.patient, [x for x in a.show.split(',') if x], a.arms_up)
    c.img("room", "Open_mouth", M.MOUTH_POS)
    if a.water > 0:
        c.img("room", "Char_Water", M.WATER_POS, scale=(a.water, a.water))
    for i in range(1, 10):
        if i <= 8:
            c.img("room", "Char_Down_teeth%d" % i, M.LOWER_POS)
        c.img("room", "Char_Up_teeth%d" % i, M.UPPER_POS)
    c.img("room", "Open_mouth2", M.MOUTH_POS)
    if not a.no_dirt:
        for i, p in enumerate(DUST1):
            c.img("room", "Screen1_Dust%d" % (i + 1), p)
    c.img("room", "Play_Light", (100, 900))
    if not a.lamp_off:
        c.img("room", "Play_Light_Ras", (100, 900))
    c.img("room", "Play_Table", (384, 180))
    if a.debug:
        for p in M.UPPER_MARKS + M.LOWER_MARKS:
            c.cross(p, "#00dd00")
        for p in DUST1:
            c.cross(p, "#ff00ff")
        c.cross(M.MOUTH_POS, "#0000ff", 10)
    out = os.path.join(a.out, "room_preview%s%s.png" % ("_debug" if a.debug else "", a.name))
    c.save(out)
    print(out)


if __name__ == "__main__":
    main()
