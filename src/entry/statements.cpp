#include "entry/statements.h"

namespace rillo::entry {

std::vector<TokenStream> split_statements(const TokenStream& contents, std::size_t first) {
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
    for (std::size_t k = start; k <= i; ++k) statement.push_back(contents[k]);
    if (semicolon) statement[statement.size() - 1] = TokenTree(Punct{';', Spacing::Alone, punct->span});
    start = i + 1;
  }
  return statements;
}

}  // namespace rillo::entry
