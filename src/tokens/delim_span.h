#pragma once

#include "base/utility.h"

#include "tokens/token_stream.h"

namespace rillo {

// What a group read from source keeps beside its trees: its delimiter and the
// spans of the whole group and of each delimiter.
struct DelimSpan {
  Delimiter delimiter = Delimiter::Parenthesis;
  Span whole, open, close;

  static DelimSpan of(const Group& group) {
    return {group.delimiter(), group.span(), group.span_open(), group.span_close()};
  }

  // A group with this delimiter and these spans, holding `stream`.
  Group group(TokenStream stream) const { return Group(delimiter, rillo::move(stream), whole, open, close); }
  void to_tokens(TokenStream& out, TokenStream stream) const { out.push_back(group(rillo::move(stream))); }
};

}  // namespace rillo
