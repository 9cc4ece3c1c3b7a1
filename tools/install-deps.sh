#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the asset pipeline need.
#   bash tools/install-deps.sh          everything the tests need (tools/test.sh, CI)
#   bash tools/install-deps.sh --play   only what building and running the desktop game needs:
#                                       the compiler, CMake, the libraries, the asset tools and
#                                       a GL driver (a build without tests and benchmarks, as
#                                       the README's Install section makes)
# Safe to run again: only what is missing is installed. Needs root (or sudo) for apt-get.
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
set -euo pipefail

profile=all
case "${1:-}" in
  "") ;;
  --play) profile=play ;;
  *) echo "usage: install-deps.sh [--play]" >&2; exit 2 ;;
esac

# The desktop game: its build (CMakeLists.txt's packages), the asset pipeline (pictures:
# rsvg-convert and Python; sounds: sox, flite, lame and numpy) and the GL ES driver it runs on.
play_packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libdbus-1-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libspng-dev libpugixml-dev nlohmann-json3-dev
  librsvg2-bin sox libsox-fmt-mp3 flite lame python3 python3-numpy
)
# The tests and the other builds: formatting, clang (sanitizers, fuzzing; 16 with libc++ for
# the phone's compile check), the test and benchmark libraries, the phone code's JVM, the
# window tests' X server, the package checks, the browser build.
test_packages=(
  git clang-format
  clang-14 libclang-rt-14-dev zlib1g-dev
  clang-16 libc++-16-dev libc++abi-16-dev
  libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libmpg123-dev
  # the voices heard by an offline recogniser (a test of the sounds)
  pocketsphinx pocketsphinx-en-us
  default-jdk-headless
  xvfb xfonts-base xfonts-75dpi
  # a session bus of the share test's own
  dbus-daemon
  desktop-file-utils appstream devscripts dpkg-dev file lintian reuse man-db binutils
  # an exFAT disk image for the album test (a file system without hard links)
  exfatprogs exfat-fuse
  emscripten chromium nodejs brotli
)
packages=("${play_packages[@]}")
if [ "$profile" = all ]; then packages+=("${test_packages[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# npm comes with some builds of node; Debian packages it apart.
if [ "$profile" = all ] && ! command -v npm > /dev/null 2>&1; then missing+=(npm); fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The browser tests' driver (playwright-core, which drives Debian's chromium) from the npm
# registry, at the version locked in tests/web/package-lock.json.
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "$profile" = all ] && [ ! -f "$root/tests/web/node_modules/playwright-core/package.json" ]; then
  (cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
fi
