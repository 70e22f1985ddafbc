// Large inputs through the lexer and every macro of the table: the time per
// input should grow linearly with its size (compare the rows of one family).
#include <benchmark/benchmark.h>

#include <string>

#include "diag/macro_panic.h"
#include "lexer/lexer.h"
#include "lib/macro_table.h"

namespace rillo {
namespace {

std::string repeat(std::string_view s, std::size_t n) {
  std::string out;
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// Built by appending: `"(" + std::string&&` trips a false -Wrestrict in GCC 12.
std::string wrap(std::string_view open, const std::string& inner, std::string_view close) {
  std::string out(open);
  out += inner;
  out += close;
  return out;
}

// Input that does not lex ends the program, so no benchmark can time an error path by mistake.
TokenStream lex_or_die(const std::string& text) {
  SourceMap map;
  Result<TokenStream> tokens = lex(text, map);
  if (!tokens) std::abort();
  return *std::move(tokens);
}

void run_all(const TokenStream& args, const TokenStream& item) {
  for (const MacroDecl& decl : macro_table()) {
    if (decl.kind == MacroKind::AttributeMacro) {
      TokenStream out = decl.attribute(args, item);
      benchmark::DoNotOptimize(out);
    } else {
      Expansion out = decl.function_like(item);  // a panic is an answer too
      benchmark::DoNotOptimize(out);
    }
  }
}

// `x;` statements: n statements are 2n tokens.
void BM_LexBody(benchmark::State& state) {
  std::string text = wrap("async fn main() { ", repeat("x; ", state.range(0)), "}");
  // Each pass also pays for a new SourceMap and for dropping the tokens.
  for (auto _ : state) benchmark::DoNotOptimize(lex_or_die(text));
  // Complexity() fits the measured times against this N, so it has to follow the size of the
  // input.
  state.SetComplexityN(state.range(0));
}
// The sizes run are 1'000, 10'000, 100'000 and 500'000.
BENCHMARK(BM_LexBody)->RangeMultiplier(10)->Range(1'000, 500'000)->Complexity();

void BM_MacrosOnBody(benchmark::State& state) {
  // Lexed before the loop, so that only the macros are timed.
  TokenStream item = lex_or_die(wrap("async fn main() { ", repeat("x; ", state.range(0)), "}"));
  for (auto _ : state) run_all({}, item);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MacrosOnBody)->RangeMultiplier(10)->Range(1'000, 500'000)->Complexity();

void BM_MacrosOnArguments(benchmark::State& state) {
  // Each repeat adds four tokens: the name, `=`, `true` and the comma.
  TokenStream args = lex_or_die(repeat("start_paused = true, ", state.range(0)));
  TokenStream item = lex_or_die("async fn main() {}");
  for (auto _ : state) run_all(args, item);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MacrosOnArguments)->RangeMultiplier(10)->Range(100, 10'000)->Complexity();

void BM_MacrosOnBranches(benchmark::State& state) {
  TokenStream input = lex_or_die(wrap("(", repeat("_ ", state.range(0)), ")"));
  for (auto _ : state) run_all({}, input);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MacrosOnBranches)->RangeMultiplier(10)->Range(1'000, 100'000)->Complexity();

void BM_MacrosOnPattern(benchmark::State& state) {
  // Each repeat adds four trees, all directly inside one group, so the input grows in width and
  // not in depth.
  TokenStream input = lex_or_die(wrap("(", repeat("ref mut a, ", state.range(0)), ")"));
  for (auto _ : state) run_all({}, input);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MacrosOnPattern)->RangeMultiplier(10)->Range(1'000, 100'000)->Complexity();

// Flat chains that a recursive parser would descend once per link.
void BM_MacrosOnReferenceChain(benchmark::State& state) {
  TokenStream pattern = lex_or_die(repeat("&", state.range(0)) + "x");
  TokenStream item = lex_or_die(wrap("async fn main() -> ", repeat("&", state.range(0)), "u8 {}"));
  for (auto _ : state) {
    // One pass runs the whole table twice, with the chain as a bare pattern and then as a return
    // type. The reported time is the sum of both.
    run_all({}, pattern);
    run_all({}, item);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MacrosOnReferenceChain)->RangeMultiplier(10)->Range(1'000, 100'000)->Complexity();

}  // namespace
}  // namespace rillo
