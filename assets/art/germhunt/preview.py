#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Composes the germ hunt as the scene places it, to judge its art together (standard library
and rsvg-convert). Renders this group's generator and the germs' parts itself; pictures of
other groups (the Next button, the tick, the tool tip) come from a built asset folder when one
is given.

    python3 assets/art/germhunt/preview.py [--out /tmp/tc_germhunt] [--assets BUILD/art_work/pictures]
                                           [--tall] [--seed N] [--at X,Y] [--tool K] [--marks]

Writes hunt.png (the opening screen with the magnifier moved to --at, default where it starts),
hunt_tool.png (tool --tool held at --at with its decoration and the hint), hunt_lit.png (the
cover left out: every target on its place, the places as crosses with --marks), germs.png (the
three germs in their set-up pose and a few poses of their animations) and sheet.png (every
picture on a checkerboard). It also checks that the cover's window and the magnifier's rim meet
and that every target place lies on the teeth, and exits 1 (naming the faults) when not.
"""

import argparse
import glob
import json
import math
import os
import random
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ART = os.path.dirname(HERE)
TOOLS = os.path.join(os.path.dirname(ART), "tools")
sys.path.insert(0, HERE)
sys.path.insert(0, TOOLS)

import importlib.util  # noqa: E402

import hunt as G  # noqa: E402

# assets/tools/preview.py, the shared composer (this file has the same name, so load it by path)
_spec = importlib.util.spec_from_file_location("tc_screen_preview", os.path.join(TOOLS, "preview.py"))
P = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(P)
El = P.El

W, H = 768, 1024


def render_group(out):
    """This group's pictures and the germs' part pictures into OUT/pics."""
    svg = os.path.join(out, "svg")
    pics = os.path.join(out, "pics")
    os.makedirs(pics, exist_ok=True)
    env = dict(os.environ, PYTHONPATH=TOOLS + os.pathsep + HERE, PYTHONDONTWRITEBYTECODE="1")
    subprocess.run([sys.executable, os.path.join(HERE, "gen_germhunt.py"), svg], check=True, env=env)
    jobs = [(p, pics) for p in glob.glob(os.path.join(svg, "*.svg"))]
    for folder in sorted(glob.glob(os.path.join(ART, "germs", "Germs_*"))):
        dst = os.path.join(out, "parts_" + os.path.basename(folder))
        os.makedirs(dst, exist_ok=True)
        jobs += [(p, dst) for p in glob.glob(os.path.join(folder, "*.svg"))]
    procs = []
    for src, dst_dir in jobs:
        dst = os.path.join(dst_dir, os.path.splitext(os.path.basename(src))[0] + ".png")
        if not os.path.exists(dst) or os.path.getmtime(dst) < os.path.getmtime(src):
            procs.append(subprocess.Popen(["rsvg-convert", "-o", dst, src]))
        if len(procs) > 12:
            procs.pop(0).wait()
    for p in procs:
        p.wait()
    return pics


def germ_elements(out, n, pos, scale, pose=None):
    """A germ in its set-up pose (or `pose`: part name -> dict(show, dx, dy, rot, sx, sy)) as
    elements at pos, scale; one element per visible part."""
    parts_file = os.path.join(ART, "germs", "Germs_%d" % n, "parts.json")
    if not os.path.exists(parts_file):
        return []
    data = json.load(open(parts_file))
    pose = pose or {}
    shown_slots = {p["slot"] for p in data["parts"] if pose.get(p["name"], {}).get("show")}
    els = []
    ox, oy = data["origin"]
    for p in sorted(data["parts"], key=lambda p: p["z"]):
        vis = p["visible"]
        if p["slot"] in shown_slots:
            vis = bool(pose.get(p["name"], {}).get("show"))
        if not vis:
            continue
        q = pose.get(p["name"], {})
        x, y = p["pos"][0] - ox + q.get("dx", 0), p["pos"][1] - oy + q.get("dy", 0)
        name = os.path.join("..", "parts_Germs_%d" % n, p["name"] + ".png")
        els.append(El(name, pos[0] + x * scale, pos[1] + y * scale, scale * q.get("sx", 1), scale * q.get("sy", 1),
                      rot=q.get("rot", 0), z=1))
    return els


def shuffle_places(seed):
    """The scene's shuffle, with Python's generator standing in for the game's: each list keeps
    its five entries, only their order changes."""
    rnd = random.Random(seed)
    lists = {"A": list(G.PLACES_A), "B": list(G.PLACES_B), "C": list(G.PLACES_C)}
    for key in ("A", "C", "B"):
        c = 1
        while True:
            n = rnd.getrandbits(32) % 20 + 1
            if n <= c:
                break
            rnd.shuffle(lists[key])
            c += 1
    return lists["A"], lists["B"], lists["C"], rnd


def hunt_elements(out, a, tall, seed, at, tool, lit, marks):
    A, B, C, rnd = shuffle_places(seed)
    P_ = 167 if tall else 0
    bg_sy = 1.35 if tall else 1.0
    els = [El("Find_Zoomview_background.png", W / 2, H / 2, 1, bg_sy, z=0)]
    if tool:
        els.append(El("Zoom_Hint_%d.png" % tool, 90, (870 + P_) if tall else 900, anchor=(0.5, 0.95), z=100))
    els.append(El("View_Next.png", 710 if tall else 720, (960 + P_) if tall else 970, 1.0 if tall else 0.8, z=100,
                  size=(150, 150)))
    rots = {1: -30, 2: 90, 3: 25}
    germ_scale = {1: 0.3, 2: 0.85, 3: 0.85}
    for i in range(3):
        r = rnd.getrandbits(32) % 3 + 1
        els.append(El("blood_Dust1.png", A[i][0], A[i][1], z=0))
        if lit:  # the later stages of a stain, next to it, to judge them on the teeth
            els.append(El("Bool_Injury.png", A[i][0] + 60, A[i][1] - 40, rot=-rots[r], z=0))
        els.append(El("Green_Dust1.png", B[i][0], B[i][1], anchor=(0.5, 0.1), z=0))
        els += germ_elements(out, i + 1, C[i], germ_scale[i + 1])
    if tool:
        circles = {1: A, 2: A, 3: [(x, y + 25) for x, y in C], 4: [(x, y + 45) for x, y in B]}[tool]
        for x, y in circles[:3]:
            els.append(El("Hint_Round indication.png", x, y, z=1))
    cover = (W / 2, H / 2)
    if at:
        cover = (min(max(at[0] - G.COVER_WINDOW[0], G.COVER_X_RANGE[0]), G.COVER_X_RANGE[1]), at[1] - G.COVER_WINDOW[1])
    glass = (cover[0] + G.COVER_WINDOW[0], cover[1] + G.COVER_WINDOW[1])
    if not lit:
        els.append(El("Black_image.png", cover[0], cover[1], z=2))
    els.append(El("Find_Glass.png", glass[0], glass[1], z=10))
    t1, t4 = G.TOOL1, G.TOOL4
    kids = {
        1: [El("Right_complet.png", t1["tick"][0], t1["tick"][1], size=(60, 60))],
        4: [El("Right_complet.png", t4["tick"][0], t4["tick"][1], size=(60, 60))],
    }
    for k, (x, y) in enumerate(G.TRAY, start=1):
        if k == tool:
            continue
        anchor = {1: t1["anchor"], 4: t4["anchor"]}.get(k, (0.5, 0.5))
        els.append(El("Zoom_Tool%d.png" % k, x, y, anchor=anchor, z=3, children=kids.get(k, []) if marks else []))
    if tool and at:
        els += held_tool(tool, at)
    if marks:
        els += [Mark(x, y, "#00ff00") for x, y in G.PLACES_A]
        els += [Mark(x, y, "#ffff00") for x, y in G.PLACES_B]
        els += [Mark(x, y, "#00ffff") for x, y in G.PLACES_C]
    return els


def held_tool(tool, at):
    """Held tool `tool` under a finger at `at`, with its decoration, as the scene shows it."""
    x, y = at
    if tool == 1:
        w, h = G.TOOL1["size"]
        spray = El("UseTool_1_1.png", w + 10, h - 11, z=-1)
        tip = (x + G.TOOL1["tip"][0], y + G.TOOL1["tip"][1])
        els = [El("Zoom_Tool1.png", x, y, anchor=G.TOOL1["anchor"], z=15, children=[spray])]
    elif tool == 2:
        tip = (x + G.TOOL2["tip"][0], y + G.TOOL2["tip"][1])
        els = [El("Zoom_Tool2.png", x, y, z=15)]
    elif tool == 3:
        w, h = G.TOOL3["size"]
        lw, lh = G.LIGHT
        light_el = El("Tool3_light.png", w / 2 + 4, h + lh / 2 - 18, z=-1)
        tip = (x + G.TOOL3["tip"][0], y + G.TOOL3["tip"][1])
        els = [El("Zoom_Tool3.png", x, y, anchor=G.TOOL3["held_anchor"], z=15, children=[light_el])]
    else:
        w, h = G.TOOL4["size"]
        puffs = [El("Particle_Cloud.png", 10 - 14 * k, h - 30 + 12 * k, 0.4 + 0.25 * k, opacity=200 - 40 * k)
                 for k in range(5)]
        tip = (x + G.TOOL4["tip"][0], y + G.TOOL4["tip"][1])
        els = [El("Zoom_Tool4.png", x, y, anchor=G.TOOL4["held_anchor"], z=15, children=puffs)]
    els.append(Mark(tip[0], tip[1], "#ff00ff", z=16))
    return els


class Mark(El):
    """A cross at a design point (drawn as raw SVG by the composer hook below)."""

    def __init__(self, x, y, color, z=50):
        super().__init__("", x, y, z=z)
        self.color = color


def compose(comp, elements, tall):
    """The shared composer with crosses for Mark elements."""
    orig = comp.element

    def element(e, out):
        if isinstance(e, Mark):
            out.append('<path d="M%g,%g h16 M%g,%g v16" stroke="%s" stroke-width="3"/>'
                       % (e.x - 8, -e.y, e.x, -e.y - 8, e.color))
            return
        orig(e, out)

    comp.element = element
    try:
        return comp.compose(elements, tall)
    finally:
        comp.element = orig


def germs_sheet(out):
    """The three germs large on a tooth-white card: set-up pose and the poses named in each
    germ's rig.json "preview" list (part overrides), to judge faces and parts."""
    els = [El("Find_Zoomview_background.png", W / 2, H / 2, z=0)]
    for n in (1, 2, 3):
        scale = {1: 0.5, 2: 1.4, 3: 1.4}[n]
        y = 1024 - 300 * n + 60
        els += germ_elements(out, n, (130, y), scale)
        rig_file = os.path.join(ART, "germs", "Germs_%d" % n, "rig.json")
        if os.path.exists(rig_file):
            poses = json.load(open(rig_file)).get("preview", [])
            for k, pose in enumerate(poses[:3]):
                els += germ_elements(out, n, (330 + 200 * k, y), scale, pose)
    return els


def read_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA, non-interlaced PNG (what
    rsvg-convert writes)."""
    import struct
    import zlib

    data = open(path, "rb").read()
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            if (depth, colour) != (8, 6):
                raise ValueError("%s: not 8-bit RGBA" % path)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    rows, prev, stride = [], bytearray(w * 4), w * 4
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b = prev[i]
            c = prev[i - 4] if i >= 4 else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                pa, pb, pc = abs(b - c), abs(a - c), abs(a + b - 2 * c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        prev = line
    return w, h, rows


def check_window(pics):
    """The cover's clear window and the magnifier's rim must meet: clear in the lens, the rim
    painted over the window's edge, the cover dark just outside the rim. Returns the faults."""
    faults = []
    cw, ch, cover = read_png(os.path.join(pics, "Black_image.png"))
    gw, gh, glass = read_png(os.path.join(pics, "Find_Glass.png"))
    wx, wy = cw / 2 + G.COVER_WINDOW[0], ch / 2 - G.COVER_WINDOW[1]  # SVG rows run down

    def alpha(rows, x, y):
        return rows[int(y)][int(x) * 4 + 3]

    for k in range(16):
        a = 2 * math.pi * k / 16
        ux, uy = math.cos(a), math.sin(a)
        if alpha(cover, wx + ux * (G.LENS_R - 8), wy + uy * (G.LENS_R - 8)) > 10:
            faults.append("cover not clear inside the lens at %d degrees" % (k * 22.5))
        if alpha(cover, wx + ux * (G.RIM_R + 6), wy + uy * (G.RIM_R + 6)) < 200:
            faults.append("cover not dark outside the rim at %d degrees" % (k * 22.5))
        for r in (G.LENS_R + 3, G.WINDOW_R, G.RIM_R - 3):
            if alpha(glass, gw / 2 + ux * r, gh / 2 + uy * r) < 250:
                faults.append("rim not solid at radius %g, %d degrees" % (r, k * 22.5))
    return faults


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", default="/tmp/tc_germhunt")
    ap.add_argument("--assets", default="", help="a built asset folder for the other groups' pictures")
    ap.add_argument("--tall", action="store_true")
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--at", default="", help="where the finger is: magnifier window and held tool")
    ap.add_argument("--tool", type=int, default=0)
    ap.add_argument("--marks", action="store_true")
    a = ap.parse_args()
    pics = render_group(a.out)
    faults = check_window(pics) + G.check_places()
    for f in faults:
        print("fault:", f, file=sys.stderr)
    if a.assets:
        for name in ("View_Next.png", "Right_complet.png", "brush.png", "Particle_Cloud.png"):
            src = os.path.join(a.assets, name)
            if os.path.exists(src):
                shutil.copy(src, os.path.join(pics, name))
    at = tuple(float(v) for v in a.at.split(",")) if a.at else None
    comp = P.Composer(pics, a.marks)
    suffix = "_tall" if a.tall else ""
    jobs = {
        "hunt": hunt_elements(a.out, a, a.tall, a.seed, at, 0, False, a.marks),
        "hunt_lit": hunt_elements(a.out, a, a.tall, a.seed, at, 0, True, True),
        "germs": germs_sheet(a.out),
    }
    if a.tool:
        jobs["hunt_tool%d" % a.tool] = hunt_elements(a.out, a, a.tall, a.seed, at or (400, 560), a.tool, False, a.marks)
    for name, els in jobs.items():
        path = os.path.join(a.out, name + suffix + ".png")
        P.render(compose(comp, els, a.tall), path)
        print(path)
    names = sorted(os.path.basename(p) for p in glob.glob(os.path.join(pics, "*.png")))
    path = os.path.join(a.out, "sheet.png")
    P.COMPOSER = comp
    P.render(P.sheet(names), path)
    print(path)
    if comp.missing:
        print("not built:", ", ".join(sorted(m for m in comp.missing if m)), file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
