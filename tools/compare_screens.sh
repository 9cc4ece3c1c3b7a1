#!/usr/bin/env bash
# Screenshots of every screen from two builds of the game, compared pixel by pixel: checks that a
# change meant to keep every picture as it is (how pictures are packed, stored or drawn) does.
# Each screen is started directly, played a little by a fixed script (the lamp, a tool in hand,
# a picker open, ...) and shot at fixed times, in the normal and the tall layout, with the same
# seed in both builds. Prints one line per screenshot and exits 1 if any pixel differs by more
# than TOLERANCE (default 3: filtering on another texture rounds a step or two differently, and
# a few translucent layers add their steps up) in any channel, but for at most ISOLATED (default
# 2) lone pixels a screenshot: a pixel whose centre lies on a turned picture's very edge (a
# ten-thousandth of a pixel away) is inside it in one build and outside in the other when the
# picture's quad has other corners.
#   bash tools/compare_screens.sh OLD_BUILD NEW_BUILD [TOLERANCE [ISOLATED]]
# SIZES (default "768x1024 640x1136") lists the frame sizes; OLD_ARGS and NEW_ARGS are passed to
# the game of each side, so one build can be compared with itself drawn another way, e.g.
#   SIZES="1080x1920 1080x1440" OLD_ARGS=--plain-render bash tools/compare_screens.sh build build
# KEEP=DIR keeps the screenshots in DIR/{old,new}/SIZE/SCENE/ (the script's own folder otherwise
# goes at the end).
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
set -euo pipefail
old="$(cd "$1" && pwd)"
new="$(cd "$2" && pwd)"
tolerance="${3:-3}"
isolated="${4:-2}"
if [ -n "${KEEP:-}" ]; then
  work="$KEEP"; mkdir -p "$work"
else
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
fi

# Scripts: view pixels of the 768x1024 frame (the tall layout gets the same points scaled); the
# rooms, and any scene not named below, play the room script.
room='0.5 tap 384 300
2.0 screenshot a.png
2.5 down 110 880
2.6 move 200 700
2.8 move 300 560
3.0 screenshot b.png
3.2 up 300 560
4.5 screenshot c.png'
declare -A scripts=(
  [SplashScreen]='0.5 screenshot a.png'
  [MainScreen]='0.3 screenshot a.png
1.5 screenshot b.png'
  [LevelScreen]='1.0 screenshot a.png
1.5 tap 674 874
2.5 screenshot b.png'
  [Find_View]='1.0 screenshot a.png
1.5 down 110 950
1.7 move 300 700
2.0 screenshot b.png
2.2 up 300 700'
  [Teeth_Color]='1.0 screenshot a.png
1.5 tap 130 574
2.5 screenshot b.png
3.0 tap 685 114
4.0 tap 384 784
5.0 screenshot c.png'
)

# Every scene of the new build's registry, as its --start check lists them; a scene without a
# script of its own above is a treatment room and plays the room script.
scenes="$( ("$new/toothclinic" --headless --start '?' 2>&1 || true) | sed -n 's/.*(known: \(.*\))$/\1/p' | tr -d ',')"
[ -n "$scenes" ] || { echo "compare_screens: $new/toothclinic did not list its scenes"; exit 1; }

failed=0
for size in ${SIZES:-768x1024 640x1136}; do
  w=${size%x*}; h=${size#*x}
  for scene in $scenes; do
    # The script's points scaled to this frame size.
    printf '%s\n' "${scripts[$scene]:-$room}" | awk -v sx="$w" -v sy="$h" '{
      for (i = 3; i + 1 <= NF && $i ~ /^[0-9.]+$/; i += 2) { $i = int($i * sx / 768 + 0.5); $(i+1) = int($(i+1) * sy / 1024 + 0.5) }
      print }' > "$work/script.txt"
    for b in old new; do
      dir="$work/$b/$size/$scene"; mkdir -p "$dir"
      bin="$old"; args="${OLD_ARGS:-}"; [ "$b" = new ] && { bin="$new"; args="${NEW_ARGS:-}"; }
      (cd "$dir" && "$bin/toothclinic" --headless --seed 5 --size "$size" --start "$scene" \
         --script "$work/script.txt" --data-dir "$dir/data" --assets "$bin/assets" $args > /dev/null 2>&1) || {
        echo "$b $scene $size: the game failed"; failed=1; }
    done
    for shot in "$work/old/$size/$scene"/*.png; do
      name="$(basename "$shot")"
      if result="$("$new/tools/pngdiff" "$shot" "$work/new/$size/$scene/$name" "$tolerance" "$isolated")"; then
        echo "ok    $scene $size $name: $result"
      else
        echo "DIFF  $scene $size $name: $result"; failed=1
      fi
    done
  done
done
exit $failed
