#!/usr/bin/env bash
# Installs what is missing, builds everything and starts the game in a window.
# Extra arguments go to the game (see `toothclinic --help`).
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/tools/install-deps.sh"
bash "$root/tools/build.sh" "$root/build"
exec "$root/build/toothclinic" "$@"
