#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Gives every file of the source tree its licence information, in REUSE's form.

A file that can carry a comment gets two lines in its own comment syntax, placed after the
comment that opens it (so a file still opens with what it is for) and before anything else:

    SPDX-FileCopyrightText (the year and the holder, "The Tooth Clinic developers")
    SPDX-License-Identifier (MIT)

Files that cannot carry a comment (JSON, pictures, sounds, fuzz inputs that must stay as they
are) are covered by .reuse/dep5 instead and left alone here. A file that already names its
licence is left as it is, so running this again changes nothing.

    python3 tools/spdx-headers.py          adds the lines where they are missing
    python3 tools/spdx-headers.py --check  changes nothing; lists the files without licence
                                           information (a header or a .reuse/dep5 entry) and
                                           ends with status 1 if there is one

The files are the repository's: tracked ones and new ones that .gitignore does not ignore.
"""

import argparse
import fnmatch
import os
import re
import subprocess
import sys

HOLDER = "The Tooth Clinic developers"
# The tags, spelt in two pieces so that REUSE does not read them as this file's own.
COPYRIGHT_TAG, LICENCE_TAG = "SPDX-" + "FileCopyrightText:", "SPDX-" + "License-Identifier:"
YEAR = "2026"
LICENCE = "MIT"
# Files under another licence than the project's.
OTHER_LICENCE = {
    # The metainfo is metadata, given away as software centres expect (its metadata_license).
    "packaging/metainfo.xml.in": "CC0-1.0",
}
# Files that hold licence texts themselves; REUSE needs no header in them.
EXEMPT = re.compile(r"^(LICENSE|LICENSES/.*|\.reuse/dep5)$")

# Comment syntax per file name: (line prefix, line suffix).
HASH, SLASHES, CSS, XML, ROFF = ("# ", ""), ("// ", ""), ("/* ", " */"), ("<!-- ", " -->"), ('.\\" ', "")
BY_NAME = {"CMakeLists.txt": HASH, ".gitignore": HASH, ".clang-format": HASH, "run": HASH}
BY_SUFFIX = {
    ".cpp": SLASHES, ".h": SLASHES, ".c": SLASHES, ".java": SLASHES, ".js": SLASHES, ".mjs": SLASHES,
    ".gradle": SLASHES,
    ".py": HASH, ".sh": HASH, ".cmake": HASH, ".txt": HASH, ".properties": HASH, ".desktop": HASH,
    ".dict": HASH, ".toml": HASH, ".yml": HASH, ".yaml": HASH, ".cfg": HASH,
    ".css": CSS,
    ".cmake.in": HASH,
    ".svg": XML, ".html": XML, ".md": XML, ".xml": XML, ".xml.in": XML,
    ".6": ROFF,
}


def style_of(path):
    name = os.path.basename(path)
    if name in BY_NAME:
        return BY_NAME[name]
    for suffix in sorted(BY_SUFFIX, key=len, reverse=True):
        if name.endswith(suffix):
            return BY_SUFFIX[suffix]
    return None


def dep5_patterns(root):
    """The Files: patterns of .reuse/dep5 (DEP-5: shell patterns where * also crosses '/')."""
    patterns = []
    try:
        text = open(os.path.join(root, ".reuse", "dep5"), encoding="utf-8").read()
    except FileNotFoundError:
        return patterns
    field = None
    for line in text.splitlines():
        if line.startswith("Files:"):
            field = "Files"
            patterns += line[len("Files:"):].split()
        elif line.startswith((" ", "\t")) and field == "Files":
            patterns += line.split()
        else:
            field = None
    return patterns


def covered_by_dep5(path, patterns):
    return any(fnmatch.fnmatchcase(path, p) for p in patterns)


def repository_files(root):
    out = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others", "--exclude-standard"],
                         check=True, capture_output=True).stdout
    return sorted({p for p in out.decode().split("\0") if p and os.path.isfile(os.path.join(root, p))})


def header_lines(path, style):
    prefix, suffix = style
    licence = OTHER_LICENCE.get(path, LICENCE)
    return [f"{prefix}{COPYRIGHT_TAG} {YEAR} {HOLDER}{suffix}\n", f"{prefix}{LICENCE_TAG} {licence}{suffix}\n"]


def insertion_point(lines, style):
    """Where the header goes: after a first line that must stay first (#!, <?xml, <!DOCTYPE),
    then after the comment the file opens with (line comments only: a block comment may hold
    more than the file's description)."""
    i = 0
    if lines and (lines[0].startswith("#!") or lines[0].startswith("<?xml") or lines[0].lower().startswith("<!doctype")):
        i = 1
    prefix = style[0].strip()
    if style[1] == "" and prefix:
        j = i
        while j < len(lines) and lines[j].lstrip().startswith(prefix) and not lines[j].startswith("#!"):
            j += 1
        # A '#' block in front of a Python docstring or a script is the file's own opening comment.
        i = j
    return i


def add_header(root, path, style):
    full = os.path.join(root, path)
    with open(full, encoding="utf-8", newline="") as f:
        lines = f.readlines()
    if lines and not lines[-1].endswith("\n"):
        lines[-1] += "\n"
    at = insertion_point(lines, style)
    lines[at:at] = header_lines(path, style)
    # Written atomically beside the file, keeping its mode; never through a link.
    tmp = f"{full}.spdx-{os.getpid()}"
    fd = os.open(tmp, os.O_WRONLY | os.O_CREAT | os.O_EXCL | os.O_NOFOLLOW, os.stat(full).st_mode & 0o7777)
    with os.fdopen(fd, "w", encoding="utf-8", newline="") as f:
        f.writelines(lines)
    os.replace(tmp, full)


def has_licence(root, path):
    with open(os.path.join(root, path), "rb") as f:
        head = f.read(4096)  # where REUSE looks
    return LICENCE_TAG.encode() in head


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    p.add_argument("--check", action="store_true", help="only list the files without licence information")
    p.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    a = p.parse_args()
    patterns = dep5_patterns(a.root)
    missing, added = [], []
    for path in repository_files(a.root):
        if EXEMPT.match(path) or covered_by_dep5(path, patterns) or os.path.islink(os.path.join(a.root, path)):
            continue
        if has_licence(a.root, path):
            continue
        style = style_of(path)
        if a.check or style is None:
            missing.append(path + ("" if style else " (no known comment syntax: add it to .reuse/dep5)"))
            continue
        add_header(a.root, path, style)
        added.append(path)
    for path in added:
        print(f"added a licence header to {path}")
    for path in missing:
        print(f"no licence information: {path}", file=sys.stderr)
    if missing and a.check:
        print("run: python3 tools/spdx-headers.py", file=sys.stderr)
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
