#!/usr/bin/env bash
# How far the scene drawn at a few pixels per design unit and shown magnified is from the scene
# drawn at the window's own size: every screen of tools/compare_screens.sh, in both layouts at a
# phone's sizes, for each scale. Prints per scale and size the share of pixels more than 3 (the
# comparison's tolerance), 16 and 48 apart in some channel and the largest difference, summed
# over every screenshot.
#   bash bench/scale_study.sh BUILD [SCALES [SIZES]]
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
scales="${2:-1 1.25 1.5}"
sizes="${3:-1080x1920 1080x1440 1440x2560 1440x1920}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for s in $scales; do
  KEEP="$work/$s" SIZES="$sizes" OLD_ARGS=--plain-render NEW_ARGS="--scene-scale $s" \
    bash "$root/tools/compare_screens.sh" "$build" "$build" > "$work/$s.txt" 2>&1 &
done
wait
printf '%-6s %-10s %6s %9s %9s %9s %8s\n' scale size shots 'over 3' 'over 16' 'over 48' largest
for s in $scales; do
  for size in $sizes; do
    w=${size%x*}; h=${size#*x}
    shots=0; o3=0; o16=0; o48=0; most=0
    for old in "$work/$s/old/$size"/*/*.png; do
      new="${old/\/old\//\/new\/}"
      shots=$((shots + 1))
      for t in 3 16 48; do
        r="$("$build/tools/pngdiff" "$old" "$new" "$t" 0 || true)"
        n="$(sed -n 's/.*, \([0-9]*\) pixels over.*/\1/p' <<< "$r")"
        l="$(sed -n 's/largest difference \([0-9]*\),.*/\1/p' <<< "$r")"
        [ "$l" -gt "$most" ] && most=$l
        case $t in 3) o3=$((o3 + n));; 16) o16=$((o16 + n));; 48) o48=$((o48 + n));; esac
      done
    done
    px=$((shots * w * h))
    awk -v s="$s" -v z="$size" -v n="$shots" -v a="$o3" -v b="$o16" -v c="$o48" -v p="$px" -v m="$most" \
      'BEGIN { printf "%-6s %-10s %6d %8.2f%% %8.2f%% %8.3f%% %8d\n", s, z, n, 100*a/p, 100*b/p, 100*c/p, m }'
  done
done
