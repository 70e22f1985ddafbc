#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "allocations.h"
#include "inputs.h"
#include "lib/macro_table.h"

// Each macro of the table on small, typical and large inputs, looked up by
// name: a macro not in the table yet is skipped, so the suite runs at every
// stage of the core.
namespace rillo::bench {
namespace {

struct Input {
  TokenStream args;
  TokenStream item;
  std::size_t tokens = 0;
};

using MakeInput = std::function<Input()>;

// Inputs are lexed once per program run and shared by every macro.
const Input& cached(const std::string& key, const MakeInput& make) {
  static std::map<std::string, Input> cache;
  auto found = cache.find(key);
  if (found == cache.end()) found = cache.emplace(key, make()).first;
  return found->second;
}

Input attribute_input(std::string_view args, const std::string& item) {
  Input input{tokens_of(args), tokens_of(item), 0};
  input.tokens = count_tokens(input.args) + count_tokens(input.item);
  return input;
}

Input function_input(const std::string& text) {
  Input input{{}, tokens_of(text), 0};
  input.tokens = count_tokens(input.item);
  return input;
}

// Copies of the input are made with the clock stopped, in batches that keep
// the stops rare next to the calls; the calls consume their copies and
// drop their results on the clock, as a call through the bridge does.
void run_macro(benchmark::State& state, std::string_view name, const std::string& key, const MakeInput& make) {
  const MacroDecl* decl = find_macro(name);
  if (decl == nullptr) {
    state.SkipWithError(("`" + std::string(name) + "` is not in the macro table yet").c_str());
    return;
  }
  const Input& input = cached(key, make);
  const std::size_t batch = std::max<std::size_t>(1, std::min<std::size_t>(256, 200000 / (input.tokens + 1)));
  std::vector<TokenStream> args(batch), items(batch);
  std::uint64_t allocations = 0;
  while (state.KeepRunningBatch(static_cast<benchmark::IterationCount>(batch))) {
    state.PauseTiming();
    for (std::size_t i = 0; i < batch; ++i) {
      args[i] = input.args;
      items[i] = input.item;
    }
    state.ResumeTiming();
    const std::uint64_t before = allocation_count();
    for (std::size_t i = 0; i < batch; ++i) {
      if (decl->kind == MacroKind::AttributeMacro) {
        TokenStream out = decl->attribute(std::move(args[i]), std::move(items[i]));
        benchmark::DoNotOptimize(out);
      } else {
        Expansion out = decl->function_like(std::move(items[i]));
        benchmark::DoNotOptimize(out);
      }
    }
    allocations += allocation_count() - before;
  }
  set_allocations(state, allocations);
  state.counters["tokens"] = static_cast<double>(input.tokens);
  state.counters["per_token"] = benchmark::Counter(static_cast<double>(input.tokens),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void add(std::string_view name, const std::string& variant, const MakeInput& make) {
  // The attribute macros share their inputs.
  std::string key = (name.starts_with("select_") ? std::string(name) : std::string("attribute")) + "/" + variant;
  benchmark::RegisterBenchmark(("BM_entry_" + std::string(name) + "/" + variant).c_str(),
                               [name, key, make](benchmark::State& state) { run_macro(state, name, key, make); });
}

constexpr std::string_view ATTRIBUTES[] = {"main", "main_rt", "test", "test_rt", "main_fail", "test_fail"};
constexpr std::size_t BODY_SIZES[] = {1000, 10000, 100000, 1000000};
constexpr std::size_t PATTERN_SIZES[] = {1000, 10000, 100000, 1000000};

}  // namespace

void register_macro_benchmarks() {
  for (std::string_view name : ATTRIBUTES) {
    add(name, "small", [] { return attribute_input("", small_function()); });
    add(name, "typical", [] { return attribute_input("", typical_function()); });
    add(name, "options", [] {
      return attribute_input("flavor = \"current_thread\", start_paused = true, crate = \"rillo\"", typical_function());
    });
    add(name, "params:1000", [] { return attribute_input("", function_with_params(1000)); });
    for (std::size_t size : BODY_SIZES) {
      add(name, "body_tokens:" + std::to_string(size), [size] { return attribute_input("", function_with_body(size)); });
    }
  }
  for (std::size_t branches : {8, 64}) {
    add("select_priv_declare_output_enum", "branches:" + std::to_string(branches),
        [branches] { return function_input(branch_group(branches)); });
  }
  add("select_priv_clean_pattern", "small", [] { return function_input("Some(ref mut value)"); });
  add("select_priv_clean_pattern", "typical", [] { return function_input("Ok(Some((ref key, mut value, _)))"); });
  for (std::size_t size : PATTERN_SIZES) {
    add("select_priv_clean_pattern", "pattern_tokens:" + std::to_string(size),
        [size] { return function_input(tuple_pattern(size)); });
  }
}

}  // namespace rillo::bench
