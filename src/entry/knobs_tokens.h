#pragma once

#include "base/option.h"

#include "entry/resolved_config.h"
#include "tokens/token_stream.h"

// The pieces of a rewritten entry function, each with the spans it is printed
// with.
namespace rillo::entry {

// `root::runtime::Builder::new_…()` at `start` (the root keeps its spans),
// then the option calls at the call site.
TokenStream builder_expression(const ResolvedConfig& config, const TokenStream& root, Span start);

// `#[allow(…)] { return BUILDER.enable_all().build().expect(…).block_on(body); }`
// at `end`, but for the builder and the `body` at the call site.
TokenStream block_on_epilogue(TokenStream builder, Span end);

// `#[::core::prelude::v1::test]` at the call site.
TokenStream test_preamble();

// `let body = async BODY;` at the call site, and for a test the pinned
// re-binding of `body` as a `dyn Future` whose `Output` is `output` (the
// return type with its spans; `()` at the call site without one). `body` is
// the body's brace group. The stream has room for block_on_epilogue's trees
// to be appended.
TokenStream body_prologue(TokenStream body, bool for_test, const TokenStream& root,
                          Option<TokenStream> output);

}  // namespace rillo::entry
