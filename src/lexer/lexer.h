#pragma once

#include "base/str.h"

#include "diag/result.h"
#include "lexer/source_map.h"
#include "tokens/token_stream.h"

namespace rillo {

// Rust source text to the tokens rustc's proc_macro would hand a macro for the
// same text; every token and delimiter gets a span registered in `map`. Doc
// comments become `#[doc = "…"]` / `#![doc = "…"]`. Bad input gives one error
// whose span is registered in `map` at the offending position.
Result<TokenStream> lex(Str source, SourceMap& map);

// The same tokens with every span (delimiters included) set to `span`; an
// error is reported at `span`.
Result<TokenStream> lex_at(Str source, Span span);

}  // namespace rillo
