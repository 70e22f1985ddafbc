#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "tokens/token_stream.h"

// The inputs of the micro-benchmarks, as source text and as tokens.
namespace rillo::bench {

// The text of a file; empty when it cannot be read.
std::string read_file(const std::string& path);

// `source` lexed; aborts the benchmark program when it does not lex.
TokenStream tokens_of(std::string_view source);

// Every token tree, counting the trees inside groups (a group counts once).
std::size_t count_tokens(const TokenStream& stream);

// A small, a typical and a large annotated function, without the invoking
// attribute (as the compiler hands it to the macro).
std::string small_function();
std::string typical_function();  // a median-sized test of a real project
// An `async fn` whose body holds about `tokens` tokens in statements of a
// real test's shape.
std::string function_with_body(std::size_t tokens);
// An `async fn` with `params` parameters and a short body.
std::string function_with_params(std::size_t params);

// Patterns for `select_priv_clean_pattern`: a tuple of about `tokens` tokens
// of `ref`/`mut` bindings, struct and tuple-struct patterns.
std::string tuple_pattern(std::size_t tokens);

// `(_ _ …)` with `branches` trees, the input of
// `select_priv_declare_output_enum`.
std::string branch_group(std::size_t branches);

}  // namespace rillo::bench
