#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

// The program's malloc and realloc are replaced by ones that count, so that a
// benchmark can report how many allocations its timed calls make (a realloc
// counts as one, as the growth of a standard vector did).
namespace rillo::bench {

// Calls of malloc and realloc since the program started.
std::uint64_t allocation_count();

// Reports `allocations`, made over all the iterations of `state`, per
// iteration as the counter `allocs`; the bridge's answer buffer is one of
// them.
inline void set_allocations(benchmark::State& state, std::uint64_t allocations) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

}  // namespace rillo::bench
