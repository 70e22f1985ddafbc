#pragma once

#include <string>
#include <string_view>

#include "tokens/token_stream.h"

namespace rillo::lexer {

// The tokens rustc hands a macro for a doc comment with this text (what
// follows `///`, `//!`, `/**` or `/*!`): `#`, `!` for an inner comment, and
// `[doc = "…"]`, every token and both delimiters at `span`.
void push_doc_comment(TokenStream& out, std::string_view text, bool inner, Span span);

}  // namespace rillo::lexer
