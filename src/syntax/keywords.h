#pragma once

#include <string_view>

#include "syntax/cursor.h"
#include "tokens/vocabulary.h"

namespace rillo::syntax {

// The words of Rust, as tokens/vocabulary.h declares them.
using rillo::is_path_segment_keyword;
using rillo::is_reserved_word;

// A `:` that does not start a `::`.
bool at_lone_colon(const Cursor& cursor);

// A string literal, plain or raw (the ABI of `extern "C"`).
bool is_string_literal(const Literal& literal);

// "nesting too deep" at the next token when `depth` passes MAX_NESTING.
Status check_depth(const Cursor& cursor, int depth);

}  // namespace rillo::syntax
