#pragma once

#include "base/platform.h"
#include "base/str.h"

#include "diag/result.h"
#include "tokens/token_stream.h"

namespace rillo::bridge {

// The stream that `bytes` encode (see bridge/wire.h). Every byte is checked:
// malformed input, nesting deeper than wire::MAX_DEPTH and text that cannot
// be a token give an error (at the call site) that says what and where.
// Iterative over nesting; linear in the size of the input.
// With Foreign::InBody the stream may hold FOREIGN groups where wire.h
// allows them (inside the body of a function item), with
// Foreign::PastTheBound in place of groups nested past wire::MAX_DEPTH (an
// attribute's arguments); otherwise they are refused like any unknown tag.
enum class Foreign : uint8_t { Refused, InBody, PastTheBound };
Result<TokenStream> decode(Str bytes, Foreign foreign = Foreign::Refused);

}  // namespace rillo::bridge
