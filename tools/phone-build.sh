#!/usr/bin/env bash
# Builds the phone's native library as the Android NDK builds it, as far as this machine can:
# with clang and LLVM's C++ library (libc++) instead of GCC and libstdc++, warnings as errors,
# into build-phone/ (or $1). The NDK's clang and libc++ are version 17 or later; Debian's closest
# are 16. Every source of libtoothclinic.so is compiled (engine, skeleton runtime, game, phone
# entries), the library is linked with no symbol left undefined, and the NDK-only source is
# compiled against the NDK's headers for the oldest API level the app supports
# (tests/android/ndk). Arguments after the folder go to cmake's configure step.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build-phone}"
jobs="${TC_JOBS:-$(nproc)}"
llvm=/usr/lib/llvm-16/bin
mkdir -p "$build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTC_WERROR=ON \
  -DCMAKE_C_COMPILER="$llvm/clang" -DCMAKE_CXX_COMPILER="$llvm/clang++" \
  -DCMAKE_CXX_FLAGS="-stdlib=libc++" -DCMAKE_SHARED_LINKER_FLAGS="-stdlib=libc++" \
  -DTC_WITH_SDL=OFF -DTC_BUILD_TESTS=OFF -DTC_BUILD_BENCH=OFF -DTC_BUILD_ASSETS=OFF \
  "-DTC_SUBSYSTEMS=skeleton;Classes;android" "${@:2}" > "$build/configure.log" 2>&1 || {
  cat "$build/configure.log"; exit 1; }
cmake --build "$build" -j "$jobs" --target toothclinic phone_platform_ndk_check
