/*
 * Appends hand-built tokens to the end of a caller's stream, one small function per kind of token.
 */
#include "quote/builder.h"

#include "tokens/string_literal.h"

namespace rillo::quote {

void push_ident(TokenStream& out, std::string_view text, Span span) {
  out.push_back(Ident{std::string(text), false, span});
}

void push_punct(TokenStream& out, std::string_view op, Span span) {
  // For `->` this gives `-` joint, then `>` alone; an empty `op` appends nothing.
  for (std::size_t i = 0; i < op.size(); ++i) {
    out.push_back(Punct{op[i], i + 1 < op.size() ? Spacing::Joint : Spacing::Alone, span});
  }
}

void push_group(TokenStream& out, Delimiter delimiter, TokenStream inner, Span span) {
  out.push_back(Group(delimiter, std::move(inner), span));
}

void push_str(TokenStream& out, std::string_view value, Span span) {
  out.push_back(Literal{string_literal_text(value), span});
}

void push_int(TokenStream& out, std::uint64_t value, std::string_view suffix, Span span) {
  std::string text = std::to_string(value);
  // The suffix goes into the same literal token, since a separate one would read as a number
  // followed by an identifier.
  text += suffix;
  out.push_back(Literal{std::move(text), span});
}

void push_stream(TokenStream& out, const TokenStream& tokens) { out.append(tokens); }
void push_stream(TokenStream& out, TokenStream&& tokens) { out.append(std::move(tokens)); }

}  // namespace rillo::quote
