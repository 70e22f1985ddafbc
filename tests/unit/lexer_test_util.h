#pragma once

#include <string>
#include <vector>

#include "lexer/lexer.h"

namespace rillo::testing {

inline std::string range_text(const SourceMap& map, Span span) {
  const SourceRange* r = map.find(span);
  if (r == nullptr) return "call_site";
  return std::to_string(r->line) + ":" + std::to_string(r->column) + "-" + std::to_string(r->end_line) + ":" +
         std::to_string(r->end_column);
}

// One line per token tree, group contents indented: `ident r#fn 1:1-1:5`,
// `punct + joint 1:1-1:2`, `literal "a" 1:1-1:4`,
// `group () 1:1-1:3 open 1:1-1:2 close 1:2-1:3`.
inline std::string describe(const TokenStream& stream, const SourceMap& map, int depth = 0) {
  std::string out;
  std::string indent(2 * depth, ' ');
  for (const TokenTree& tree : stream) {
    out += indent;
    if (const Group* g = tree.group()) {
      const char* d = g->delimiter() == Delimiter::Parenthesis ? "()"
                      : g->delimiter() == Delimiter::Bracket   ? "[]"
                      : g->delimiter() == Delimiter::Brace     ? "{}"
                                                               : "none";
      out += std::string("group ") + d + " " + range_text(map, g->span()) + " open " + range_text(map, g->span_open()) +
             " close " + range_text(map, g->span_close()) + "\n";
      out += describe(g->stream(), map, depth + 1);
    } else if (const Ident* i = tree.ident()) {
      out += "ident " + std::string(i->raw ? "r#" : "") + i->text + " " + range_text(map, i->span) + "\n";
    } else if (const Punct* p = tree.punct()) {
      out += std::string("punct ") + p->ch + (p->spacing == Spacing::Joint ? " joint " : " alone ") +
             range_text(map, p->span) + "\n";
    } else if (const Literal* l = tree.literal()) {
      out += "literal " + l->text + " " + range_text(map, l->span) + "\n";
    }
  }
  return out;
}

}  // namespace rillo::testing
