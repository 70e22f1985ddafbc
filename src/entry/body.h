#pragma once

#include <span>

#include "tokens/token_stream.h"

namespace rillo::entry {

// The spans of a group read from source: the whole group and each delimiter.
struct DelimSpan {
  Span whole;
  Span open;
  Span close;
};

// A borrowed view of a function body as it was written; it must not outlive
// the ItemFn it was taken from.
struct Body {
  DelimSpan brace_span;
  std::span<const TokenStream> statements;

  // One brace group at the body's whole span, holding every statement.
  void to_tokens(TokenStream& out) const;
};

}  // namespace rillo::entry
