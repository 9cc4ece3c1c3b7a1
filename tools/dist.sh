#!/usr/bin/env bash
# Builds the game the way a distribution does: a fresh folder (build-dist/, or $1), the build
# type None, so that the compiler and linker flags are exactly those of `dpkg-buildflags` with
# every hardening feature (-O2 -g, stack protector, _FORTIFY_SOURCE, format security, PIE, full
# RELRO, BIND_NOW), and Debian's /usr/games layout (the game in games/, its assets in
# share/games/toothclinic). No tests or benchmarks; warnings stay warnings unless -DTC_WERROR=ON
# is passed. Arguments after the folder go to cmake's configure step (and win over these).
# Then, in the folder: `cmake --install . --prefix DIR`, or `cpack -G DEB` for the Debian
# packages (see the README). Two such builds in different folders give the same packages, byte
# for byte.
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-dist}"
jobs="${TC_JOBS:-$(nproc)}"
# Fresh means emptied: only a folder that is empty or an earlier CMake build folder.
if [ -e "$build" ] && [ -n "$(ls -A "$build")" ] && [ ! -f "$build/CMakeCache.txt" ]; then
  echo "dist.sh: $build is neither empty nor a build folder; not emptying it" >&2
  exit 2
fi
rm -rf "$build"
mkdir -p "$build"
build="$(cd "$build" && pwd -P)"
# dpkg-buildflags maps the folder it runs in (the sources) out of the paths compiled into the
# game; the build folder is mapped too, so that the folder's name changes no byte of the game
# or its debugging information (the last map that matches wins).
cd "$root"
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
# CMake takes CFLAGS, CXXFLAGS and LDFLAGS from the environment; CPPFLAGS it does not read.
export CFLAGS="$CFLAGS $CPPFLAGS -ffile-prefix-map=$build=." CXXFLAGS="$CXXFLAGS $CPPFLAGS -ffile-prefix-map=$build=." LDFLAGS
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_BINDIR=games \
  -DTC_INSTALL_ASSETDIR=share/games/toothclinic -DTC_BUILD_TESTS=OFF -DTC_BUILD_BENCH=OFF \
  "${@:2}" > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs"
