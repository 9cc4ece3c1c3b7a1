#!/usr/bin/env bash
# Fetches the C sources of the libraries the game links on every platform (zlib, libspng,
# pugixml) as Debian source packages, so the web build compiles the same code to WebAssembly
# that the desktop links from Debian's binary packages. apt checks the packages' signatures
# against Debian's archive key. A private apt configuration under DEST is used: the machine's
# own apt sources and lists are left as they are. Safe to run again: what is there is kept.
#   web/fetch-sources.sh DEST
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
set -euo pipefail
dest="$1"
mkdir -p "$dest"
dest="$(cd "$dest" && pwd)"
# Keep the versions of the binary packages the desktop builds against.
packages=(zlib libspng pugixml)
stamp="$dest/.fetched"
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "${packages[*]}" ]; then exit 0; fi

apt_dir="$dest/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$dest/src"
suite="$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")"
cat > "$apt_dir/sources.sources" <<SRC
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.sources" -o "Dir::Etc::SourceParts=$apt_dir/none"
      -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o "Debug::NoLocking=1"
      -o "APT::Sandbox::User=$(id -un)")
echo "web: fetching the sources of ${packages[*]} (Debian source packages)"
apt-get "${opts[@]}" -qq update
rm -rf "$dest/src" && mkdir -p "$dest/src"
(cd "$dest/src" && apt-get "${opts[@]}" -qq source "${packages[@]}" > /dev/null)
for p in "${packages[@]}"; do
  dir="$(find "$dest/src" -maxdepth 1 -type d -name "$p-*" | head -1)"
  [ -n "$dir" ] || { echo "web: the source of $p did not unpack" >&2; exit 1; }
  rm -rf "${dest:?}/$p" && mv "$dir" "$dest/$p"
done
rm -rf "$dest/src" "$apt_dir/cache"
echo "${packages[*]}" > "$stamp"
