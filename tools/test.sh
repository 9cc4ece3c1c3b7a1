#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the normal build first, then
# the tests again built with the address and undefined-behaviour sanitizers, then a short run
# of every fuzz target (tools/fuzz.sh: clang's libFuzzer over the seed corpora and the inputs
# that once failed).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${TC_JOBS:-$(nproc)}"
bash "$root/tools/install-deps.sh"

echo "== build"
bash "$root/tools/build.sh" "$root/build"
echo "== tests"
(cd "$root/build" && ctest --output-on-failure -j "$jobs" --timeout 300)

echo "== sanitizer build"
# Assets come from the normal build; the JVM test does not run under the sanitizers.
bash "$root/tools/build.sh" "$root/build-asan" -DTC_SANITIZE=ON -DTC_BUILD_BENCH=OFF -DTC_BUILD_ASSETS=OFF \
  -DTC_ASSET_DIR="$root/build/assets"
echo "== sanitizer tests"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd "$root/build-asan" && ctest --output-on-failure -j "$jobs" --timeout 600 -LE nosan)

echo "== fuzz"
bash "$root/tools/fuzz.sh"
