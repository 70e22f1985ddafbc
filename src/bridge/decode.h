#pragma once

#include <string_view>

#include "diag/result.h"
#include "tokens/token_stream.h"

namespace rillo::bridge {

// The stream that `bytes` encode (see bridge/wire.h). Every byte is checked:
// malformed input, nesting deeper than wire::MAX_DEPTH and text that cannot
// be a token give an error (at the call site) that says what and where.
// Iterative over nesting; linear in the size of the input.
Result<TokenStream> decode(std::string_view bytes);

}  // namespace rillo::bridge
