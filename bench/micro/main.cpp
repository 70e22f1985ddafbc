/*
 * Registers three families of benchmarks and then lets Google Benchmark read the flags and run the
 * selected ones; registration comes before the run so that it can find them.
 */
#include <benchmark/benchmark.h>

namespace rillo::bench {
void register_macro_benchmarks();
void register_lexer_benchmarks();
void register_bridge_benchmarks();
}  // namespace rillo::bench

int main(int argc, char** argv) {
  rillo::bench::register_macro_benchmarks();
  rillo::bench::register_lexer_benchmarks();
  rillo::bench::register_bridge_benchmarks();
  benchmark::Initialize(&argc, argv);
  // An argument the library does not know, such as a mistyped flag, ends the program before
  // anything is timed.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
