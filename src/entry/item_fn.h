#pragma once

#include <vector>

#include "diag/result.h"
#include "syntax/attribute.h"
#include "syntax/signature.h"
#include "syntax/visibility.h"
#include "tokens/delim_span.h"
#include "tokens/token_stream.h"

namespace rillo::entry {

// A function item whose body is kept as raw statements and never parsed as
// Rust: past the inner attributes at its start the body is only split at
// top-level `;`.
struct ItemFn {
  std::vector<syntax::Attribute> outer_attributes;
  syntax::Visibility visibility;
  syntax::Signature signature;
  DelimSpan brace_span;
  std::vector<syntax::Attribute> inner_attributes;
  std::vector<TokenStream> statements;

  // Exactly one function item, or the first error met reading it.
  static Result<ItemFn> parse(const TokenStream& tokens);
  // The same, moving the body's trees out of `tokens` once the item has
  // been read (on an error `tokens` is left as it was).
  static Result<ItemFn> parse_taking_body(TokenStream& tokens);

  // The outer attributes in order, then the inner ones.
  std::vector<const syntax::Attribute*> attrs() const;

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
