#pragma once

#include "base/string.h"

#include "tokens/token_stream.h"

namespace rillo {

// Prints a stream as Rust source on one line, with the spacing a person would
// write (`f(x)`, `a::b`, `#[test]`, `x, y;`). Invisible groups print their
// contents only. Reading the text back gives the same tokens, spans aside.
String to_string(const TokenStream& stream);
String to_string(const TokenTree& tree);

}  // namespace rillo
