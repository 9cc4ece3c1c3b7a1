// Counts heap allocations made by the benchmark process, so a benchmark can report how many
// allocations one frame makes in steady state. The counter is process-wide and not atomic:
// benchmarks run single-threaded on the main thread.
#pragma once

#include <cstdint>

namespace bench {

/// Number of calls to the global operator new since the process started.
uint64_t allocations();

}  // namespace bench
