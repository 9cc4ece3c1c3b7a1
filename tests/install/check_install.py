#!/usr/bin/env python3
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
import json
import os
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
        game = os.path.join(moved, "bin", "toothclinic")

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
        rating = {c.get("id"): c.text for c in root.findall("content_rating/content_attribute")}
        for attr in ("violence-cartoon", "money-advertising", "social-info", "money-purchasing"):
            check(rating.get(attr) == "none", f"{metainfo}: {attr} is {rating.get(attr)}")

        icons = os.path.join(share, "icons", "hicolor")
        name = entry["Icon"]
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

def package(a):
    work = tempfile.mkdtemp(prefix="tc-package-")
    try:
        run(["cpack", "-G", "DEB", "-B", work], cwd=a.build)
        arch = run(["dpkg", "--print-architecture"]).stdout.strip()
        deb = os.path.join(work, f"toothclinic_{a.version}_{arch}.deb")
        check(os.path.exists(deb), f"no {os.path.basename(deb)} among {os.listdir(work)}")

        fields = {}
        for f in ("Package", "Version", "Architecture", "Depends", "Section"):
            fields[f] = run(["dpkg-deb", "-f", deb, f]).stdout.strip()
        check(fields["Package"] == "toothclinic" and fields["Version"] == a.version and fields["Architecture"] == arch,
              f"control: {fields}")
        depends = [d.strip().split(" ")[0] for d in fields["Depends"].split(",")]
        # Found by dpkg-shlibdeps in the binary (SDL, SDL_mixer, GL ES, libspng, the C++ runtime),
        # and EGL, which SDL opens at run time.
        for lib in ("libc6", "libstdc++6", "libsdl2-2.0-0", "libsdl2-mixer-2.0-0", "libgles2", "libspng0", "libegl1"):
            check(lib in depends, f"Depends lacks {lib}: {fields['Depends']}")

        listed = set()
        for line in run(["dpkg-deb", "-c", deb]).stdout.splitlines():
            mode, path = line.split()[0], line.split(None, 5)[5].split(" -> ")[0]
            if not mode.startswith("d"):
                listed.add(os.path.normpath(os.path.join("/", path)))
        dest = os.path.join(work, "dest")
        install(a.build, "/usr", destdir=dest)
        installed = {os.path.normpath(os.path.join("/", p)) for p in files_under(dest)}
        check(listed == installed, "the package and `cmake --install` differ:\n  only in the package: "
              f"{sorted(listed - installed)[:10]}\n  only installed: {sorted(installed - listed)[:10]}")
        check("/usr/bin/toothclinic" in listed, "no /usr/bin/toothclinic in the package")

        # The packaged game is stripped (its debugging data is not shipped) and runs from the
        # unpacked tree.
        root = os.path.join(work, "root")
        run(["dpkg-deb", "-x", deb, root])
        check("not stripped" not in run(["file", os.path.join(root, "usr/bin/toothclinic")]).stdout,
              "the packaged executable is not stripped")
        version = run([os.path.join(root, "usr/bin/toothclinic"), "--version"]).stdout.strip()
        check(version == f"toothclinic {a.version}", f"the packaged game says '{version}'")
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
    p.add_argument("check", choices=["moved-prefix", "validate", "package", "hardening"])
    p.add_argument("--build", required=True, help="the build folder")
    p.add_argument("--version", required=True)
    p.add_argument("--date", help="the release date (validate)")
    p.add_argument("--app-id", help="the application id (validate)")
    p.add_argument("--assets", help="the build's asset folder (moved-prefix)")
    p.add_argument("--script", help="the screenshot script (moved-prefix)")
    p.add_argument("--seed", type=int, default=11)
    p.add_argument("--with-screenshots", help="the metainfo with screenshot addresses (validate)")
    a = p.parse_args()
    try:
        {"moved-prefix": moved_prefix, "validate": validate, "package": package, "hardening": hardening}[a.check](a)
    except Failure as e:
        print(f"FAILED: {e}", file=sys.stderr)
        return 1
    print(f"{a.check}: ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
