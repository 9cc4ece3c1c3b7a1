#!/usr/bin/env bash
# Puts the sources of the phone build's three libraries (libspng, pugixml, nlohmann-json) into
# android/third_party/, from Debian's source packages: apt checks them against the signed
# archive, so nothing unchecked is built into the app. Needs deb-src entries in apt's sources.
# Run once on a Debian machine before `./gradlew assembleDebug` (cmake/PhoneDeps.cmake reads them).
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dest="$root/android/third_party"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$dest"
cd "$work"
for pair in libspng:libspng pugixml:pugixml nlohmann-json3:nlohmann-json; do
  pkg="${pair%%:*}" name="${pair##*:}"
  apt-get source --download-only -qq "$pkg"
  # apt checked the files against the signed archive; the .dsc keyring need not be here.
  dpkg-source --no-check -x --skip-patches "$(ls "$pkg"_*.dsc | head -1)" "$name" > /dev/null
  rm -rf "${dest:?}/$name"
  mv "$name" "$dest/$name"
  echo "$name: $(ls "$pkg"_*.dsc)"
done
