#include "entry/statements.h"

namespace rillo::entry {

std::vector<TokenStream> split_statements(const TokenStream& contents, std::size_t first) {
  std::vector<TokenStream> statements;
  TokenStream buffer;
  for (std::size_t i = first; i < contents.size(); ++i) {
    const TokenTree& tree = contents[i];
    const Punct* punct = tree.punct();
    if (punct == nullptr || punct->ch != ';') {
      buffer.push_back(tree);
      continue;
    }
    buffer.push_back(Punct{';', Spacing::Alone, punct->span});
    statements.push_back(std::move(buffer));
    buffer = TokenStream();
  }
  if (!buffer.empty()) statements.push_back(std::move(buffer));
  return statements;
}

}  // namespace rillo::entry
