#!/usr/bin/env bash
# The game in a web browser: installs what is missing, builds build-web/ (the site: the game's
# .wasm and .js, its assets, index.html, the manifest, the service worker, the icons) and serves
# it on http://127.0.0.1:8080/.
#   bash tools/web.sh [--build-only] [--port N]
# The assets, sounds and icons come from the normal build's asset pipeline (build/, or
# $TC_NATIVE_BUILD), which this builds as far as the site needs it on a fresh clone;
# the module is compiled with Debian's emscripten in build-web-obj/. TOOTHCLINIC_MORE_APPS_URL,
# when set, is the address the title screen's other-apps button opens after the parent gate.
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${TC_JOBS:-$(nproc)}"
port=8080
serve=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) serve=0 ;;
    --port) [ $# -ge 2 ] || { echo "web.sh: --port needs a number" >&2; exit 2; }; port="$2"; shift ;;
    --port=*) port="${1#--port=}" ;;
    -h|--help) sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option '$1' (--build-only, --port N)" >&2; exit 2 ;;
  esac
  shift
done
case "$port" in ''|*[!0-9]*) echo "web.sh: --port needs a number, not '$port'" >&2; exit 2 ;; esac

bash "$root/tools/install-deps.sh"

native="${TC_NATIVE_BUILD:-$root/build}"
obj="$root/build-web-obj"
site="$root/build-web"

echo "== web: assets (asset pipeline in $native)"
if [ ! -f "$native/CMakeCache.txt" ]; then
  mkdir -p "$native"
  cmake -S "$root" -B "$native" -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$native/configure.log" 2>&1 || {
    cat "$native/configure.log"; exit 1; }
fi
# Every target the site is made of: pictures, sounds, the theme's icons and the web's own.
cmake --build "$native" -j "$jobs" --target art sounds icons web_icons

echo "== web: module (emscripten)"
bash "$root/web/fetch-sources.sh" "$obj/third_party"
# Debian's emcc runs its JavaScript tools with node and finds their modules only through this.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
# Emscripten keeps its compiled system libraries in a cache; a user who cannot write Debian's
# gets a copy of it of their own.
if [ ! -w /usr/share/emscripten/cache ] && [ -z "${EM_CACHE:-}" ]; then
  export EM_CACHE="${XDG_CACHE_HOME:-$HOME/.cache}/toothclinic-emscripten"
  if [ ! -d "$EM_CACHE" ]; then
    mkdir -p "$EM_CACHE" && cp -a /usr/share/emscripten/cache/. "$EM_CACHE/" 2>/dev/null || true
  fi
fi
# The root build under emscripten, warnings as errors. A folder made when web/ was a project of
# its own is made again.
if [ -f "$obj/cmake/CMakeCache.txt" ] && grep -qx "CMAKE_PROJECT_NAME:STATIC=ToothClinicWeb" "$obj/cmake/CMakeCache.txt"; then
  rm -rf "$obj/cmake"
fi
if [ ! -f "$obj/cmake/CMakeCache.txt" ]; then
  mkdir -p "$obj/cmake"
  emcmake cmake -S "$root" -B "$obj/cmake" -DCMAKE_BUILD_TYPE=Release -DTC_WERROR=ON \
    -DTC_WEB_DEPS_DIR="$obj/third_party" > "$obj/configure.log" 2>&1 || { cat "$obj/configure.log"; exit 1; }
fi
cmake --build "$obj/cmake" -j "$jobs" --target toothclinic_web

echo "== web: site ($site)"
# Debian's Python (the one install-deps.sh gives the asset pipeline's modules), ahead of others.
python="$(command -v /usr/bin/python3 || command -v python3)"
"$python" "$root/web/stage.py" --module "$obj/cmake" --assets "$native/assets" --icons "$native/icons" \
  --web-icons "$native/web_icons" --sounds "$root/assets/sounds/gen_sounds.py" \
  --shell "$root/web/shell" --out "$site" --more-apps "${TOOTHCLINIC_MORE_APPS_URL:-}"

if [ "$serve" = 1 ]; then
  exec node "$root/web/serve.mjs" --root "$site" --port "$port"
fi
