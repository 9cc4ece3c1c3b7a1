#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the asset pipeline need.
# Safe to run again: only what is missing is installed. Needs root (or sudo) for apt-get.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git clang-format
  clang-14 libclang-rt-14-dev zlib1g-dev
  clang-16 libc++-16-dev libc++abi-16-dev
  libsdl2-dev libsdl2-mixer-dev
  libgles-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libspng-dev libpng-dev libpugixml-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  librsvg2-bin sox libsox-fmt-mp3 flite lame python3 python3-numpy
  pocketsphinx pocketsphinx-en-us
  libmpg123-dev
  default-jdk-headless
  xvfb xfonts-base xfonts-75dpi
  desktop-file-utils appstream devscripts dpkg-dev file
  # an exFAT disk image for the album test (a file system without hard links)
  exfatprogs exfat-fuse
  emscripten chromium nodejs brotli
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# npm comes with some builds of node; Debian packages it apart.
if ! command -v npm > /dev/null 2>&1; then missing+=(npm); fi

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
if [ ! -f "$root/tests/web/node_modules/playwright-core/package.json" ]; then
  (cd "$root/tests/web" && npm ci --no-audit --no-fund --loglevel=error)
fi
