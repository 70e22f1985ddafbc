/*
 * Times lex on text already in memory and reports the bytes per second, the token count and the
 * time per token. The registration function builds three texts once and hands each to run_lexer
 * through a lambda that runs later, when the benchmarks do.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "inputs.h"
#include "lexer/lexer.h"

// The lexer's throughput on real annotated functions and on one large body.
namespace rillo::bench {
namespace {

void run_lexer(benchmark::State& state, const std::string& source) {
  if (source.empty()) {
    state.SkipWithError("no input (the corpus is not on this machine)");
    return;
  }
  std::size_t tokens = 0;
  for (auto _ : state) {
    // A new map for each pass keeps one pass's entries from piling up in the next.
    SourceMap map;
    Result<TokenStream> result = lex(source, map);
    if (!result) {
      state.SkipWithError(("input does not lex: " + result.error().message()).c_str());
      return;
    }
    tokens = count_tokens(*result);
    benchmark::DoNotOptimize(result);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * source.size()));
  state.counters["tokens"] = static_cast<double>(tokens);
  // Inverting the rate turns tokens per second into seconds per token: 10 passes over 1000 tokens
  // in 1 ms give 100 ns.
  state.counters["per_token"] = benchmark::Counter(static_cast<double>(tokens),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

// The annotated items of every project in the corpus, one file each.
std::string corpus_text() {
  std::string text;
  std::error_code error;
  // With an error code the iterator does not throw when the directory cannot be opened. The loop
  // then has no entries, the text stays empty and run_lexer skips the benchmark.
  for (const auto& entry : std::filesystem::directory_iterator(RILLO_CORPUS_DIR "/entry", error)) {
    std::string file = read_file(entry.path().string());
    // Items are whole, so files concatenate into valid token input.
    text += file;
    text += "\n";
  }
  return text;
}

}  // namespace

void register_lexer_benchmarks() {
  // Static, because the lambdas below use these texts after this function has returned.
  static const std::string typical = typical_function();
  static const std::string large = function_with_body(1000000);
  static const std::string corpus = corpus_text();
  benchmark::RegisterBenchmark("BM_lex/typical", [](benchmark::State& s) { run_lexer(s, typical); });
  benchmark::RegisterBenchmark("BM_lex/corpus", [](benchmark::State& s) { run_lexer(s, corpus); });
  benchmark::RegisterBenchmark("BM_lex/large_body", [](benchmark::State& s) { run_lexer(s, large); });
}

}  // namespace rillo::bench
