/*
 * Prints a token stream as one line per tree, each with its source range. `dump_tokens` drives a
 * `TreeWalk` and enters each group after writing its line, so the contents follow the group;
 * `span_text` turns a span into a range, or into `call_site` when the map does not know it.
 */
#include "token_dump.h"

#include "tokens/tree_walk.h"
#include "tokens/vocabulary.h"

namespace rillo::expand {

std::string span_text(Span span, const SourceMap& map) {
  const SourceRange* r = map.find(span);
  if (r == nullptr) return "call_site";
  return std::to_string(r->line) + ":" + std::to_string(r->column) + "-" + std::to_string(r->end_line) + ":" +
         std::to_string(r->end_column);
}

std::string dump_tokens(const TokenStream& root, const SourceMap& map) {
  std::string out;
  TreeWalk walk(root);
  while (TreeWalk::Step step = walk.next()) {
    if (step.tree == nullptr) continue;
    const TokenTree& tree = *step.tree;
    // Top-level trees are at depth 1 and get no indent; depth 3 gets four spaces.
    out.append(2 * (walk.depth() - 1), ' ');
    if (const Group* group = tree.group()) {
      std::string_view delimiter = delimiter_chars(group->delimiter());
      out += "group ";
      // A group without delimiter characters is shown as `none`, which keeps the column filled.
      out += delimiter.empty() ? "none" : delimiter;
      out += ' ' + span_text(group->span(), map) + '\n';
      walk.enter(*group);
    } else if (const Ident* ident = tree.ident()) {
      out += "ident " + std::string(ident->raw ? "r#" : "") + ident->text + ' ' + span_text(ident->span, map) + '\n';
    } else if (const Punct* punct = tree.punct()) {
      out += "punct ";
      out += punct->ch;
      out += punct->spacing == Spacing::Joint ? " joint " : " alone ";
      out += span_text(punct->span, map) + '\n';
    } else if (const Literal* literal = tree.literal()) {
      out += "literal " + literal->text + ' ' + span_text(literal->span, map) + '\n';
    }
  }
  return out;
}

}  // namespace rillo::expand
