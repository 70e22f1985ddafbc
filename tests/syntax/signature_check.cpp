// Reads one function item per line and prints, per line, `OK` when its
// signature parses, prints back to the tokens read and is followed by a body
// and nothing else, or `ERR message`.
#include <fstream>
#include <iostream>
#include <string>

#include "lexer/lexer.h"
#include "syntax/signature.h"

namespace {

std::string check(const std::string& line) {
  using namespace rillo;
  using namespace rillo::syntax;
  auto tokens = lex_at(line, Span::call_site());
  if (!tokens) return "ERR lexer: " + tokens.error().message();
  TokenBuffer buffer(*tokens);
  Cursor cursor(buffer);
  Cursor start = cursor;
  auto sig = parse_signature(cursor);
  if (!sig) return "ERR " + sig.error().message();
  TokenStream printed;
  sig->to_tokens(printed);
  if (!(printed == start.tokens_until(cursor))) return "ERR prints back differently";
  auto body = parse_body_group(cursor);
  if (!body) return "ERR " + body.error().message();
  if (!expect_end(cursor).ok()) return "ERR unexpected token";
  return "OK";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: signature_check FILE\n";
    return 2;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "cannot read " << argv[1] << "\n";
    return 2;
  }
  for (std::string line; std::getline(in, line);) std::cout << check(line) << "\n";
  return 0;
}
