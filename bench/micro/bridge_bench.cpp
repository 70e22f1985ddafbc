#include <benchmark/benchmark.h>

#include <string>

#include "allocations.h"
#include "bridge/c_api.h"
#include "bridge/decode.h"
#include "bridge/encode.h"
#include "bridge/wire.h"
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
  String bytes;
  const std::uint64_t before = allocation_count();
  for (auto _ : state) {
    bytes.clear();
    bridge::encode(stream, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  set_allocations(state, allocation_count() - before);
  set_per_token(state, count_tokens(stream));
}

void run_decode(benchmark::State& state, const TokenStream& stream) {
  String bytes;
  bridge::encode(stream, bytes);
  const std::uint64_t before = allocation_count();
  for (auto _ : state) {
    Result<TokenStream> decoded = bridge::decode(bytes);
    if (!decoded) {
      state.SkipWithError(decoded.error().message().c_str());
      return;
    }
    benchmark::DoNotOptimize(decoded);
  }
  set_allocations(state, allocation_count() - before);
  set_per_token(state, count_tokens(stream));
}

void put_u32(String& out, std::uint32_t value) {
  for (; value >= 0x80; value >>= 7) out += static_cast<char>((value & 0x7f) | 0x80);
  out += static_cast<char>(value);
}

void put_group_header(String& out, std::uint8_t tag, const Group& group, Span open, Span close) {
  out += static_cast<char>(tag);
  out += static_cast<char>(group.delimiter());
  put_u32(out, group.span().handle());
  put_u32(out, open.handle());
  put_u32(out, close.handle());
}

// `item` as the compiler's side sends an entry macro's item: in full up to
// its body (the last tree, a brace group), whose inner attributes follow in
// full and the rest as one foreign group carrying the spans of the last
// statement's first and last tree (see bridge/wire.h). The body of the
// typical function has no inner attribute and no joint `;`.
std::string foreign_form(const TokenStream& item) {
  TokenStream head;
  for (std::size_t i = 0; i + 1 < item.size(); ++i) head.push_back(item[i]);
  String bytes;
  bridge::encode(head, bytes);
  const Group& body = *item.back().group();
  put_group_header(bytes, bridge::wire::GROUP, body, body.span_open(), body.span_close());
  const TokenStream& trees = body.stream();
  if (!trees.empty()) {
    std::size_t first = trees.size() - 1;
    while (first > 0 && !is_punct(trees[first - 1], ';')) --first;
    put_group_header(bytes, bridge::wire::FOREIGN, Group(Delimiter::None, {}, body.span()), trees[first].span(),
                     trees.back().span());
  }
  bytes += static_cast<char>(bridge::wire::END);
  return bytes;
}

// Decode, run the macro, encode: what one expansion costs the core, on the
// item in full or (`foreign`) as the compiler's side sends it.
void run_expand(benchmark::State& state, std::string_view name, const TokenStream& item, bool foreign) {
  if (find_macro(name) == nullptr) {
    state.SkipWithError(("`" + std::string(name) + "` is not in the macro table yet").c_str());
    return;
  }
  String bytes;
  if (foreign) {
    bytes = foreign_form(item);
  } else {
    bridge::encode(item, bytes);
  }
  const std::uint64_t before = allocation_count();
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
  set_allocations(state, allocation_count() - before);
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
                                 [name](benchmark::State& s) { run_expand(s, name, typical, false); });
  }
  // test_fail gets no foreign groups.
  for (std::string_view name : {"test", "main"}) {
    benchmark::RegisterBenchmark(("BM_bridge_expand_" + std::string(name) + "/typical_foreign_body").c_str(),
                                 [name](benchmark::State& s) { run_expand(s, name, typical, true); });
  }
}

}  // namespace rillo::bench
