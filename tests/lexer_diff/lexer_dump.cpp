// Prints the tokens of a file as `lex` reads them, in the format of dump.rs:
// one tree per line, group contents indented, spans as L:C-L:C.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "lexer/lexer.h"
#include "tokens/tree_walk.h"
#include "tokens/vocabulary.h"

namespace {

// A span without a range in the map prints as `call_site`, so the result of find() is tested
// before it is read.
std::string span_text(const rillo::SourceMap& map, rillo::Span span) {
  const rillo::SourceRange* r = map.find(span);
  if (r == nullptr) return "call_site";
  return std::to_string(r->line) + ":" + std::to_string(r->column) + "-" + std::to_string(r->end_line) + ":" +
         std::to_string(r->end_column);
}

void dump(const rillo::TokenStream& root, const rillo::SourceMap& map, std::ostream& out) {
  rillo::TreeWalk walk(root);
  while (rillo::TreeWalk::Step step = walk.next()) {
    // The end of a stream prints nothing: the smaller indentation of whatever line follows shows
    // that the group is over.
    if (step.tree == nullptr) continue;
    const rillo::TokenTree& tree = *step.tree;
    // depth() counts the top level, so its trees get no spaces and those inside two groups get 2 *
    // (3 - 1) = 4. Taken before enter(), which would indent the group's own line one level too
    // far.
    std::string indent(2 * (walk.depth() - 1), ' ');
    if (const rillo::Group* g = tree.group()) {
      std::string_view d = rillo::delimiter_chars(g->delimiter());
      out << indent << "group " << (d.empty() ? "none" : d) << ' ' << span_text(map, g->span()) << " open "
          << span_text(map, g->span_open()) << " close " << span_text(map, g->span_close()) << '\n';
      walk.enter(*g);
    } else if (const rillo::Ident* i = tree.ident()) {
      out << indent << "ident " << (i->raw ? "r#" : "") << i->text << ' ' << span_text(map, i->span) << '\n';
    } else if (const rillo::Punct* p = tree.punct()) {
      out << indent << "punct " << p->ch << ' ' << (p->spacing == rillo::Spacing::Joint ? "joint" : "alone") << ' '
          << span_text(map, p->span) << '\n';
    } else if (const rillo::Literal* l = tree.literal()) {
      out << indent << "literal " << l->text << ' ' << span_text(map, l->span) << '\n';
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: lexer_dump FILE\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << '\n';
    return 2;
  }
  std::stringstream text;
  // For an empty file this sets failbit on `text`, but str() still gives lex the empty string.
  text << in.rdbuf();
  rillo::SourceMap map;
  auto tokens = rillo::lex(text.str(), map);
  if (!tokens) {
    // A lexing error goes to standard output, in place of the dump, with exit status 1; status 2
    // is kept for a wrong call or an unreadable file.
    std::cout << "error " << tokens.error().message() << ' ' << span_text(map, tokens.error().start()) << '\n';
    return 1;
  }
  dump(*tokens, map, std::cout);
  return 0;
}
