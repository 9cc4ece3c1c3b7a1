#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""tools/spdx-headers.py on a small repository of its own: each kind of file gets the two lines in
its comment syntax at the documented place, a second run changes nothing, files covered by
.reuse/dep5 or already licensed stay as they are, and --check names what has no licence."""
import os
import subprocess
import sys
import tempfile

TAG_C, TAG_L = "SPDX-" + "FileCopyrightText: 2026 The Tooth Clinic developers", "SPDX-" + "License-Identifier"

# name: (content before, content after)
CASES = {
    "a.cpp": ("// What a.cpp is for.\n// Its rules.\n#include <x>\n",
              f"// What a.cpp is for.\n// Its rules.\n// {TAG_C}\n// {TAG_L}: MIT\n#include <x>\n"),
    "b.h": ("#pragma once\n", f"// {TAG_C}\n// {TAG_L}: MIT\n#pragma once\n"),
    "tool.py": ('#!/usr/bin/env python3\n"""Doc."""\n',
                f'#!/usr/bin/env python3\n# {TAG_C}\n# {TAG_L}: MIT\n"""Doc."""\n'),
    "run.sh": ("#!/bin/sh\n# What it does.\necho hi",
               f"#!/bin/sh\n# What it does.\n# {TAG_C}\n# {TAG_L}: MIT\necho hi\n"),
    "page.html": ("<!DOCTYPE html>\n<html></html>\n",
                  f"<!DOCTYPE html>\n<!-- {TAG_C} -->\n<!-- {TAG_L}: MIT -->\n<html></html>\n"),
    "pic.svg": ('<svg xmlns="http://www.w3.org/2000/svg"/>\n',
                f'<!-- {TAG_C} -->\n<!-- {TAG_L}: MIT -->\n<svg xmlns="http://www.w3.org/2000/svg"/>\n'),
    "style.css": ("body {}\n", f"/* {TAG_C} */\n/* {TAG_L}: MIT */\nbody {{}}\n"),
    "packaging/metainfo.xml.in": ('<?xml version="1.0"?>\n<c/>\n',
                                  f'<?xml version="1.0"?>\n<!-- {TAG_C} -->\n<!-- {TAG_L}: CC0-1.0 -->\n<c/>\n'),
    "sub/CMakeLists.txt": ("project(x)\n", f"# {TAG_C}\n# {TAG_L}: MIT\nproject(x)\n"),
    "game.6": (".TH X 6\n", f'.\\" {TAG_C}\n.\\" {TAG_L}: MIT\n.TH X 6\n'),
    # Left alone: covered by .reuse/dep5, already licensed, the licence texts.
    "data.json": ('{"a": 1}\n', '{"a": 1}\n'),
    "done.cpp": (f"// {TAG_L}: MIT\nint x;\n", f"// {TAG_L}: MIT\nint x;\n"),
    "LICENSES/MIT.txt": ("MIT License\n", "MIT License\n"),
}
DEP5 = "Format: x\n\nFiles: *.json\n other.bin\nCopyright: 2026 x\nLicense: MIT\n"


def run(script, root, *args):
    return subprocess.run([sys.executable, script, "--root", root, *args], capture_output=True, text=True)


def main():
    script = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as root:
        subprocess.run(["git", "init", "-q", root], check=True)
        for name, (before, _) in {**CASES, ".reuse/dep5": (DEP5, DEP5), "other.bin": ("\0", "\0"),
                                  "unknown.xyz": ("x\n", "x\n")}.items():
            os.makedirs(os.path.dirname(os.path.join(root, name)) or root, exist_ok=True)
            with open(os.path.join(root, name), "w") as f:
                f.write(before)
        os.chmod(os.path.join(root, "run.sh"), 0o755)
        # Ignored files are not the repository's.
        os.makedirs(os.path.join(root, "build"))
        with open(os.path.join(root, ".gitignore"), "w") as f:
            f.write("/build/\n")
        with open(os.path.join(root, "build", "gen.cpp"), "w") as f:
            f.write("int y;\n")

        check = run(script, root, "--check")
        if check.returncode != 1 or "no licence information: a.cpp" not in check.stderr:
            failures.append(f"--check before: status {check.returncode}, said:\n{check.stderr}")
        if open(os.path.join(root, "a.cpp")).read() != CASES["a.cpp"][0]:
            failures.append("--check changed a file")

        first = run(script, root)
        # The one file of no known syntax is reported, not touched; everything else is done.
        if first.returncode != 1 or "unknown.xyz" not in first.stderr or first.stderr.count("no licence") != 1:
            failures.append(f"first run: status {first.returncode}, said:\n{first.stderr}")
        for name, (_, after) in CASES.items():
            got = open(os.path.join(root, name)).read()
            if got != after:
                failures.append(f"{name}:\n--- expected\n{after}--- got\n{got}")
        if not os.access(os.path.join(root, "run.sh"), os.X_OK):
            failures.append("run.sh lost its mode")
        if open(os.path.join(root, "build", "gen.cpp")).read() != "int y;\n":
            failures.append("an ignored file was changed")
        if open(os.path.join(root, ".gitignore")).read().count("SPDX") != 2:
            failures.append(".gitignore got no header")

        snapshot = {n: open(os.path.join(root, n)).read() for n in CASES}
        second = run(script, root)
        if second.stdout or any(open(os.path.join(root, n)).read() != s for n, s in snapshot.items()):
            failures.append(f"the second run changed files:\n{second.stdout}")
        os.remove(os.path.join(root, "unknown.xyz"))
        final = run(script, root, "--check")
        if final.returncode != 0:
            failures.append(f"--check after: status {final.returncode}:\n{final.stderr}")
    for f in failures:
        print("FAILED:", f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
