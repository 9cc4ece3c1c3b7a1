#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Checks of the installed game and of its Debian package, the way a user and a packager meet
them. ctest runs each command in a build configured with -DTC_INSTALL_TESTS=ON (tools/test.sh
makes one with the distribution's compiler flags; packaging/CMakeLists.txt registers them):

  moved-prefix  `cmake --install` into a temporary prefix, the prefix moved elsewhere, the game
                played there headless through packaging/screenshots.txt (title screen, a
                patient, a room, the germ hunt, the studio): it must report the project's
                version, hold no path of the build folder, find every asset (nothing logged)
                and draw exactly the frames the game draws from its build folder, frames with
                real pictures in them; --assets still wins over the installed assets.
  validate      desktop-file-validate and appstreamcli on the installed menu entry and
                metainfo (also the metainfo's form with screenshot addresses); the icons at
                their sizes, drawn (a white tooth on a sky-blue tile).
  package       cpack's .deb: its name, its control fields (dependencies computed from the
                binary), and `dpkg-deb -c` listing exactly what `cmake --install` puts under /usr.
  hardening     hardening-check on the game built with the distribution's flags: PIE, stack
                protector, _FORTIFY_SOURCE, full RELRO and BIND_NOW.

Only the standard library; PNGs are read here (8-bit RGBA, as the game and rsvg-convert write).
"""

import argparse
import collections
import fnmatch
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
import zlib

# The scenes the screenshot script walks through, in order ("PlayArea" is any of the six rooms).
SCENES = ["SplashScreen", "MainScreen", "LevelScreen", "PlayArea", "Find_View", "Teeth_Color"]
ICON_SIZES = [16, 22, 24, 32, 48, 64, 128, 256, 512]


class Failure(Exception):
    pass


def check(ok, message):
    if not ok:
        raise Failure(message)


def run(args, **kw):
    """Runs a program; its output, or a Failure naming the command and what it printed."""
    r = subprocess.run(args, capture_output=True, text=True, **kw)
    if r.returncode != 0:
        raise Failure(f"{' '.join(map(str, args))} ended with {r.returncode}:\n{r.stdout}{r.stderr}")
    return r


def install(build, prefix, destdir=None):
    env = dict(os.environ)
    if destdir:
        env["DESTDIR"] = destdir
    run(["cmake", "--install", build, "--prefix", prefix], env=env)


def files_under(root):
    """Every file and link under root, as paths relative to it."""
    out = set()
    for here, dirs, files in os.walk(root):
        for name in files + [d for d in dirs if os.path.islink(os.path.join(here, d))]:
            out.add(os.path.relpath(os.path.join(here, name), root))
    return out


# --- PNG ------------------------------------------------------------------------------------------

def read_png(path):
    """(width, height, RGBA bytes) of an 8-bit RGBA, non-interlaced PNG."""
    data = open(path, "rb").read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{path}: not a PNG")
    pos, idat, head = 8, b"", None
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        pos += 12 + n
        if kind == b"IHDR":
            head = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
    check(head is not None and head[2:5] == (8, 6, 0) and head[6] == 0, f"{path}: not 8-bit RGBA")
    w, h = head[0], head[1]
    raw, stride = zlib.decompress(idat), w * 4
    out, prev, i = bytearray(), bytearray(stride), 0
    for _ in range(h):
        f, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        if f == 2:
            line = bytearray((a + b) & 255 for a, b in zip(line, prev))
        elif f:
            for x in range(stride):
                a = line[x - 4] if x >= 4 else 0
                b = prev[x]
                if f == 1:
                    line[x] = (line[x] + a) & 255
                elif f == 3:
                    line[x] = (line[x] + (a + b) // 2) & 255
                else:
                    c = prev[x - 4] if x >= 4 else 0
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out += line
        prev = line
    return w, h, bytes(out)


def pixel(img, x, y):
    w, _, px = img
    return tuple(px[(y * w + x) * 4:(y * w + x) * 4 + 4])


def has_pictures(img):
    """A frame of the game's art: thousands of colours (the art's shading and outlines), none
    covering more than a third of the frame. A frame without its pictures is one flat colour."""
    w, h, px = img
    counts = collections.Counter(px[i:i + 4] for i in range(0, len(px), 4))
    return len(counts) >= 5000 and counts.most_common(1)[0][1] <= w * h // 3


# --- the game, played headless ---------------------------------------------------------------------

def play(game, folder, script, seed, extra=()):
    """Plays the script in a fresh folder (its screenshots land there); (scenes, stderr)."""
    os.makedirs(folder)
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    r = subprocess.run([game, "--headless", "--seed", str(seed), "--size", "768x1024", "--script", script,
                        "--events", "events.jsonl", "--data-dir", "data", *extra],
                       cwd=folder, capture_output=True, text=True, env=env, timeout=120)
    check(r.returncode == 0, f"{game} ended with {r.returncode}:\n{r.stderr}")
    events = [json.loads(line) for line in open(os.path.join(folder, "events.jsonl")) if line.strip()]
    return [e["name"] for e in events if e["ev"] == "scene"], r.stderr


def screenshots_of(script):
    names = []
    for line in open(script):
        words = line.split("#")[0].split()
        if len(words) >= 3 and words[1] == "screenshot":
            names.append(words[2])
    return names


def moved_prefix(a):
    work = tempfile.mkdtemp(prefix="tc-install-")
    try:
        install(a.build, os.path.join(work, "first"))
        moved = os.path.join(work, "somewhere", "else")
        os.makedirs(os.path.dirname(moved))
        os.rename(os.path.join(work, "first"), moved)
        game = os.path.join(moved, a.bindir, "toothclinic")

        version = run([game, "--version"]).stdout.strip()
        check(version == f"toothclinic {a.version}", f"--version printed '{version}', not 'toothclinic {a.version}'")

        # No path of the build machine's build folder in the executable (as `strings` would find).
        blob = open(game, "rb").read()
        for path in {os.path.realpath(a.build), os.path.realpath(a.assets)}:
            check(path.encode() not in blob, f"the installed executable holds the build path {path}")

        shots = screenshots_of(a.script)
        check(len(shots) >= 2, f"{a.script} takes no screenshots")
        installed = os.path.join(work, "installed")
        scenes, errors = play(game, installed, a.script, a.seed)
        check(errors == "", f"the installed game logged:\n{errors}")
        check(len(scenes) == len(SCENES) and all(s.startswith(w) for s, w in zip(scenes, SCENES)),
              f"the installed game's scenes: {scenes}")
        # The same executable in its build folder, where it finds build/assets next to itself.
        built = os.path.join(work, "built")
        built_scenes, built_errors = play(os.path.join(a.build, "toothclinic"), built, a.script, a.seed)
        check(built_errors == "", f"the game in its build folder logged:\n{built_errors}")
        check(built_scenes == scenes, f"build folder {built_scenes} against installed {scenes}")
        for name in shots:
            mine = read_png(os.path.join(installed, name))
            check(mine[:2] == (768, 1024), f"{name}: {mine[:2]}")
            check(has_pictures(mine), f"{name} of the installed game shows no pictures")
            # The same bytes are the same pixels; other bytes are compared as pixels.
            same = open(os.path.join(installed, name), "rb").read() == open(os.path.join(built, name), "rb").read()
            check(same or mine == read_png(os.path.join(built, name)), f"{name}: the installed game drew another frame")

        # --assets still decides: an empty folder is refused at the start, naming the picture
        # index and the folder, rather than played as a black game.
        empty = os.path.join(work, "no-assets")
        os.makedirs(empty)
        title_script = os.path.join(work, "title.txt")
        with open(title_script, "w") as f:
            f.write(f"1.9 screenshot {shots[0]}\n2 quit\n")
        r = subprocess.run([game, "--headless", "--script", title_script, "--data-dir", os.path.join(work, "data"),
                            "--assets", empty], capture_output=True, text=True, timeout=120,
                           env=dict(os.environ, SDL_AUDIODRIVER="dummy"))
        check(r.returncode == 1 and "pictures.atlas" in r.stderr and empty in r.stderr,
              f"with an empty --assets {empty} the game was not refused ({r.returncode}):\n{r.stderr}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


# --- the menu entry, the metainfo and the icons --------------------------------------------------

def validate(a):
    work = tempfile.mkdtemp(prefix="tc-validate-")
    try:
        prefix = os.path.join(work, "usr")
        install(a.build, prefix)
        share = os.path.join(prefix, "share")
        desktop = os.path.join(share, "applications", f"{a.app_id}.desktop")
        metainfo = os.path.join(share, "metainfo", f"{a.app_id}.metainfo.xml")
        said = run(["desktop-file-validate", desktop])
        check(said.stdout + said.stderr == "", f"desktop-file-validate: {said.stdout}{said.stderr}")  # hints too
        entry = dict(line.strip().split("=", 1) for line in open(desktop) if "=" in line)
        check(entry.get("Exec") == "toothclinic" and entry.get("Terminal") == "false", f"{desktop}: {entry}")
        check("Game" in entry.get("Categories", "").split(";"), f"{desktop}: not in the Game menu")
        # The tree as a software centre reads it: the metainfo and the menu entry it launches.
        run(["appstreamcli", "validate-tree", "--strict", "--no-net", prefix])
        run(["appstreamcli", "validate", "--strict", "--no-net", metainfo])
        run(["appstreamcli", "validate", "--strict", "--no-net", a.with_screenshots])
        root = ET.parse(metainfo).getroot()
        release = root.find("releases/release")
        check(release is not None and release.get("version") == a.version and release.get("date") == a.date,
              f"{metainfo}: the release is not {a.version} of {a.date}")
        check(root.findtext("project_license") == "MIT" and root.findtext("metadata_license") == "CC0-1.0",
              f"{metainfo}: licences {root.findtext('project_license')}, {root.findtext('metadata_license')}")
        rating = {c.get("id"): c.text for c in root.findall("content_rating/content_attribute")}
        for attr in ("violence-cartoon", "money-advertising", "social-info", "money-purchasing"):
            check(rating.get(attr) == "none", f"{metainfo}: {attr} is {rating.get(attr)}")

        icons = os.path.join(share, "icons", "hicolor")
        name = entry["Icon"]
        check(name == a.app_id, f"{desktop}: the icon is {name}, not named after the app id {a.app_id}")
        for size in ICON_SIZES:
            img = read_png(os.path.join(icons, f"{size}x{size}", "apps", f"{name}.png"))
            check(img[:2] == (size, size), f"the {size} px icon is {img[:2]}")
            # Transparent corners round the tile; the tooth's white crown above its face; the
            # tile's sky blue beside the tooth's roots, at the left.
            check(pixel(img, 0, 0)[3] == 0, f"{size} px icon: the corner is not transparent")
            r, g, b, alpha = pixel(img, size * 45 // 100, size * 36 // 100)
            check(min(r, g, b) >= 240 and alpha == 255, f"{size} px icon: no white tooth in the middle")
            r, g, b, alpha = pixel(img, size // 10, size * 7 // 10)
            check(b > r + 100 and alpha == 255, f"{size} px icon: no sky-blue tile at the left")
        svg = ET.parse(os.path.join(icons, "scalable", "apps", f"{name}.svg")).getroot()
        check(svg.tag.endswith("svg") and svg.get("viewBox") == "0 0 512 512", "the scalable icon is no square SVG")
    finally:
        shutil.rmtree(work, ignore_errors=True)


# --- the Debian package -----------------------------------------------------------------------------

def make_packages(a, work):
    """cpack's packages in work/debs: {file name: path}."""
    debs = os.path.join(work, "debs")
    run(["cpack", "-G", "DEB", "-B", debs], cwd=a.build)
    return {n: os.path.join(debs, n) for n in sorted(os.listdir(debs)) if n.endswith((".deb", ".ddeb"))}


def build_id(elf):
    """The GNU build id of an ELF file, as hex (readelf -n)."""
    m = re.search(r"Build ID: ([0-9a-f]+)", run(["readelf", "-n", elf]).stdout)
    check(m is not None, f"{elf} has no build id")
    return m.group(1)


def package(a):
    work = tempfile.mkdtemp(prefix="tc-package-")
    try:
        arch = run(["dpkg", "--print-architecture"]).stdout.strip()
        debs = make_packages(a, work)
        game_deb, data_deb = f"toothclinic_{a.version}_{arch}.deb", f"toothclinic-data_{a.version}_all.deb"
        dbgsym_deb = f"toothclinic-dbgsym_{a.version}_{arch}.deb"
        check(set(debs) == {game_deb, data_deb, dbgsym_deb}, f"cpack made {sorted(debs)}")

        def control(deb):
            fields = {}
            for f in ("Package", "Version", "Architecture", "Depends", "Section", "Maintainer"):
                fields[f] = run(["dpkg-deb", "-f", debs[deb], f]).stdout.strip()
            return fields

        game, data, dbgsym = control(game_deb), control(data_deb), control(dbgsym_deb)
        check(game["Package"] == "toothclinic" and game["Version"] == a.version and game["Architecture"] == arch,
              f"control: {game}")
        check(data["Package"] == "toothclinic-data" and data["Version"] == a.version and data["Architecture"] == "all",
              f"control of the data package: {data}")
        check(game["Section"] == data["Section"] == "games", f"sections: {game['Section']}, {data['Section']}")
        check(re.fullmatch(r"[^<>]+ <[^@<> ]+@[^@<> ]+\.[^@<> ]+>", game["Maintainer"]) is not None,
              f"Maintainer is no 'Name <address>': {game['Maintainer']}")
        depends = [d.strip() for d in game["Depends"].split(",")]
        # The data of exactly this version; found by dpkg-shlibdeps in the binary (SDL, SDL_mixer,
        # GL ES, libspng, the C++ runtime), and EGL, which SDL opens at run time.
        check(f"toothclinic-data (= {a.version})" in depends, f"Depends lacks the data package: {game['Depends']}")
        names = [d.split(" ")[0] for d in depends]
        for lib in ("libc6", "libstdc++6", "libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libgles2", "libspng0", "libegl1"):
            check(lib in names, f"Depends lacks {lib}: {game['Depends']}")
        check(data["Depends"] == "", f"the data package depends on {data['Depends']}")
        check(dbgsym["Package"] == "toothclinic-dbgsym", f"control of the debugging package: {dbgsym}")

        def listing(deb):
            out = set()
            for line in run(["dpkg-deb", "-c", debs[deb]]).stdout.splitlines():
                mode, path = line.split()[0], line.split(None, 5)[5].split(" -> ")[0]
                if not mode.startswith("d"):
                    out.add(os.path.normpath(os.path.join("/", path)))
            return out

        in_game, in_data, in_dbgsym = listing(game_deb), listing(data_deb), listing(dbgsym_deb)
        dest = os.path.join(work, "dest")
        install(a.build, "/usr", destdir=dest)
        installed = {os.path.normpath(os.path.join("/", p)) for p in files_under(dest)}
        both = in_game | in_data | in_dbgsym
        check(both == installed, "the packages and `cmake --install` differ:\n  only in the packages: "
              f"{sorted(both - installed)[:10]}\n  only installed: {sorted(installed - both)[:10]}")
        exe = f"/usr/{a.bindir}/toothclinic"
        check(exe in in_game, f"no {exe} in the game's package")
        share = f"/usr/{a.assetdir}/"
        check(all(p.startswith(share) or p.startswith("/usr/share/doc/toothclinic-data/") for p in in_data),
              f"the data package holds more than the assets: {sorted(p for p in in_data if not p.startswith(share))}")
        check(not any(p.startswith(share) for p in in_game), "the game's package holds assets")
        check(all(p.startswith(("/usr/lib/debug/.build-id/", "/usr/share/doc/toothclinic-dbgsym/")) for p in in_dbgsym),
              f"the -dbgsym package holds more than debugging information: {sorted(in_dbgsym)}")
        check(dbgsym["Depends"] == f"toothclinic (= {a.version})", f"the -dbgsym package depends on {dbgsym['Depends']}")

        # The packaged game is stripped and runs from the unpacked tree; its debugging data is in
        # the -dbgsym package under its build id, where debuggers look for it.
        root = os.path.join(work, "root")
        for deb in (game_deb, data_deb, dbgsym_deb):
            run(["dpkg-deb", "-x", debs[deb], root])
        packaged = os.path.join(root, exe.lstrip("/"))
        check("not stripped" not in run(["file", packaged]).stdout, "the packaged executable is not stripped")
        bid = build_id(packaged)
        debug = os.path.join(root, "usr/lib/debug/.build-id", bid[:2], bid[2:] + ".debug")
        check(os.path.isfile(debug), f"the -dbgsym package has no {os.path.relpath(debug, root)}")
        check(build_id(debug) == bid and ".debug_info" in run(["readelf", "-S", debug]).stdout,
              f"{debug} holds no debugging information of the game")
        version = run([packaged, "--version"]).stdout.strip()
        check(version == f"toothclinic {a.version}", f"the packaged game says '{version}'")
    finally:
        shutil.rmtree(work, ignore_errors=True)


# Lintian's informational and pedantic tags that the packages may carry, each with its reason.
# An error or a warning always fails; so does any other tag.
LINTIAN_ACCEPTED = {
}


def lintian(a):
    """lintian --pedantic on every package cpack makes: no error, no warning, and no other tag
    than the ones accepted above."""
    work = tempfile.mkdtemp(prefix="tc-lintian-")
    try:
        debs = make_packages(a, work)
        r = subprocess.run(["lintian", "--pedantic", "--display-info", "--tag-display-limit", "0", "--no-cfg",
                            *debs.values()], capture_output=True, text=True)
        tags = [line for line in r.stdout.splitlines() if re.match(r"^[EWIPX]: ", line)]
        print("\n".join(tags) or "lintian: no tags")
        check(r.returncode in (0, 1) and "error" not in r.stderr.lower(), f"lintian failed ({r.returncode}):\n{r.stderr}")
        bad = [t for t in tags if t[0] in "EW" or t.split()[2] not in LINTIAN_ACCEPTED]
        check(not bad, "lintian:\n" + "\n".join(bad))
    finally:
        shutil.rmtree(work, ignore_errors=True)


# --- the manual page, --help and docs/driver.md list the same options -----------------------------

def options_of(text):
    """The long options (and -h) a text names."""
    return set(re.findall(r"(?<![\w-])(--[a-z][a-z-]*[a-z]|-h)\b", text))


def manual(a):
    work = tempfile.mkdtemp(prefix="tc-manual-")
    try:
        prefix = os.path.join(work, "usr")
        install(a.build, prefix)
        page = os.path.join(prefix, a.mandir, "man6", "toothclinic.6.gz")
        check(os.path.isfile(page), f"no manual page {os.path.relpath(page, prefix)} installed")
        env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH="80")
        shown = subprocess.run(["man", "--warnings", "-E", "UTF-8", "-l", page], capture_output=True, text=True, env=env)
        check(shown.returncode == 0 and shown.stderr == "", f"man on {page}: {shown.returncode}\n{shown.stderr}")
        check(f"Tooth Clinic {a.version}" in shown.stdout, "the manual page names another version")
        # Only the OPTIONS section: the rest may name options in passing.
        m = re.search(r"^OPTIONS\n(.*?)^\S", shown.stdout, re.S | re.M)
        check(m is not None, "the manual page has no OPTIONS section")
        in_manual = options_of(m.group(1).replace("\u2010", "-"))
        in_help = options_of(run([os.path.join(prefix, a.bindir, "toothclinic"), "--help"]).stdout.split("Script commands")[0])
        driver = open(os.path.join(a.source, "docs", "driver.md")).read()
        table = driver.split("## Starting", 1)[1].split("\n## ", 1)[0]
        in_driver = {o for line in table.splitlines() if line.startswith("| `-") for o in options_of(line.split("|")[1])}
        in_help |= {"-h"}  # --help lists itself as --help; its short form is in the manual
        check(in_manual == in_help, f"manual page against --help: only in the manual {sorted(in_manual - in_help)}, "
              f"only in --help {sorted(in_help - in_manual)}")
        check(in_driver | {"-h"} == in_manual, f"docs/driver.md against the manual page: only in driver.md "
              f"{sorted(in_driver - in_manual)}, only in the manual {sorted(in_manual - in_driver - {'-h'})}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


# --- an absolute install folder ----------------------------------------------------------------------

def absolute_datadir(a):
    """The game configured with an absolute CMAKE_INSTALL_DATADIR (a folder outside the prefix,
    as /opt/tc/share would be) and installed: the assets land in that very folder, and the game
    finds them there from its prefix, also once the prefix has moved. Built at -O0 and only the
    game: what is tested is where things go, not the code."""
    work = tempfile.mkdtemp(prefix="tc-absolute-")
    try:
        build, datadir = os.path.join(work, "build"), os.path.join(work, "opt", "tc", "share")
        cache = {}
        for line in open(os.path.join(a.build, "CMakeCache.txt")):
            m = re.match(r"^(CMAKE_CXX_COMPILER|CMAKE_C_COMPILER|TC_ASSET_DIR|TC_ICON_DIR):[A-Z]+=(.*)$", line)
            if m:
                cache[m.group(1)] = m.group(2)
        run(["cmake", "-S", a.source, "-B", build, "-DCMAKE_BUILD_TYPE=Debug", "-DCMAKE_CXX_FLAGS_DEBUG=-O0",
             "-DCMAKE_C_FLAGS_DEBUG=-O0", "-DTC_BUILD_TESTS=OFF", "-DTC_BUILD_BENCH=OFF", "-DTC_BUILD_ASSETS=OFF",
             "-DTC_SUBSYSTEMS=skeleton;Classes;desktop", f"-DCMAKE_INSTALL_DATADIR={datadir}",
             *[f"-D{k}={v}" for k, v in cache.items()]])
        run(["cmake", "--build", build, "--target", "toothclinic_desktop", "package_docs", "-j", os.environ.get("TC_JOBS", "2")])
        prefix = os.path.join(work, "prefix")
        install(build, prefix)
        check(os.path.isfile(os.path.join(datadir, "toothclinic", "pictures.atlas")),
              f"the assets are not in {datadir}/toothclinic")
        check(not os.path.exists(os.path.join(prefix, "share", "toothclinic")),
              "with an absolute data folder the assets still went into the prefix")
        moved = os.path.join(work, "moved")
        os.rename(prefix, moved)
        game = os.path.join(moved, "bin", "toothclinic")
        shots = screenshots_of(a.script)
        title_script = os.path.join(work, "title.txt")
        with open(title_script, "w") as f:
            f.write(f"1.9 screenshot {shots[0]}\n2 quit\n")
        scenes, errors = play(game, os.path.join(work, "run"), title_script, a.seed)
        check(errors == "", f"the game with an absolute data folder logged:\n{errors}")
        check(has_pictures(read_png(os.path.join(work, "run", shots[0]))),
              "the game with an absolute data folder shows no pictures")
    finally:
        shutil.rmtree(work, ignore_errors=True)


# --- nothing of the build installed: no build-system file, no build path ----------------------------

# What a build system leaves in its folders; none of it belongs to the game.
BUILD_FILE_NAMES = {"Makefile", "CMakeCache.txt", "CMakeFiles", "cmake_install.cmake", "CTestTestfile.cmake",
                    "build.ninja", "rules.ninja", ".ninja_deps", ".ninja_log", "compile_commands.json",
                    "install_manifest.txt", "CPackConfig.cmake", "CPackSourceConfig.cmake"}
BUILD_FILE_SUFFIXES = (".cmake", ".make", ".o", ".obj", ".a", ".depend", ".includecache", ".tmp")


def build_leaks(root, paths, label):
    """The problems of the files under root: build-system files by name (any part of the path)
    and files holding one of the given absolute paths (as `strings` or grep would find them)."""
    problems = []
    needles = [p.encode() for p in paths]
    for here, dirs, files in os.walk(root):
        for name in dirs + files:
            full = os.path.join(here, name)
            rel = os.path.relpath(full, root)
            if name in BUILD_FILE_NAMES or name.endswith(BUILD_FILE_SUFFIXES):
                problems.append(f"{label}: {rel} is a build-system file")
            if os.path.isfile(full) and not os.path.islink(full):
                blob = open(full, "rb").read()
                for needle in needles:
                    if needle in blob:
                        problems.append(f"{label}: {rel} holds the build path {needle.decode()}")
    return problems


def gradle_assets(source):
    """The files android/app/build.gradle packs as the APK's assets by default (without
    -PassetDir): the folder its staging task copies from, narrowed to the task's include patterns
    (Ant patterns: `*.png` is a file at the folder's top). Absolute paths, sorted."""
    app = os.path.join(source, "android", "app")
    text = open(os.path.join(app, "build.gradle")).read()
    m = re.search(r"from\(project\.findProperty\('assetDir'\)\s*\?:\s*'([^']+)'\)\s*\{(.*?)\}", text, re.S)
    if m:
        folder = os.path.normpath(os.path.join(app, m.group(1)))
        patterns = re.findall(r"'([^']+)'", "".join(re.findall(r"include\s+([^\n]+)", m.group(2)))) or ["**"]
    else:  # the folder itself as the asset source
        m = re.search(r"assets\.srcDirs\s*=\s*\[[^\]]*\?:\s*'([^']+)'", text)
        check(m is not None, "android/app/build.gradle: no default asset folder found")
        folder, patterns = os.path.normpath(os.path.join(app, m.group(1))), ["**"]
    check(os.path.isdir(folder), f"the APK's asset folder {folder} is missing")
    out = []
    for rel in sorted(files_under(folder)):
        top = "/" not in rel
        if any(p == "**" or (top and fnmatch.fnmatchcase(rel, p)) for p in patterns):
            out.append(os.path.join(folder, rel))
    check(out, f"the APK would pack nothing of {folder}")
    return out


def clean(a):
    """Every file installed, every file of every .deb (data and control) and every file the APK
    would pack: no build-system file and no path of the build folders or the sources in any."""
    work = tempfile.mkdtemp(prefix="tc-clean-")
    try:
        paths = {os.path.realpath(p) for p in (a.build, a.source, os.path.dirname(a.assets))}
        problems = []
        prefix = os.path.join(work, "prefix")
        install(a.build, prefix)
        problems += build_leaks(prefix, paths, "installed")
        debs = make_packages(a, work)
        names = sorted(debs)
        check(names, "cpack made no package")
        for name in names:
            deb = debs[name]
            data, control = os.path.join(work, name, "data"), os.path.join(work, name, "control")
            os.makedirs(data)
            run(["dpkg-deb", "-x", deb, data])
            run(["dpkg-deb", "-e", deb, control])
            problems += build_leaks(data, paths, name) + build_leaks(control, paths, name + " (control)")
        # What the APK packs: copied apart, so that the search sees those files alone.
        apk = os.path.join(work, "apk-assets")
        os.makedirs(apk)
        packed = gradle_assets(a.source)
        for f in packed:
            shutil.copy(f, apk)
        problems += build_leaks(apk, paths, "the APK's assets")
        check(not problems, "\n".join(problems[:40]) + (f"\n... {len(problems)} in all" if len(problems) > 40 else ""))
        print(f"clean: {len(names)} packages, the installed tree and {len(packed)} APK assets")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def hardening(a):
    """hardening-check demands every feature it knows; control-flow protection only where the
    distribution's flags ask for it (Debian 12's do not, later ones add -fcf-protection)."""
    env = dict(os.environ, DEB_BUILD_MAINT_OPTIONS="hardening=+all")
    flags = run(["dpkg-buildflags", "--get", "CXXFLAGS"], env=env).stdout
    args = ["hardening-check"] + ([] if "-fcf-protection" in flags else ["--nocfprotection"])
    print(run(args + [os.path.join(a.build, "toothclinic")]).stdout)


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("check", choices=["moved-prefix", "validate", "package", "clean", "lintian", "manual", "absolute-datadir",
                                      "hardening"])
    p.add_argument("--build", required=True, help="the build folder")
    p.add_argument("--version", required=True)
    p.add_argument("--date", help="the release date (validate)")
    p.add_argument("--app-id", help="the application id (validate)")
    p.add_argument("--assets", help="the build's asset folder (moved-prefix, clean)")
    p.add_argument("--source", help="the source folder (clean, manual)")
    p.add_argument("--bindir", default="bin", help="CMAKE_INSTALL_BINDIR")
    p.add_argument("--mandir", default="share/man", help="CMAKE_INSTALL_MANDIR")
    p.add_argument("--assetdir", default="share/toothclinic", help="TC_INSTALL_ASSETDIR")
    p.add_argument("--script", help="the screenshot script (moved-prefix)")
    p.add_argument("--seed", type=int, default=11)
    p.add_argument("--with-screenshots", help="the metainfo with screenshot addresses (validate)")
    a = p.parse_args()
    try:
        {"moved-prefix": moved_prefix, "validate": validate, "package": package, "clean": clean,
         "lintian": lintian, "manual": manual,
         "absolute-datadir": absolute_datadir, "hardening": hardening}[a.check](a)
    except Failure as e:
        print(f"FAILED: {e}", file=sys.stderr)
        return 1
    print(f"{a.check}: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
