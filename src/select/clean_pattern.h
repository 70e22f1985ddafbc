#pragma once

#include "tokens/token_stream.h"

namespace rillo::syntax {
class Pat;  // syntax/pattern.h, which the entry point's users need not read
}  // namespace rillo::syntax

namespace rillo::select {

// `select!`'s pattern helper: `input` read as exactly one PatternNoTopAlt and
// returned cleaned (see clean_pattern) and printed; input that is not exactly
// one pattern comes back untouched, invisible groups included. A pattern
// nested past the parser's bound comes back untouched if it holds no `ref`
// or `mut`, else as a compile error saying why it cannot be cleaned.
TokenStream clean_pattern_macro(TokenStream input);

// Drops the `ref` and `mut` binding modes of identifier patterns and the `mut`
// of reference patterns, descending through tuple, tuple struct, struct, slice
// and or-patterns, `@` sub-patterns and referenced patterns. Every other kind,
// grouped patterns included, is left as it is.
void clean_pattern(syntax::Pat& pattern);

}  // namespace rillo::select
