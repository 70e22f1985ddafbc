#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tokens/span.h"
#include "tokens/token_stream.h"

// The token builder: appends tokens to a stream, each at the call site unless
// a span is given.
namespace rillo::quote {

void push_ident(TokenStream& out, std::string_view text, Span span = Span::call_site());

// An operator of one or more characters, one punctuation token per character,
// joint before the last (`::` is `:` joint then `:` alone).
void push_punct(TokenStream& out, std::string_view op, Span span = Span::call_site());

// A group whose span (whole, open and close) is `span`.
void push_group(TokenStream& out, Delimiter delimiter, TokenStream inner, Span span = Span::call_site());

// A plain string literal whose value reads back as `value` exactly.
void push_str(TokenStream& out, std::string_view value, Span span = Span::call_site());

// A decimal integer literal with an optional type suffix, such as `4usize`.
void push_int(TokenStream& out, std::uint64_t value, std::string_view suffix = {},
              Span span = Span::call_site());

void push_stream(TokenStream& out, const TokenStream& tokens);
void push_stream(TokenStream& out, TokenStream&& tokens);

// The tokens a syntax node prints to; nodes print through `to_tokens`.
template <class Node>
void push_node(TokenStream& out, const Node& node) {
  node.to_tokens(out);
}

}  // namespace rillo::quote
