#!/usr/bin/env bash
# Configures and builds the game, its assets, tests and benchmarks into build/ (or $1), with
# warnings as errors (the project's own builds and CI; a plain cmake build leaves them warnings).
# Arguments after the folder go to cmake's configure step.
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
jobs="${TC_JOBS:-$(nproc)}"
mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTC_WERROR=ON "${@:2}" > "$build/configure.log" 2>&1 || {
  cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs"
