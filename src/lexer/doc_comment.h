#pragma once

#include "base/string.h"
#include "base/str.h"

#include "tokens/token_stream.h"

namespace rillo::lexer {

// The tokens rustc hands a macro for a doc comment with this text (what
// follows `///`, `//!`, `/**` or `/*!`): `#`, `!` for an inner comment, and
// `[doc = "…"]`, every token and both delimiters at `span`.
void push_doc_comment(TokenStream& out, Str text, bool inner, Span span);

}  // namespace rillo::lexer
