#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

// The program's global operator new is replaced by one that counts, so that
// a benchmark can report how many allocations its timed calls make.
namespace rillo::bench {

// Allocations through operator new since the program started.
std::uint64_t allocation_count();

// Reports `allocations`, made over all the iterations of `state`, per
// iteration as the counter `allocs`. The C allocator's own calls (the
// bridge's answer buffer, one a call) are not counted.
inline void set_allocations(benchmark::State& state, std::uint64_t allocations) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

}  // namespace rillo::bench
