#include "entry/statements.h"

#include <type_traits>
#include <utility>

namespace rillo::entry {
namespace {

// `Contents` is a const or a mutable stream; the trees of a mutable one are
// moved.
template <class Contents>
std::vector<TokenStream> split(Contents& contents, std::size_t first) {
  std::vector<TokenStream> statements;
  std::size_t start = first;
  for (std::size_t i = first; i < contents.size(); ++i) {
    const Punct* punct = contents[i].punct();
    const bool semicolon = punct != nullptr && punct->ch == ';';
    if (!semicolon && i + 1 < contents.size()) continue;
    // Each statement is sized once: growing it tree by tree moved every
    // tree again at each reallocation.
    TokenStream& statement = statements.emplace_back();
    statement.reserve(i + 1 - start);
    for (std::size_t k = start; k < i; ++k) {
      if constexpr (std::is_const_v<Contents>) {
        statement.push_back(contents[k]);
      } else {
        statement.push_back(std::move(contents[k]));
      }
    }
    if (semicolon) {
      statement.push_back(Punct{';', Spacing::Alone, punct->span});
    } else if constexpr (std::is_const_v<Contents>) {
      statement.push_back(contents[i]);
    } else {
      statement.push_back(std::move(contents[i]));
    }
    start = i + 1;
  }
  return statements;
}

}  // namespace

std::vector<TokenStream> split_statements(const TokenStream& contents, std::size_t first) {
  return split(contents, first);
}

std::vector<TokenStream> split_statements(TokenStream&& contents, std::size_t first) {
  std::vector<TokenStream> statements = split(contents, first);
  contents.clear();
  return statements;
}

}  // namespace rillo::entry
