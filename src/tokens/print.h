#pragma once

#include <string>

#include "tokens/token_stream.h"

namespace rillo {

// Prints a stream as Rust source on one line, with the spacing a person would
// write (`f(x)`, `a::b`, `#[test]`, `x, y;`). Invisible groups print their
// contents only. Reading the text back gives the same tokens, spans aside.
std::string to_string(const TokenStream& stream);
std::string to_string(const TokenTree& tree);

}  // namespace rillo
