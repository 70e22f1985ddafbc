#include <benchmark/benchmark.h>

#include <string>

#include "bridge/c_api.h"
#include "bridge/decode.h"
#include "bridge/encode.h"
#include "inputs.h"
#include "lib/macro_table.h"

// The bridge's halves per token, and a whole call through the C ABI.
namespace rillo::bench {
namespace {

void set_per_token(benchmark::State& state, std::size_t tokens) {
  state.counters["tokens"] = static_cast<double>(tokens);
  state.counters["per_token"] = benchmark::Counter(static_cast<double>(tokens),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void run_encode(benchmark::State& state, const TokenStream& stream) {
  std::string bytes;
  for (auto _ : state) {
    bytes.clear();
    bridge::encode(stream, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  set_per_token(state, count_tokens(stream));
}

void run_decode(benchmark::State& state, const TokenStream& stream) {
  std::string bytes;
  bridge::encode(stream, bytes);
  for (auto _ : state) {
    Result<TokenStream> decoded = bridge::decode(bytes);
    if (!decoded) {
      state.SkipWithError(decoded.error().message().c_str());
      return;
    }
    benchmark::DoNotOptimize(decoded);
  }
  set_per_token(state, count_tokens(stream));
}

// Decode, run the macro, encode: what one expansion costs the core.
void run_expand(benchmark::State& state, std::string_view name, const TokenStream& item) {
  if (find_macro(name) == nullptr) {
    state.SkipWithError(("`" + std::string(name) + "` is not in the macro table yet").c_str());
    return;
  }
  std::string bytes;
  bridge::encode(item, bytes);
  for (auto _ : state) {
    RilloBuffer out{};
    RilloStatus status = rillo_expand(reinterpret_cast<const std::uint8_t*>(name.data()), name.size(), nullptr, 0,
                                      reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), &out);
    if (status != RILLO_OK) {
      std::string message(reinterpret_cast<const char*>(out.data), out.len);
      rillo_buffer_free(out);
      state.SkipWithError(message.c_str());
      return;
    }
    rillo_buffer_free(out);
  }
  set_per_token(state, count_tokens(item));
}

}  // namespace

void register_bridge_benchmarks() {
  static const TokenStream typical = tokens_of(typical_function());
  static const TokenStream small = tokens_of(function_with_body(1000));
  static const TokenStream large = tokens_of(function_with_body(1000000));
  benchmark::RegisterBenchmark("BM_bridge_encode/typical", [](benchmark::State& s) { run_encode(s, typical); });
  benchmark::RegisterBenchmark("BM_bridge_encode/body_tokens:1000", [](benchmark::State& s) { run_encode(s, small); });
  benchmark::RegisterBenchmark("BM_bridge_encode/body_tokens:1000000", [](benchmark::State& s) { run_encode(s, large); });
  benchmark::RegisterBenchmark("BM_bridge_decode/typical", [](benchmark::State& s) { run_decode(s, typical); });
  benchmark::RegisterBenchmark("BM_bridge_decode/body_tokens:1000", [](benchmark::State& s) { run_decode(s, small); });
  benchmark::RegisterBenchmark("BM_bridge_decode/body_tokens:1000000", [](benchmark::State& s) { run_decode(s, large); });
  for (std::string_view name : {"test", "main", "test_fail"}) {
    benchmark::RegisterBenchmark(("BM_bridge_expand_" + std::string(name) + "/typical").c_str(),
                                 [name](benchmark::State& s) { run_expand(s, name, typical); });
  }
}

}  // namespace rillo::bench
