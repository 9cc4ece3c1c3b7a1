#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Shares the pictures out on atlas pages by the table in assets/atlases.txt (docs/atlas.md).

    atlases.py TABLE < picture names, one per line

prints one line per page: the page's file name, how its pictures are trimmed (transparent, edges
or none) and the pictures on it, separated by tabs. A picture goes to the first table line with a
pattern that matches it; one that no line matches gets a page of its own (said on standard
error), and so does a line that matches nothing. A malformed table exits 1 naming the line.
Run by the asset pipeline at configure time (assets/CMakeLists.txt).
"""
import fnmatch
import sys


def read_table(path):
    rules = []  # (kind, name or trim, patterns, line number)
    with open(path, encoding="utf-8") as f:
        for n, line in enumerate(f, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            if words[0] == "atlas" and len(words) >= 3:
                rules.append(("atlas", words[1], words[2:], n))
            elif words[0] == "own" and len(words) >= 3 and words[1] in ("edges", "whole"):
                rules.append(("own", words[1], words[2:], n))
            else:
                sys.exit("%s:%d: expected 'atlas NAME PATTERN...' or 'own edges|whole PATTERN...'" % (path, n))
    return rules


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    rules = read_table(sys.argv[1])
    pictures = sorted({line.strip() for line in sys.stdin if line.strip()})
    atlases = {}  # name -> pictures, in table order
    pages = []    # (page file, trim, pictures)
    used = set()
    for pic in pictures:
        for i, (kind, arg, patterns, _) in enumerate(rules):
            if any(fnmatch.fnmatchcase(pic, p) for p in patterns):
                used.add(i)
                if kind == "atlas":
                    atlases.setdefault(arg, []).append(pic)
                else:
                    pages.append((pic, "edges" if arg == "edges" else "none", [pic]))
                break
        else:
            sys.stderr.write("picture %s is in no atlas of %s: packed alone\n" % (pic, sys.argv[1]))
            pages.append((pic, "transparent", [pic]))
    for i, (kind, arg, _, n) in enumerate(rules):
        if i not in used:
            sys.stderr.write("%s:%d: no picture matches this line\n" % (sys.argv[1], n))
    for name, pics in atlases.items():
        pages.append(("atlas_%s.png" % name, "transparent", pics))
    for page, trim, pics in sorted(pages):
        print("\t".join([page, trim] + pics))


if __name__ == "__main__":
    main()
