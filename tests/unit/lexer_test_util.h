/*
 * Renders spans and token trees as text, so that the lexer tests can compare them with plain
 * strings. `describe` walks the stream in source order and calls `range_text` for every span it
 * prints; both need the map the source was lexed into.
 */
#pragma once

#include <string>
#include <string_view>

#include "lexer/lexer.h"
#include "tokens/tree_walk.h"
#include "tokens/vocabulary.h"

namespace rillo::testing {

inline std::string range_text(const SourceMap& map, Span span) {
  const SourceRange* r = map.find(span);
  // A span the map does not hold is printed as `call_site`, not treated as an error.
  if (r == nullptr) return "call_site";
  return std::to_string(r->line) + ":" + std::to_string(r->column) + "-" + std::to_string(r->end_line) + ":" +
         std::to_string(r->end_column);
}

// One line per token tree, group contents indented: `ident r#fn 1:1-1:5`,
// `punct + joint 1:1-1:2`, `literal "a" 1:1-1:4`,
// `group () 1:1-1:3 open 1:1-1:2 close 1:2-1:3`. The format of the dump of
// rustc's tokens the lexer is compared with (tests/lexer_diff/dump.rs).
inline std::string describe(const TokenStream& stream, const SourceMap& map) {
  std::string out;
  TreeWalk walk(stream);
  while (TreeWalk::Step step = walk.next()) {
    if (step.tree == nullptr) continue;
    // Top-level trees have depth 1 and no indent; each group around a tree adds two spaces.
    out.append(2 * (walk.depth() - 1), ' ');
    if (const Group* g = step.tree->group()) {
      std::string_view d = delimiter_chars(g->delimiter());
      out += "group " + std::string(d.empty() ? "none" : d) + " " + range_text(map, g->span()) + " open " +
             range_text(map, g->span_open()) + " close " + range_text(map, g->span_close()) + "\n";
      // The walk goes into a group only when told to, here after the group's own line, so its
      // contents follow below it.
      walk.enter(*g);
    } else if (const Ident* i = step.tree->ident()) {
      out += "ident " + std::string(i->raw ? "r#" : "") + i->text + " " + range_text(map, i->span) + "\n";
    } else if (const Punct* p = step.tree->punct()) {
      out += std::string("punct ") + p->ch + (p->spacing == Spacing::Joint ? " joint " : " alone ") +
             range_text(map, p->span) + "\n";
    } else if (const Literal* l = step.tree->literal()) {
      out += "literal " + l->text + " " + range_text(map, l->span) + "\n";
    }
  }
  return out;
}

}  // namespace rillo::testing
