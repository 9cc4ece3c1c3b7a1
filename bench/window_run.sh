#!/usr/bin/env bash
# Frame times of the game in a real window (an X server of its own, Xvfb), builds side by side:
# each build plays the same script on the wall clock, preloaded with bench/reference/frame_clock.cpp
# (the clock and the main thread's CPU at every presented frame), under GNU time (CPU seconds of
# the whole run). The builds take turns, round by round, so that each meets the same load.
#   flock /work/bench.lock taskset -c 0,1 bash bench/window_run.sh [--runs N] [--size WxH]
#       [--start SCENE] --script FILE [--marks "T1 T2 ..."] BUILD [BUILD...]
# A BUILD may carry arguments for its game after an @, comma-separated: build@--scene-scale=0
# runs that build drawing at the window's own size (one build measured both ways).
# Prints per build the median over the runs of: frames (turns of the game's loop, presented or
# not: a frame the renderer skips is not presented), the share presented, their median and 90th
# percentile time, frames over 16.7 (a loop paced to 60 Hz lands either side of it), 20 (a 60 Hz
# slot missed), 33 and 50 ms, CPU seconds of the run and main-thread CPU per frame; with
# --marks, for each time T of the script (an input), the longest frame presented within 0.4 s
# after T and what the frames of the second after T took beyond the run's median frame.
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
set -euo pipefail
runs=3
size=768x1024
start=""
script=""
marks=""
builds=()
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs="$2"; shift 2 ;;
        --size) size="$2"; shift 2 ;;
        --start) start="$2"; shift 2 ;;
        --script) script="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"; shift 2 ;;
        --marks) marks="$2"; shift 2 ;;
        *) b="${1%%@*}"; extra=""; [ "$b" != "$1" ] && extra="@${1#*@}"
           builds+=("$(cd "$b" && pwd)$extra"); shift ;;
    esac
done
[ ${#builds[@]} -gt 0 ] && [ -n "$script" ] || {
    echo "usage: window_run.sh [--runs N] [--size WxH] [--start SCENE] --script FILE [--marks \"T...\"] BUILD..."; exit 2; }
ref="${builds[0]%%@*}"
clock_lib="$ref/bench/libframe_clock.so"
[ -f "$clock_lib" ] || { echo "no $clock_lib: build the benchmarks first"; exit 2; }
work="$(mktemp -d)"
display=:$(( 90 + RANDOM % 400 ))
Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp > "$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.1; done

for round in $(seq "$runs"); do
    for i in "${!builds[@]}"; do
        b="${builds[$i]%%@*}"
        rm -rf "$work/data" && mkdir -p "$work/data"
        args=(--size "$size" --seed 11 --data-dir "$work/data" --pictures-dir "$work/data/pics"
              --script "$script")
        if [ "$b" != "${builds[$i]}" ]; then IFS=, read -r -a more <<< "${builds[$i]#*@}"; args+=("${more[@]}"); fi
        [ -n "$start" ] && args+=(--start "$start")
        DISPLAY="$display" TC_FRAME_TIMES_FILE="$work/frames.$i.$round" LD_PRELOAD="$clock_lib" \
            /usr/bin/time -f "%U %S %M" -o "$work/time.$i.$round" \
            "$b/toothclinic" "${args[@]}" > /dev/null 2> "$work/err.txt" || {
            echo "build $b failed:"; cat "$work/err.txt"; exit 1; }
    done
done

python3 - "$work" "$runs" "$marks" "${builds[@]}" <<'PY'
import statistics, sys
work, runs, marks, builds = sys.argv[1], int(sys.argv[2]), sys.argv[3].split(), sys.argv[4:]
def pct(xs, p):
    xs = sorted(xs)
    return xs[min(len(xs) - 1, int(p * len(xs)))]
med = statistics.median
print("| build | frames | presented | median | p90 | over 16.7 ms | over 20 ms | over 33 ms | over 50 ms | CPU s | main thread per frame |")
print("|---|---|---|---|---|---|---|---|---|---|---|")
markrows = []
for i, b in enumerate(builds):
    rows = []
    for r in range(1, runs + 1):
        notes = [tuple(map(int, l.split())) for l in open(f"{work}/frames.{i}.{r}")]
        swaps = [(c, u) for k, c, u in notes if k == 1]
        turns = [(c, u) for k, c, u in notes if k == 0]
        # Frames are the loop's turns where the program drains events each turn, else its swaps,
        # both from the first presented frame on.
        st = [t for t in turns if t[0] >= swaps[0][0]] if len(turns) > len(swaps) // 2 else swaps
        presented = len(swaps)
        t0 = st[0][0]
        dts = [(st[k][0] - st[k - 1][0]) / 1e6 for k in range(1, len(st))]
        cpu = [(st[k][1] - st[k - 1][1]) / 1e6 for k in range(1, len(st))]
        at = [(st[k][0] - t0) / 1e9 for k in range(1, len(st))]
        u, s, m = open(f"{work}/time.{i}.{r}").read().split()[-3:]
        rows.append(dict(n=len(dts), shown=presented / max(1, len(dts)), med=med(dts), p90=pct(dts, 0.9),
                         o16=sum(d > 16.7 for d in dts), o20=sum(d > 20 for d in dts), o33=sum(d > 33.4 for d in dts),
                         o50=sum(d > 50 for d in dts), cpu=float(u) + float(s), main=med(cpu)))
        for T in marks:
            T = float(T)
            # frame clock 0 is the first presented frame, about when the script's clock starts
            within = [d for d, a in zip(dts, at) if T <= a <= T + 0.4]
            after = [d for d, a in zip(dts, at) if T <= a <= T + 1.0]
            mcpu = [c for c, a in zip(cpu, at) if T <= a <= T + 0.4]
            markrows.append((i, T, max(within) if within else 0, sum(max(0, d - rows[-1]["med"]) for d in after),
                             max(mcpu) if mcpu else 0))
    def m(k):
        return med(x[k] for x in rows)
    print(f"| {b} | {m('n'):.0f} | {100 * m('shown'):.0f} % | {m('med'):.1f} ms | {m('p90'):.1f} ms | {m('o16'):.0f} | {m('o20'):.0f} | {m('o33'):.0f} | "
          f"{m('o50'):.0f} | {m('cpu'):.1f} | {m('main'):.2f} ms |")
if marks:
    print()
    print("| build | input at | longest frame within 0.4 s (median) | frame time beyond the median in the second after | main thread, longest frame |")
    print("|---|---|---|---|---|")
    for i, b in enumerate(builds):
        for T in marks:
            sel = [x for x in markrows if x[0] == i and x[1] == float(T)]
            print(f"| {b} | {T} s | {med(x[2] for x in sel):.1f} ms ({min(x[2] for x in sel):.0f}-{max(x[2] for x in sel):.0f}) | "
                  f"{med(x[3] for x in sel):.0f} ms | {med(x[4] for x in sel):.1f} ms |")
PY
