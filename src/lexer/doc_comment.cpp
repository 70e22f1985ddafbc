#include "lexer/doc_comment.h"

#include "text/hex.h"
#include "text/unicode_tables.h"
#include "text/utf8.h"

namespace rillo::lexer {

std::string escape_debug_literal(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out += '"';
  for (std::size_t i = 0; i < text.size();) {
    utf8::Decoded d = utf8::decode(text, i);
    char32_t c = d.ch;
    switch (c) {
      case '\0': out += "\\0"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\'': out += "\\'"; break;
      default:
        if (unicode::is_grapheme_extend(c) || !unicode::is_printable(c)) {
          hex::append_unicode_escape(out, c);
        } else {
          out.append(text.substr(i, d.length));
        }
    }
    i += d.length;
  }
  out += '"';
  return out;
}

void push_doc_comment(TokenStream& out, std::string_view text, bool inner, Span span) {
  out.push_back(Punct{'#', Spacing::Alone, span});
  if (inner) out.push_back(Punct{'!', Spacing::Alone, span});
  TokenStream attr;
  attr.reserve(3);
  attr.push_back(Ident{"doc", false, span});
  attr.push_back(Punct{'=', Spacing::Alone, span});
  attr.push_back(Literal{escape_debug_literal(text), span});
  out.push_back(Group(Delimiter::Bracket, std::move(attr), span, span, span));
}

}  // namespace rillo::lexer
