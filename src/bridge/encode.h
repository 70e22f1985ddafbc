#pragma once

#include "base/string.h"

#include "bridge/input_groups.h"
#include "tokens/token_stream.h"

namespace rillo::bridge {

// Appends the wire encoding of `stream` (see bridge/wire.h) to `out`. With
// `input`, a group that is one of the input's, unchanged, is written as a
// reference to it (wire::ORIGINAL); a foreign group always is. Iterative over nesting; linear in the
// number of tokens.
void encode(const TokenStream& stream, String& out, InputGroups* input = nullptr);

}  // namespace rillo::bridge
