#pragma once

// Helpers shared by the pattern tests.
#include <string>
#include <string_view>
#include <vector>

#include "tokens/token_stream.h"

namespace rillo::testing {

// `text` lexed, each token and delimiter with a span of its own; the handles
// count from 1 in each call. Throws when the text does not lex.
TokenStream tokens(std::string_view text);

// One entry per token, in order, groups as their open and close delimiters:
// the text, the span handle and, for punctuation, `j` when joint.
struct Flat {
  std::string text;
  std::uint32_t span;
  bool joint;
  friend bool operator==(const Flat&, const Flat&) = default;
};
std::vector<Flat> flatten(const TokenStream& stream);

}  // namespace rillo::testing
