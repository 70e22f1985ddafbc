#include "tokens/vocabulary.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rillo {

std::uint8_t keyword_roles(std::string_view word) {
  // A binary search written out: <algorithm> would cost every unit that
  // includes vocabulary.h more than the rest of it.
  std::size_t lo = 0, hi = KEYWORD_COUNT;  // the first spelling not below `word` is in [lo, hi]
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (KEYWORDS[mid].spelling < word) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo != KEYWORD_COUNT && KEYWORDS[lo].spelling == word ? KEYWORDS[lo].roles : 0;
}

}  // namespace rillo
