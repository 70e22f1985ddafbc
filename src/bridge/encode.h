#pragma once

#include <string>

#include "tokens/token_stream.h"

namespace rillo::bridge {

// Appends the wire encoding of `stream` (see bridge/wire.h) to `out`.
// Iterative over nesting; linear in the number of tokens.
void encode(const TokenStream& stream, std::string& out);

}  // namespace rillo::bridge
