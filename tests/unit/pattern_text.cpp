/*
 * Turns test text into token streams, and token streams into flat lists that tests can compare
 * entry by entry. Groups are walked recursively, with an entry before and after their contents, so
 * nesting survives as matching delimiters.
 */
#include "pattern_text.h"

#include <stdexcept>

#include "lexer/lexer.h"

namespace rillo::testing {
namespace {

void flatten_into(const TokenStream& stream, std::vector<Flat>& out) {
  for (const TokenTree& tree : stream) {
    if (const Group* group = tree.group()) {
      static constexpr const char* OPEN[] = {"(", "{", "[", "<none"};
      static constexpr const char* CLOSE[] = {")", "}", "]", "none>"};
      // The enumerator's value picks the row in both tables, so their order has to follow
      // Delimiter's.
      auto d = static_cast<int>(group->delimiter());
      out.push_back({OPEN[d], group->span_open().handle(), false});
      flatten_into(group->stream(), out);
      out.push_back({CLOSE[d], group->span_close().handle(), false});
    } else if (const Ident* ident = tree.ident()) {
      // The prefix keeps `r#ref` from comparing equal to the keyword `ref`.
      out.push_back({(ident->raw ? "r#" : "") + ident->text, ident->span.handle(), false});
    } else if (const Punct* punct = tree.punct()) {
      out.push_back({std::string(1, punct->ch), punct->span.handle(), punct->spacing == Spacing::Joint});
    } else {
      out.push_back({tree.literal()->text, tree.span().handle(), false});
    }
  }
}

}  // namespace

TokenStream tokens(std::string_view text) {
  SourceMap map;
  Result<TokenStream> stream = lex(text, map);
  if (!stream) throw std::invalid_argument("does not lex: " + stream.error().message());
  return std::move(stream).value();
}

std::vector<Flat> flatten(const TokenStream& stream) {
  std::vector<Flat> out;
  flatten_into(stream, out);
  return out;
}

}  // namespace rillo::testing
