#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Lays out the web build: the site folder that any static web host can serve as it is.

    stage.py --module DIR --assets DIR --icons DIR --shell DIR --out DIR [--more-apps URL]

Copies the module (toothclinic.js, toothclinic.wasm), the page (index.html, its style and
scripts), the assets the game loads (the asset pipeline's output, flat) and the icons, then
writes files.json (every file with its size, and the build's version: a hash of all of them),
the manifest with the icons, and the service worker with the version and the file list. A
file of an earlier staging that is no longer part of the build is removed.
"""

import argparse
import hashlib
import json
import os
import shutil
import sys

ASSET_KINDS = ('.png', '.json', '.atlas', '.plist', '.mp3')
PAGE_FILES = ('index.html', 'app.css', 'host.js', 'audio.js', 'loader.js')
ICON_SIZES = (128, 256, 512)


def copy(src, dst):
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    if not os.path.exists(dst) or os.path.getmtime(dst) < os.path.getmtime(src) or \
            os.path.getsize(dst) != os.path.getsize(src):
        shutil.copyfile(src, dst)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--module', required=True)
    ap.add_argument('--assets', required=True)
    ap.add_argument('--icons', required=True)
    ap.add_argument('--shell', required=True)
    ap.add_argument('--out', required=True)
    ap.add_argument('--more-apps', default='')
    a = ap.parse_args()
    out = a.out
    os.makedirs(out, exist_ok=True)
    staged = []  # paths relative to out, in the order the page wants them

    for name in ('toothclinic.wasm', 'toothclinic.js'):
        copy(os.path.join(a.module, name), os.path.join(out, name))
        staged.append(name)

    shell = a.shell
    for name in PAGE_FILES:
        src = os.path.join(shell, name)
        dst = os.path.join(out, name)
        if name == 'index.html':
            with open(src, encoding='utf-8') as f:
                text = f.read()
            url = a.more_apps.strip()
            if url and not (url.startswith('https://') or url.startswith('http://')):
                sys.exit('stage.py: --more-apps must be an http(s) address: ' + url)
            text = text.replace('<meta name="tc-more-apps" content="">',
                                '<meta name="tc-more-apps" content="%s">' % url.replace('"', '%22'))
            with open(dst, 'w', encoding='utf-8') as f:
                f.write(text)
        else:
            copy(src, dst)
        staged.append(name)

    icons = []
    for size in ICON_SIZES:
        src = os.path.join(a.icons, 'hicolor', '%dx%d' % (size, size), 'apps', 'toothclinic.png')
        if not os.path.isfile(src):
            sys.exit('stage.py: the icon %s is missing (the build\'s `icons` target makes it)' % src)
        rel = 'icons/icon-%d.png' % size
        copy(src, os.path.join(out, rel))
        staged.append(rel)
        icons.append({'src': rel, 'sizes': '%dx%d' % (size, size), 'type': 'image/png', 'purpose': 'any'})

    # The splash picture first: the loading screen shows it while the rest arrives.
    names = sorted(n for n in os.listdir(a.assets)
                   if n.endswith(ASSET_KINDS) and os.path.isfile(os.path.join(a.assets, n)))
    names.sort(key=lambda n: n != 'SplashIPAD.png')
    for n in names:
        copy(os.path.join(a.assets, n), os.path.join(out, 'assets', n))
        staged.append('assets/' + n)

    with open(os.path.join(shell, 'manifest.webmanifest'), encoding='utf-8') as f:
        manifest = f.read().replace('@TC_ICONS@', json.dumps(icons, indent=2).replace('\n', '\n  '))
    with open(os.path.join(out, 'manifest.webmanifest'), 'w', encoding='utf-8') as f:
        f.write(manifest)
    staged.append('manifest.webmanifest')

    digest = hashlib.sha256()
    entries = []
    for rel in staged:
        path = os.path.join(out, rel)
        with open(path, 'rb') as f:
            data = f.read()
        digest.update(rel.encode() + b'\0' + hashlib.sha256(data).digest())
        entries.append({'path': rel, 'bytes': len(data)})
    version = digest.hexdigest()[:16]
    with open(os.path.join(out, 'files.json'), 'w', encoding='utf-8') as f:
        json.dump({'version': version, 'files': entries}, f, indent=0)
        f.write('\n')

    cached = ['./'] + [e['path'] for e in entries] + ['files.json']
    with open(os.path.join(shell, 'sw.js'), encoding='utf-8') as f:
        sw = f.read().replace('@TC_VERSION@', version).replace('@TC_FILES@', json.dumps(cached))
    with open(os.path.join(out, 'sw.js'), 'w', encoding='utf-8') as f:
        f.write(sw)

    keep = set(staged) | {'files.json', 'sw.js'}
    for root, dirs, files in os.walk(out):
        for n in files:
            rel = os.path.relpath(os.path.join(root, n), out).replace(os.sep, '/')
            if rel not in keep:
                os.remove(os.path.join(root, n))
    print('web: staged %d files in %s (version %s)' % (len(keep), out, version))


if __name__ == '__main__':
    main()
