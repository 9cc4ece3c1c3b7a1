#!/usr/bin/env bash
# Whole-run figures of the game next to its yardstick, measured in one run with GNU time:
#   start-up   the minimal SDL2 + GL ES program showing one picture (bench/reference) against the
#              game started on the title screen and ended after its first frame is drawn, and
#              started as a player starts it (the splash first);
#   memory     the same minimal program's peak resident memory against the game's over the
#              play-through in bench/playthrough.txt (headless, with a screenshot of every
#              screen; with --drawn also drawing every frame, which takes about a minute on two
#              cores, next to the minimal program showing its picture for 600 frames: the GL
#              driver keeps frames in flight when they come one after another).
# Every run also gives its time to the first presented frame: bench/reference/first_frame_clock.cpp,
# preloaded into the game and the minimal program alike, writes the clock at the first swap (once
# the frame is drawn), set against the clock read just before the program starts.
# Each figure is the median of RUNS runs (default 5). The yardstick is the first build's; more
# builds (an older one, to compare) get rows of their own, measured in the same run. Measure on
# the benchmark cores, holding the lock that keeps measurements apart:
#   flock /work/bench.lock taskset -c 0,1 bash bench/whole_runs.sh [--runs N] [--drawn] [--start-only] BUILD [BUILD...]
# (--start-only: the first frames only, no play-through. --window: the first frames in a real
# window, on an X server of its own (Xvfb), where the sound device is the machine's: each build
# also with SDL_AUDIODRIVER=dummy, and the run ended half a second after its start.)
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
set -euo pipefail
runs=5
drawn=""
start_only=""
window=""
builds=()
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs="$2"; shift 2 ;;
        --drawn) drawn=1; shift ;;
        --start-only) start_only=1; shift ;;
        --window) window=1; start_only=1; shift ;;
        *) builds+=("$(cd "$1" && pwd)"); shift ;;
    esac
done
[ ${#builds[@]} -gt 0 ] || { echo "usage: whole_runs.sh [--runs N] [--drawn] [--start-only] BUILD [BUILD...]"; exit 2; }
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "# first frame only" > "$work/first.txt"

ref="${builds[0]}"
clock_lib="$ref/bench/libfirst_frame_clock.so"
[ -f "$clock_lib" ] || { echo "no $clock_lib: build the benchmarks first"; exit 2; }

# Runs commands RUNS times each under GNU time, each run in a folder of its own, taking turns (one
# run of each, then the next round), so that every command meets the same load on the machine.
# Prints per command the median wall time (ms, read from the clock around the run, as GNU time's
# own is in hundredths), the median time to the first presented frame and the median peak
# resident set. Arguments: pairs of a label and a command line (words quoted with printf %q).
median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
measure() {
    local -a labels=() commands=()
    while [ $# -gt 0 ]; do labels+=("$1"); commands+=("$2"); shift 2; done
    local -A times=() firsts=() rss=()
    local round i t0 t1
    for round in $(seq "$runs"); do
        for i in "${!commands[@]}"; do
            rm -rf "$work/run" "$work/first_frame" && mkdir -p "$work/run"
            t0=$(date +%s%N)
            (cd "$work/run" && eval "TC_FIRST_FRAME_FILE=$work/first_frame LD_PRELOAD=$clock_lib \
                /usr/bin/time -f %M -o $work/time.txt ${commands[$i]}" > /dev/null 2> "$work/err.txt") || {
                echo "${labels[$i]} failed:"; cat "$work/err.txt"; exit 1; }
            t1=$(date +%s%N)
            times[$i]+=" $(( (t1 - t0) / 1000000 ))"; rss[$i]+=" $(tail -1 "$work/time.txt")"
            [ -s "$work/first_frame" ] && firsts[$i]+=" $(( ($(cat "$work/first_frame") - t0) / 1000000 ))"
        done
    done
    for i in "${!commands[@]}"; do
        local ff="-"
        # shellcheck disable=SC2086 # the lists are words on purpose
        [ -n "${firsts[$i]:-}" ] && ff="$(median ${firsts[$i]}) ms"
        # shellcheck disable=SC2086
        awk -v l="${labels[$i]}" -v t="$(median ${times[$i]})" -v f="$ff" -v m="$(median ${rss[$i]})" \
            'BEGIN { printf "| %s | %d ms | %s | %.1f MiB |\n", l, t, f, m / 1024 }'
    done
}
q() { printf '%q ' "$@"; }

echo "| run | wall (median of $runs) | first frame (median) | peak resident (median) |"
echo "|---|---|---|---|"
tag() { [ ${#builds[@]} -gt 1 ] && echo " ($(basename "$(dirname "$1")")/$(basename "$1"))"; true; }
game() { q "$1/toothclinic" --headless --seed 11 --data-dir data --assets "$1/assets"; }
if [ -n "$window" ]; then
    display=:$(( 500 + RANDOM % 400 ))
    Xvfb "$display" -screen 0 768x1024x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
    xvfb=$!
    trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done
    export DISPLAY="$display"
    echo "0.5 quit" > "$work/first.txt"
    game() { q "$1/toothclinic" --seed 11 --data-dir data --assets "$1/assets"; }
    pairs=("minimal program, one picture, in a window" "$(q "$ref/bench/minimal_picture" "$ref/assets/SplashIPAD.png")")
    for b in "${builds[@]}"; do
        pairs+=("game$(tag "$b"), a normal start in a window" "$(game "$b") $(q --script "$work/first.txt")")
        pairs+=("game$(tag "$b"), a normal start in a window, SDL_AUDIODRIVER=dummy"
                "env SDL_AUDIODRIVER=dummy $(game "$b") $(q --script "$work/first.txt")")
    done
    measure "${pairs[@]}"
    exit 0
fi
# Start-up: the minimal program and the title screen of every build, taking turns.
pairs=("minimal program, one picture" "$(q "$ref/bench/minimal_picture" --headless "$ref/assets/SplashIPAD.png")")
for b in "${builds[@]}"; do
    pairs+=("game$(tag "$b"), first frame of the title screen"
            "$(game "$b") $(q --draw-every-frame --start MainScreen --script "$work/first.txt")")
    pairs+=("game$(tag "$b"), first frame of a normal start (the splash)"
            "$(game "$b") $(q --draw-every-frame --script "$work/first.txt")")
done
measure "${pairs[@]}"
[ -n "$start_only" ] && exit 0
if [ -n "$drawn" ]; then
    measure "minimal program, one picture for 600 frames" \
        "$(q "$ref/bench/minimal_picture" --headless --frames 600 "$ref/assets/SplashIPAD.png")"
fi
for b in "${builds[@]}"; do
    measure "game$(tag "$b"), play-through (headless)" "$(game "$b") $(q --script "$here/playthrough.txt")"
    if [ -n "$drawn" ]; then
        runs=1 measure "game$(tag "$b"), play-through drawing every frame" \
            "$(game "$b") $(q --draw-every-frame --script "$here/playthrough.txt")"
    fi
done
