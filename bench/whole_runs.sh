#!/usr/bin/env bash
# Whole-run figures of the game next to its yardstick, measured in one run with GNU time:
#   start-up   the minimal SDL2 + GL ES program showing one picture (bench/reference) against the
#              game started on the title screen and ended after its first frame is drawn;
#   memory     the same minimal program's peak resident memory against the game's over the
#              play-through in bench/playthrough.txt (headless; --draw-every-frame as well with
#              --drawn, which takes about a minute on two cores).
# Each figure is the median of RUNS runs (default 5). Measure on the benchmark cores, holding the
# lock the performance engineers share:
#   flock /work/bench.lock taskset -c 0,1 bash bench/whole_runs.sh build [RUNS] [--drawn]
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
runs="${2:-5}"
drawn="${3:-}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
picture="$build/assets/SplashIPAD.png"
echo "# first frame only" > "$work/first.txt"

# Runs a command RUNS times under GNU time; prints the median wall time (ms, read from the
# clock around the run, as GNU time's own is in hundredths) and the median peak resident set.
measure() {
    local label="$1"; shift
    local times=() rss=()
    for _ in $(seq "$runs"); do
        local t0 t1
        t0=$(date +%s%N)
        /usr/bin/time -f "%M" -o "$work/time.txt" "$@" > /dev/null 2> "$work/err.txt" || {
            echo "$label failed:"; cat "$work/err.txt"; exit 1; }
        t1=$(date +%s%N)
        times+=("$(( (t1 - t0) / 1000000 ))"); rss+=("$(tail -1 "$work/time.txt")")
    done
    local mid=$(( (runs + 1) / 2 )) mt mr
    mt=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "${mid}p")
    mr=$(printf '%s\n' "${rss[@]}" | sort -n | sed -n "${mid}p")
    awk -v l="$label" -v t="$mt" -v m="$mr" 'BEGIN { printf "| %s | %d ms | %.1f MiB |\n", l, t, m / 1024 }'
}

game=("$build/toothclinic" --headless --seed 11 --data-dir "$work/data")
echo "| run | wall (median of $runs) | peak resident (median) |"
echo "|---|---|---|"
measure "minimal program, one picture" "$build/bench/minimal_picture" --headless "$picture"
measure "game, first frame of the title screen" "${game[@]}" --draw-every-frame --start MainScreen \
    --script "$work/first.txt"
measure "game, play-through (headless)" "${game[@]}" --script "$here/playthrough.txt"
if [ "$drawn" = "--drawn" ]; then
    runs=1 measure "game, play-through drawing every frame" "${game[@]}" --draw-every-frame \
        --script "$here/playthrough.txt"
fi
