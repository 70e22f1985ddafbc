#pragma once

#include "base/vec.h"

#include "diag/result.h"
#include "syntax/attribute.h"
#include "syntax/signature.h"
#include "syntax/visibility.h"
#include "tokens/delim_span.h"
#include "tokens/token_stream.h"

namespace rillo::entry {

// A function item whose body is kept as raw statements and never parsed as
// Rust: past the inner attributes at its start the body is only split at
// top-level `;`. The rest of a body that stayed on the compiler's side (a
// foreign invisible group, see bridge/wire.h) is one statement, the spans
// of the real last statement carried by its delimiters' spans.
struct ItemFn {
  Vec<syntax::Attribute> outer_attributes;
  syntax::Visibility visibility;
  syntax::Signature signature;
  DelimSpan brace_span;
  Vec<syntax::Attribute> inner_attributes;
  Vec<TokenStream> statements;
  // The spans of the first and the last tree of the last statement (both
  // the first's for a one-tree statement), the call site without one.
  Span last_start = Span::call_site();
  Span last_end = Span::call_site();

  // Exactly one function item, or the first error met reading it.
  static Result<ItemFn> parse(const TokenStream& tokens);
  // The same, moving the body's trees out of `tokens` once the item has
  // been read (on an error `tokens` is left as it was).
  static Result<ItemFn> parse_taking_body(TokenStream& tokens);

  // The outer attributes in order, then the inner ones.
  Vec<const syntax::Attribute*> attrs() const;

  // One brace group at the body's whole span holding every statement, the
  // statements moved out.
  TokenStream take_body();

  // `preamble`, the attributes (inner ones in outer form), the visibility,
  // the signature as it now stands, and a brace group at the body's span
  // holding `prologue` then `epilogue`. The statements are not printed.
  TokenStream into_tokens(TokenStream preamble, TokenStream prologue, TokenStream epilogue) &&;

 private:
  static Result<ItemFn> parse(const TokenStream& tokens, TokenStream* owner);
};

}  // namespace rillo::entry
