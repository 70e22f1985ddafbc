#pragma once

#include <string_view>

#include "syntax/cursor.h"

namespace rillo::syntax {

// Strict and reserved words of the 2018 and later editions, which no
// non-raw identifier may spell. Weak keywords (`union`, `macro_rules`, `safe`,
// `raw`) and the 2024-only `gen` are not among them.
bool is_reserved_word(std::string_view text);

// A segment keyword that may start or continue a path.
bool is_path_segment_keyword(std::string_view text);

// A keyword that may begin an expression (`become` and `yield` as unstable
// compilers read them), the path segment keywords included.
bool is_expr_keyword(std::string_view text);

// A `:` that does not start a `::`.
bool at_lone_colon(const Cursor& cursor);

}  // namespace rillo::syntax
