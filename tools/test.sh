#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the web site first, as a fresh
# clone's tools/web.sh builds it, then the normal build, the
# phone library as the Android NDK compiles it (clang, libc++), then
# the game built as a distribution builds it, installed and packaged, then the tests again built
# with the address and undefined-behaviour sanitizers, then a short run of every fuzz target
# (tools/fuzz.sh: clang's libFuzzer over the seed corpora and the inputs that once failed).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${TC_JOBS:-$(nproc)}"
bash "$root/tools/install-deps.sh"

# Each stage says when it starts, in seconds since the start, so a slow stage shows in the log.
stage() { echo "== $1 (at ${SECONDS} s)"; }

stage "web build"
# The game for the browser first, as the README builds it on a fresh clone: tools/web.sh builds
# the part of build/ the site needs (pictures, sounds, icons) and nothing more, so a site that
# lacks something only the full build makes fails here. The full build then reuses it.
bash "$root/tools/web.sh" --build-only

stage "build"
bash "$root/tools/build.sh" "$root/build"
stage "tests"
(cd "$root/build" && ctest --output-on-failure -j "$jobs" --timeout 300)

stage "phone library"
# The phone's native library as the NDK compiles it: clang with LLVM's C++ library, warnings as
# errors, and the NDK-only source against the NDK's headers for the oldest API level supported.
bash "$root/tools/phone-build.sh" "$root/build-phone"

stage "distribution build"
# A Release build in a fresh folder with the distribution's compiler flags and warnings as errors:
# only the game (the assets and icons are the normal build's). It is installed into a prefix that
# is then moved and played, validated, packaged and checked for hardening (tests/install).
bash "$root/tools/dist.sh" "$root/build-dist" -DTC_WERROR=ON -DTC_INSTALL_TESTS=ON -DTC_BUILD_ASSETS=OFF \
  -DTC_ASSET_DIR="$root/build/assets" -DTC_ICON_DIR="$root/build/icons" "-DTC_SUBSYSTEMS=skeleton;Classes;desktop"
stage "install tests"
(cd "$root/build-dist" && ctest --output-on-failure -j "$jobs" --timeout 300 -L install)

stage "web tests"
node --test "$root/tests/web/web.test.mjs"

stage "sanitizer build"
# Assets come from the normal build; the JVM test does not run under the sanitizers. Optimised
# at -O1 with line tables only: half the compile time of -O2 -g, and the sanitizers' reports
# still name every function, file and line.
bash "$root/tools/build.sh" "$root/build-asan" -DTC_SANITIZE=ON -DTC_BUILD_BENCH=OFF -DTC_BUILD_ASSETS=OFF \
  -DTC_ASSET_DIR="$root/build/assets" "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" \
  "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG"
stage "sanitizer tests"
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=0:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd "$root/build-asan" && ctest --output-on-failure -j "$jobs" --timeout 600 -LE nosan)

stage "fuzz"
bash "$root/tools/fuzz.sh"
stage "done"
