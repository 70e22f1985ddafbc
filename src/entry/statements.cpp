#include "entry/statements.h"

#include "base/utility.h"

namespace rillo::entry {

// Each statement moved out in one piece: the `;` are made alone in place,
// then the statements are taken off the end, last first.
Vec<TokenStream> split_statements(TokenStream&& contents, size_t first) {
  size_t count = 0;
  for (size_t i = first; i < contents.size(); ++i) {
    Punct* punct = contents[i].punct();
    if (punct != nullptr && punct->ch == ';') {
      punct->spacing = Spacing::Alone;
      ++count;
    } else if (i + 1 == contents.size()) {
      ++count;
    }
  }
  Vec<TokenStream> statements(count);
  for (size_t i = contents.size(); i-- > first;) {
    if (i == first || is_punct(contents[i - 1], ';')) statements[--count] = contents.take_from(i);
  }
  contents.clear();
  return statements;
}

Vec<TokenStream> split_statements(const TokenStream& contents, size_t first) {
  return split_statements(TokenStream(contents), first);
}

}  // namespace rillo::entry
