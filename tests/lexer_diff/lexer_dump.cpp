// Prints the tokens of a file as `lex` reads them, in the format of dump.rs:
// one tree per line, group contents indented, spans as L:C-L:C.
#include <fstream>
#include <iostream>
#include <sstream>

#include "lexer/lexer.h"
#include "lexer_test_util.h"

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
  text << in.rdbuf();
  rillo::SourceMap map;
  auto tokens = rillo::lex(text.str(), map);
  if (!tokens) {
    std::cout << "error " << tokens.error().message() << ' ' << rillo::testing::range_text(map, tokens.error().start()) << '\n';
    return 1;
  }
  std::cout << rillo::testing::describe(*tokens, map);
  return 0;
}
