#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "tokens/token_stream.h"

// Token trees built straight from fuzz bytes, without the lexer: every
// delimiter including the invisible one, raw identifiers, the identifiers
// and lifetimes rustc recovers from its lexer's errors, odd literals,
// fragments of entry functions and patterns, and nesting up to the depth the
// entry points accept. Every token gets a span of its own (a group three: the
// whole, the opening and the closing), none the call site, so that the
// properties can follow the user's tokens through an expansion.
namespace rillo::fuzz {

struct GeneratedCall {
  TokenStream args;
  TokenStream item;
};

GeneratedCall generate_call(std::span<const std::uint8_t> bytes);

}  // namespace rillo::fuzz
