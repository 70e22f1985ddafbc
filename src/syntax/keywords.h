#pragma once

#include "base/str.h"

#include "syntax/cursor.h"
#include "tokens/vocabulary.h"

namespace rillo::syntax {

// The words of Rust, as tokens/vocabulary.h declares them.
using rillo::is_expr_keyword;
using rillo::is_path_segment_keyword;
using rillo::is_reserved_word;

// A `:` that does not start a `::`.
bool at_lone_colon(const Cursor& cursor);

}  // namespace rillo::syntax
