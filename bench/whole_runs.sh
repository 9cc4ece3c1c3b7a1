#!/usr/bin/env bash
# Whole-run figures of the game next to its yardstick, measured in one run with GNU time:
#   start-up   the minimal SDL2 + GL ES program showing one picture (bench/reference) against the
#              game started on the title screen and ended after its first frame is drawn;
#   memory     the same minimal program's peak resident memory against the game's over the
#              play-through in bench/playthrough.txt (headless, with a screenshot of every
#              screen; with --drawn also drawing every frame, which takes about a minute on two
#              cores, next to the minimal program showing its picture for 600 frames: the GL
#              driver keeps frames in flight when they come one after another).
# Each figure is the median of RUNS runs (default 5). The yardstick is the first build's; more
# builds (an older one, to compare) get rows of their own, measured in the same run. Measure on
# the benchmark cores, holding the lock the performance engineers share:
#   flock /work/bench.lock taskset -c 0,1 bash bench/whole_runs.sh [--runs N] [--drawn] BUILD [BUILD...]
set -euo pipefail
runs=5
drawn=""
builds=()
while [ $# -gt 0 ]; do
    case "$1" in
        --runs) runs="$2"; shift 2 ;;
        --drawn) drawn=1; shift ;;
        *) builds+=("$(cd "$1" && pwd)"); shift ;;
    esac
done
[ ${#builds[@]} -gt 0 ] || { echo "usage: whole_runs.sh [--runs N] [--drawn] BUILD [BUILD...]"; exit 2; }
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
echo "# first frame only" > "$work/first.txt"

# Runs a command RUNS times under GNU time in a folder of its own; prints the median wall time
# (ms, read from the clock around the run, as GNU time's own is in hundredths) and the median
# peak resident set.
measure() {
    local label="$1"; shift
    local times=() rss=()
    for _ in $(seq "$runs"); do
        local t0 t1
        rm -rf "$work/run" && mkdir -p "$work/run"
        t0=$(date +%s%N)
        (cd "$work/run" && /usr/bin/time -f "%M" -o "$work/time.txt" "$@" > /dev/null 2> "$work/err.txt") || {
            echo "$label failed:"; cat "$work/err.txt"; exit 1; }
        t1=$(date +%s%N)
        times+=("$(( (t1 - t0) / 1000000 ))"); rss+=("$(tail -1 "$work/time.txt")")
    done
    local mid=$(( (runs + 1) / 2 )) mt mr
    mt=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "${mid}p")
    mr=$(printf '%s\n' "${rss[@]}" | sort -n | sed -n "${mid}p")
    awk -v l="$label" -v t="$mt" -v m="$mr" 'BEGIN { printf "| %s | %d ms | %.1f MiB |\n", l, t, m / 1024 }'
}

echo "| run | wall (median of $runs) | peak resident (median) |"
echo "|---|---|---|"
ref="${builds[0]}"
measure "minimal program, one picture" "$ref/bench/minimal_picture" --headless "$ref/assets/SplashIPAD.png"
if [ -n "$drawn" ]; then
    measure "minimal program, one picture for 600 frames" "$ref/bench/minimal_picture" --headless --frames 600 \
        "$ref/assets/SplashIPAD.png"
fi
for b in "${builds[@]}"; do
    tag=""
    [ ${#builds[@]} -gt 1 ] && tag=" ($(basename "$(dirname "$b")")/$(basename "$b"))"
    game=("$b/toothclinic" --headless --seed 11 --data-dir data --assets "$b/assets")
    measure "game$tag, first frame of the title screen" "${game[@]}" --draw-every-frame --start MainScreen \
        --script "$work/first.txt"
    measure "game$tag, play-through (headless)" "${game[@]}" --script "$here/playthrough.txt"
    if [ -n "$drawn" ]; then
        runs=1 measure "game$tag, play-through drawing every frame" "${game[@]}" --draw-every-frame \
            --script "$here/playthrough.txt"
    fi
done
