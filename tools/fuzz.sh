#!/usr/bin/env bash
# The fuzz targets of tests/fuzz, built with clang 14 (libFuzzer, ASan, UBSan) into build-fuzz/
# from only the sources they need, then run:
#
#   bash tools/fuzz.sh                   CI: each target for a fixed number of runs (TC_FUZZ_RUNS,
#                                        default 10000) over its seed corpus, then once over every
#                                        input that once failed (tests/fuzz/regress and the big ones
#                                        make_regressions.py writes)
#   bash tools/fuzz.sh SECONDS [JOBS]    a long run: every target for SECONDS seconds, JOBS at once
#                                        (default 3), growing its corpus in build-fuzz/corpus/NAME;
#                                        a failing input lands in build-fuzz/artifacts/NAME/ and the
#                                        script ends non-zero. A summary line per target at the end.
#
# A failing input is replayed with build-fuzz/fuzz_NAME FILE; once mended, copy it into
# tests/fuzz/regress/NAME/ so every later run (and the game's ctest, FuzzReplay.NAME) tries it.
# SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
# SPDX-License-Identifier: MIT
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TC_FUZZ_BUILD:-$root/build-fuzz}"
jobs="${TC_JOBS:-$(nproc)}"
targets=(particles atlas skeleton store script png png_strips mp3)
declare -A dict=([particles]=plist [atlas]=atlas [skeleton]=json [store]=json [script]=script [png]=png [png_strips]=png [mp3]=mp3)
# Limits every target must keep to: a single allocation over 512 MB or 2 GB resident is a fault.
common=(-max_len=65536 -malloc_limit_mb=512 -rss_limit_mb=2048 -timeout=25 -print_final_stats=1)
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

echo "== fuzz build"
mkdir -p "$build"
cmake -S "$root/tests/fuzz" -B "$build" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo > "$build/configure.log" 2>&1 || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs"
python3 "$root/tests/fuzz/make_regressions.py" "$build/regress"

regressions() {
    local t=$1 files=()
    for f in "$root/tests/fuzz/regress/$t"/* "$build/regress/$t"/*; do [ -f "$f" ] && files+=("$f"); done
    if [ ${#files[@]} -gt 0 ]; then
        "$build/fuzz_$t" "${common[@]}" "${files[@]}" > "$build/logs/$t-regress.log" 2>&1 || {
            tail -40 "$build/logs/$t-regress.log"; echo "fuzz: $t fails on a regression input"; return 1; }
        echo "fuzz: $t: ${#files[@]} regression inputs, no fault"
    fi
}

mkdir -p "$build/logs"
if [ $# -eq 0 ]; then
    runs="${TC_FUZZ_RUNS:-10000}"
    for t in "${targets[@]}"; do
        scratch="$build/ci-corpus/$t"
        rm -rf "$scratch" && mkdir -p "$scratch" "$build/artifacts/$t"
        # New inputs go to the scratch folder, never into the tree.
        "$build/fuzz_$t" "${common[@]}" -runs="$runs" -seed=1 -dict="$root/tests/fuzz/dict/${dict[$t]}.dict" \
            -artifact_prefix="$build/artifacts/$t/" "$scratch" "$root/tests/fuzz/corpus/$t" \
            > "$build/logs/$t.log" 2>&1 || { tail -40 "$build/logs/$t.log"; echo "fuzz: $t failed"; exit 1; }
        echo "fuzz: $t: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$build/logs/$t.log")"
        regressions "$t"
    done
    exit 0
fi

seconds=$1
parallel="${2:-3}"
status=0
run_one() {
    local t=$1
    mkdir -p "$build/corpus/$t" "$build/artifacts/$t"
    "$build/fuzz_$t" "${common[@]}" -max_total_time="$seconds" -dict="$root/tests/fuzz/dict/${dict[$t]}.dict" \
        -artifact_prefix="$build/artifacts/$t/" "$build/corpus/$t" "$root/tests/fuzz/corpus/$t" \
        > "$build/logs/$t-long.log" 2>&1
}
pids=()
for t in "${targets[@]}"; do
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do sleep 5; done
    run_one "$t" &
    pids+=("$!:$t")
done
for p in "${pids[@]}"; do
    t=${p#*:}
    if wait "${p%%:*}"; then result="no fault"; else result="FAULT (see $build/logs/$t-long.log)"; status=1; fi
    echo "fuzz: $t: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$t-long.log" | grep -o '[0-9]*$') runs" \
        "in ${seconds} s, peak $(grep -o 'stat::peak_rss_mb: *[0-9]*' "$build/logs/$t-long.log" | grep -o '[0-9]*$') MB," \
        "corpus $(ls "$build/corpus/$t" | wc -l) inputs: $result"
    regressions "$t" || status=1
done
exit $status
