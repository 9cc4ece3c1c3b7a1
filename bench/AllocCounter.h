// Counts heap allocations made by the process (a benchmark, or a test that checks a steady
// frame allocates nothing). Linking AllocCounter.cpp replaces the global operator new; the
// counter is process-wide, so count around code that runs on the main thread alone.
// SPDX-FileCopyrightText: 2026 The Tooth Clinic developers
// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

namespace bench {

/// Number of calls to the global operator new since the process started.
uint64_t allocations();

}  // namespace bench
