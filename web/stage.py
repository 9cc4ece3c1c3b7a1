#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
"""Lays out the web build: the site folder that any static web host can serve as it is.

    stage.py --module DIR --assets DIR --icons DIR --web-icons DIR --shell DIR --out DIR
             [--sounds GEN] [--more-apps URL]

Copies the module (toothclinic.js, toothclinic.wasm), the page (index.html, its style and
scripts), the assets the game loads (the asset pipeline's output, flat) and the icons, then
writes files.json (every file with its size and SHA-256, and the build's version: a hash of
all of them), the manifest with the icons, and the service worker with the version and the
file list (files.json's own hash included), so that a browser keeps a version only when every
file of it is the one the list names. Files that compress (the module, the page, the lists)
get pre-compressed .gz and .br copies beside them for servers that send those as they are.

Refuses a site without its icons, or without a sound that the sound pipeline makes (GEN is its
generator, asked for the list with --list: the same list the native build uses). Every file is
written beside its place and renamed over it, so a staging that stops half way leaves no torn
file. A file of an earlier staging that is no longer part of the build is removed.
"""

import argparse
import base64
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

ASSET_KINDS = ('.png', '.json', '.atlas', '.plist', '.mp3')
PAGE_FILES = ('index.html', 'app.css', 'host.js', 'audio.js', 'loader.js')
# The web icons (assets/icons: `web_icons`): purpose 'any' at the two sizes installers ask for,
# and one full-bleed picture whose drawing keeps inside the maskable safe circle.
WEB_ICONS = (('icon-192.png', '192x192', 'any'), ('icon-512.png', '512x512', 'any'),
             ('icon-maskable-512.png', '512x512', 'maskable'))
# PNG and MP3 are compressed already; these gain from gzip and brotli.
COMPRESSIBLE = ('.wasm', '.js', '.html', '.css', '.json', '.webmanifest', '.atlas', '.plist')


def write_atomic(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + '.staging'
    with open(tmp, 'wb') as f:
        f.write(data)
    os.replace(tmp, path)


def copy(src, dst):
    if not os.path.exists(dst) or os.path.getmtime(dst) < os.path.getmtime(src) or \
            os.path.getsize(dst) != os.path.getsize(src):
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        tmp = dst + '.staging'
        shutil.copyfile(src, tmp)
        os.replace(tmp, dst)


def expected_sounds(generator):
    r = subprocess.run([sys.executable, generator, '--list'], capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit('stage.py: %s --list failed: %s' % (generator, r.stderr.strip()))
    return [n for n in r.stdout.split('\n') if n.strip()]


def compressed_copies(out, rel):
    """Writes rel.gz and rel.br beside rel when they are smaller; returns the names written."""
    path = os.path.join(out, rel)
    fresh = [rel + ext for ext in ('.gz', '.br')
             if os.path.exists(path + ext) and os.path.getmtime(path + ext) >= os.path.getmtime(path)]
    if len(fresh) == 2:
        return fresh  # made by an earlier staging from these bytes
    with open(path, 'rb') as f:
        data = f.read()
    made = []
    # mtime 0: the same input gives the same bytes on every staging.
    gz = gzip.compress(data, compresslevel=9, mtime=0)
    if len(gz) < len(data):
        write_atomic(path + '.gz', gz)
        made.append(rel + '.gz')
    brotli = shutil.which('brotli')
    if brotli:
        br = subprocess.run([brotli, '-c', '-q', '11', path], capture_output=True, check=True).stdout
        if len(br) < len(data):
            write_atomic(path + '.br', br)
            made.append(rel + '.br')
    return made


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument('--module', required=True)
    ap.add_argument('--assets', required=True)
    ap.add_argument('--icons', required=True)
    ap.add_argument('--web-icons', required=True)
    ap.add_argument('--shell', required=True)
    ap.add_argument('--out', required=True)
    ap.add_argument('--sounds', default='', help="the sound pipeline's generator (its --list)")
    ap.add_argument('--more-apps', default='')
    a = ap.parse_args()
    out = a.out
    os.makedirs(out, exist_ok=True)
    staged = []  # paths relative to out, in the order the page wants them

    if a.sounds:
        missing = [n for n in expected_sounds(a.sounds) if not os.path.isfile(os.path.join(a.assets, n))]
        if missing:
            sys.exit('stage.py: %d sounds are missing from %s (%s%s): the build\'s `sounds` target makes them'
                     % (len(missing), a.assets, ', '.join(missing[:5]), ', ...' if len(missing) > 5 else ''))

    for name in ('toothclinic.wasm', 'toothclinic.js'):
        copy(os.path.join(a.module, name), os.path.join(out, name))
        staged.append(name)

    shell = a.shell
    # index.html last: it names the others with their hashes.
    for name in sorted(PAGE_FILES, key=lambda n: n == 'index.html'):
        src = os.path.join(shell, name)
        dst = os.path.join(out, name)
        if name == 'index.html':
            with open(src, encoding='utf-8') as f:
                text = f.read()
            # The browser runs the page's scripts and style only as this build made them: a page
            # of one version never runs with another's scripts (a deployment copied half way).
            for other in PAGE_FILES:
                if other == 'index.html':
                    continue
                with open(os.path.join(out, other), 'rb') as f:
                    sri = 'sha256-' + base64.b64encode(hashlib.sha256(f.read()).digest()).decode()
                for tag in ('<script src="%s">' % other, '<link rel="stylesheet" href="%s">' % other):
                    if tag in text:
                        text = text.replace(tag, tag[:-1] + ' integrity="%s">' % sri)
            url = a.more_apps.strip()
            if url and not (url.startswith('https://') or url.startswith('http://')):
                sys.exit('stage.py: --more-apps must be an http(s) address: ' + url)
            text = text.replace('<meta name="tc-more-apps" content="">',
                                '<meta name="tc-more-apps" content="%s">' % url.replace('"', '%22'))
            write_atomic(dst, text.encode('utf-8'))
        else:
            copy(src, dst)
        staged.append(name)

    icons = []
    # The page's own small icon (the tab) and the home-screen icon of browsers that read no manifest.
    for size in (128, 256):
        src = os.path.join(a.icons, 'hicolor', '%dx%d' % (size, size), 'apps', 'toothclinic.png')
        if not os.path.isfile(src):
            sys.exit('stage.py: the icon %s is missing (the build\'s `icons` target makes it)' % src)
        rel = 'icons/icon-%d.png' % size
        copy(src, os.path.join(out, rel))
        staged.append(rel)
    for name, sizes, purpose in WEB_ICONS:
        src = os.path.join(a.web_icons, name)
        if not os.path.isfile(src):
            sys.exit('stage.py: the icon %s is missing (the build\'s `web_icons` target makes it)' % src)
        rel = 'icons/' + name
        copy(src, os.path.join(out, rel))
        staged.append(rel)
        icons.append({'src': rel, 'sizes': sizes, 'type': 'image/png', 'purpose': purpose})

    # The splash picture first: the loading screen shows it while the rest arrives.
    names = sorted(n for n in os.listdir(a.assets)
                   if n.endswith(ASSET_KINDS) and os.path.isfile(os.path.join(a.assets, n)))
    names.sort(key=lambda n: n != 'SplashIPAD.png')
    for n in names:
        copy(os.path.join(a.assets, n), os.path.join(out, 'assets', n))
        staged.append('assets/' + n)

    with open(os.path.join(shell, 'manifest.webmanifest'), encoding='utf-8') as f:
        manifest = f.read().replace('@TC_ICONS@', json.dumps(icons, indent=2).replace('\n', '\n  '))
    write_atomic(os.path.join(out, 'manifest.webmanifest'), manifest.encode('utf-8'))
    staged.append('manifest.webmanifest')

    def sha256_of(rel):
        with open(os.path.join(out, rel), 'rb') as f:
            data = f.read()
        return len(data), hashlib.sha256(data).hexdigest()

    digest = hashlib.sha256()
    entries = []
    for rel in staged:
        size, sha = sha256_of(rel)
        digest.update(rel.encode() + b'\0' + bytes.fromhex(sha))
        entries.append({'path': rel, 'bytes': size, 'sha256': sha})
    version = digest.hexdigest()[:16]
    listing = json.dumps({'version': version, 'files': entries}, indent=0) + '\n'
    write_atomic(os.path.join(out, 'files.json'), listing.encode('utf-8'))

    # The service worker checks each file it keeps against these; files.json and the page's
    # address ('./', index.html's bytes) too.
    index = next(e for e in entries if e['path'] == 'index.html')
    size, sha = sha256_of('files.json')
    cached = [{'path': './', 'bytes': index['bytes'], 'sha256': index['sha256']}] + entries + \
        [{'path': 'files.json', 'bytes': size, 'sha256': sha}]
    with open(os.path.join(shell, 'sw.js'), encoding='utf-8') as f:
        sw = f.read().replace('@TC_VERSION@', version).replace('@TC_FILES@', json.dumps(cached, indent=0))
    write_atomic(os.path.join(out, 'sw.js'), sw.encode('utf-8'))

    keep = set(staged) | {'files.json', 'sw.js'}
    for rel in sorted(keep):
        if rel.endswith(COMPRESSIBLE):
            keep.update(compressed_copies(out, rel))
    for root, dirs, files in os.walk(out):
        for n in files:
            rel = os.path.relpath(os.path.join(root, n), out).replace(os.sep, '/')
            if rel not in keep:
                os.remove(os.path.join(root, n))
    print('web: staged %d files in %s (version %s)' % (len(keep), out, version))


if __name__ == '__main__':
    main()
