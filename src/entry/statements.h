#pragma once

#include "base/platform.h"
#include "base/vec.h"

#include "tokens/token_stream.h"

namespace rillo::entry {

// Splits the top-level trees of a function body, from index `first` on, into
// statements at each top-level `;`. Nothing is parsed: a group (a `;` inside
// it included) is one tree, and an invisible group stays whole. Each `;` is
// re-created alone with its own span; the last statement may lack one. No
// statement is empty. One pass, linear in the number of top-level trees.
Vec<TokenStream> split_statements(TokenStream&& contents, size_t first = 0);
// The same on a copy of `contents`.
Vec<TokenStream> split_statements(const TokenStream& contents, size_t first = 0);

}  // namespace rillo::entry
