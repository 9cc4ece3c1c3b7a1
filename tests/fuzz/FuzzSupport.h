// What every fuzz target shares: quiet logs that forget what they said between inputs (a long
// run reads millions of files), the autorelease pool drained after each input, and a check
// that ends the run at once when a property of the reader does not hold. Fuzzing only.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <cstdlib>

#include "eng/base/Log.h"
#include "eng/base/Ref.h"

namespace fuzz {

/// Once per process: only errors are written (a warning per bad input would be most of the run).
inline void quiet() {
    static const bool once = [] {
        eng::setMinimumLogLevel(eng::LogLevel::Error);
        return true;
    }();
    (void)once;
}

/// After each input: what it autoreleased is released and what it logged is forgotten.
inline void endInput() {
    eng::AutoreleasePool::instance().drain();
    eng::forgetLoggedOnce();
}

/// A property that must hold for every input; the fuzzer reports the input that breaks it.
inline void require(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz: property broken: %s\n", what);
    std::abort();
}

}  // namespace fuzz
