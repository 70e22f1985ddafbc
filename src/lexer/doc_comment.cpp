/*
 * Appends a doc comment in attribute form: an inner one with text ` hi` gives `#`, `!` and `[doc =
 * " hi"]`.
 */
#include "lexer/doc_comment.h"

#include "tokens/string_literal.h"

namespace rillo::lexer {

void push_doc_comment(TokenStream& out, Str text, bool inner, Span span) {
  out.push_back(Punct{'#', Spacing::Alone, span});
  if (inner) out.push_back(Punct{'!', Spacing::Alone, span});
  TokenStream attr;
  attr.reserve(3);
  attr.push_back(Ident{"doc", false, span});
  attr.push_back(Punct{'=', Spacing::Alone, span});
  // Quoted as a literal, since the text may itself hold quotes.
  attr.push_back(Literal{debug_string_literal_text(text), span});
  out.push_back(Group(Delimiter::Bracket, rillo::move(attr), span, span, span));
}

}  // namespace rillo::lexer
