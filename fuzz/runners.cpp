#include "runners.h"

#include <string_view>

#include "lexer/lexer.h"
#include "tree_gen.h"

namespace rillo::fuzz {

Violation run_trees(Bytes bytes) {
  GeneratedCall call = generate_call(bytes);
  return check_every_macro(call.args, call.item);
}

namespace {

std::string_view text_of(Bytes bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

Violation run_lexer(Bytes bytes) { return check_lex(text_of(bytes)); }

Violation run_macros(Bytes bytes) {
  std::string_view text = text_of(bytes);
  std::string_view args, item = text;
  if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    args = text.substr(0, nul);
    item = text.substr(nul + 1);
  }
  SourceMap map;
  Result<TokenStream> args_tokens = lex(args, map);
  Result<TokenStream> item_tokens = lex(item, map);
  if (!args_tokens || !item_tokens) return std::nullopt;
  return check_every_macro(*args_tokens, *item_tokens);
}

}  // namespace rillo::fuzz
