#include "bridge/decode.h"

#include "base/option.h"
#include "base/string.h"
#include "base/vec.h"

#include "bridge/wire.h"
#include "bridge/wire_reader.h"
#include "text/utf8.h"
#include "tokens/delim_span.h"
#include "tokens/vocabulary.h"

namespace rillo::bridge {
namespace {

// Identifier characters in ASCII. Which identifiers are valid is the
// compiler's to judge, which made them: the ones its lexer recovers from an
// error (`r#crate`, `1a` of the lifetime `'1a`) cross as it made them, and
// characters beyond ASCII are left to it too.
bool is_ident_text(Str text, bool raw) {
  if (text == wire::DOLLAR_CRATE) return !raw;
  if (text.empty()) return false;
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    bool ok = byte >= 0x80 || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
              (byte >= '0' && byte <= '9') || byte == '_';
    if (!ok) return false;
  }
  return true;
}

MacroError malformed(Str what, size_t offset) {
  return MacroError::at(Span::call_site(), "malformed token stream: " + String(what) + " at byte " +
                                               to_string(offset));
}

struct OpenGroup {
  DelimSpan spans;
  size_t first;  // where its trees start among the open streams' trees
};

}  // namespace

Result<TokenStream> decode(Str bytes, Foreign foreign) {
  WireReader in(bytes);
  // The trees of the top level and of every group being read, outermost
  // first: a group's trees move into a stream of their exact number when it
  // ends, instead of each stream growing through the powers of two.
  TokenStream trees;
  // A tree takes at least three bytes; room for a usual item's trees open
  // at once.
  trees.reserve(bytes.size() / 3 < 256 ? bytes.size() / 3 : 256);
  Vec<OpenGroup> open;  // the groups being read, innermost last
  Option<size_t> body_with_foreign;  // top-level index of the group holding them

  while (!in.at_end()) {
    const size_t start = in.pos();
    const uint8_t tag = *in.byte();
    switch (tag) {
      case wire::END: {
        if (open.empty()) return malformed("end of a group that was not opened", start);
        const OpenGroup done = open.back();
        open.pop_back();
        trees.push_back(done.spans.group(trees.take_from(done.first)));
        break;
      }
      case wire::GROUP: {
        Option<uint8_t> delimiter = in.byte();
        if (!delimiter) return malformed("truncated group", start);
        if (*delimiter > static_cast<uint8_t>(Delimiter::None)) return malformed("unknown delimiter", start);
        Option<uint32_t> span = in.u32(), open_span = in.u32(), close_span = in.u32();
        if (!span || !open_span || !close_span) return malformed("bad span of a group", start);
        if (open.size() == wire::MAX_DEPTH) {
          return MacroError::at(Span::call_site(), "token stream nested deeper than " +
                                                       to_string(wire::MAX_DEPTH) + " groups");
        }
        open.push_back({{static_cast<Delimiter>(*delimiter), Span::from_handle(*span), Span::from_handle(*open_span),
                         Span::from_handle(*close_span)},
                        trees.size()});
        break;
      }
      case wire::IDENT:
      case wire::RAW_IDENT: {
        const bool raw = tag == wire::RAW_IDENT;
        Option<uint32_t> span = in.u32();
        if (!span) return malformed("bad span of an identifier", start);
        Option<Str> text = in.text();
        if (!text) return malformed("truncated identifier", start);
        if (utf8::first_invalid(*text) || !is_ident_text(*text, raw)) return malformed("invalid identifier", start);
        trees.push_back(Ident{String(*text), raw, Span::from_handle(*span)});
        break;
      }
      case wire::PUNCT_ALONE:
      case wire::PUNCT_JOINT: {
        Option<uint8_t> ch = in.byte();
        if (!ch) return malformed("truncated punctuation", start);
        if (!is_punct_char(*ch)) {
          return malformed("invalid punctuation character", start);
        }
        Option<uint32_t> span = in.u32();
        if (!span) return malformed("bad span of a punctuation", start);
        Spacing spacing = tag == wire::PUNCT_JOINT ? Spacing::Joint : Spacing::Alone;
        trees.push_back(Punct{static_cast<char>(*ch), spacing, Span::from_handle(*span)});
        break;
      }
      case wire::LITERAL: {
        Option<uint32_t> span = in.u32();
        if (!span) return malformed("bad span of a literal", start);
        Option<Str> text = in.text();
        if (!text) return malformed("truncated literal", start);
        if (text->empty() || utf8::first_invalid(*text)) return malformed("invalid literal", start);
        trees.push_back(Literal{String(*text), Span::from_handle(*span)});
        break;
      }
      case wire::FOREIGN: {
        if (foreign == Foreign::Refused) return malformed("unknown tag", start);
        Option<uint8_t> delimiter = in.byte();
        if (!delimiter) return malformed("truncated group", start);
        if (*delimiter > static_cast<uint8_t>(Delimiter::None)) return malformed("unknown delimiter", start);
        Option<uint32_t> span = in.u32(), open_span = in.u32(), close_span = in.u32();
        if (!span || !open_span || !close_span) return malformed("bad span of a group", start);
        const auto kind = static_cast<Delimiter>(*delimiter);
        if (foreign == Foreign::PastTheBound) {
          if (open.size() != wire::MAX_DEPTH) return malformed("foreign group within the nesting bound", start);
          trees.push_back(Group::foreign(kind, Span::from_handle(*span), Span::from_handle(*open_span),
                                         Span::from_handle(*close_span)));
          break;
        }
        if (open.size() != 1 || open.front().spans.delimiter != Delimiter::Brace) {
          return malformed("foreign group outside a function body", start);
        }
        // The rest of the body ends it.
        if (kind == Delimiter::None && !in.at_end() && in.peek() != wire::END) {
          return malformed("trees after the rest of a function body", start);
        }
        // All in one group: the index the open brace group will get.
        // (The top level's trees are those before the open group's.)
        if (body_with_foreign && *body_with_foreign != open.front().first) {
          return malformed("foreign group outside a function body", start);
        }
        body_with_foreign = open.front().first;
        trees.push_back(Group::foreign(kind, Span::from_handle(*span), Span::from_handle(*open_span),
                                           Span::from_handle(*close_span)));
        break;
      }
      default:
        return malformed("unknown tag", start);
    }
  }
  if (!open.empty()) return malformed("unterminated group", in.pos());
  if (body_with_foreign) {
    // The brace group that holds them must be the item's body, its last.
    for (size_t i = trees.size(); i-- > *body_with_foreign + 1;) {
      const Group* later = trees[i].group();
      if (later != nullptr && later->delimiter() == Delimiter::Brace) {
        return malformed("foreign group outside a function body", bytes.size());
      }
    }
  }
  return trees;
}

}  // namespace rillo::bridge
