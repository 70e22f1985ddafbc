#include "entry/statements.h"

#include <utility>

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
    for (std::size_t k = start; k < i; ++k) statement.push_back(contents[k]);
    if (semicolon) {
      statement.push_back(Punct{';', Spacing::Alone, punct->span});
    } else {
      statement.push_back(contents[i]);
    }
    start = i + 1;
  }
  return statements;
}

// The same statements, each moved out in one piece: the `;` are made alone
// in place, then the statements are taken off the end, last first.
std::vector<TokenStream> split_statements(TokenStream&& contents, std::size_t first) {
  std::size_t count = 0;
  for (std::size_t i = first; i < contents.size(); ++i) {
    Punct* punct = contents[i].punct();
    if (punct != nullptr && punct->ch == ';') {
      punct->spacing = Spacing::Alone;
      ++count;
    } else if (i + 1 == contents.size()) {
      ++count;
    }
  }
  std::vector<TokenStream> statements(count);
  for (std::size_t i = contents.size(); i-- > first;) {
    if (i == first || is_punct(contents[i - 1], ';')) statements[--count] = contents.take_from(i);
  }
  contents.clear();
  return statements;
}

}  // namespace rillo::entry
