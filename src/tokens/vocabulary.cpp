/*
 * Finds a word's roles by binary search of the sorted keyword table.
 */
#include "tokens/vocabulary.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/sorted_table.h"

namespace rillo {

std::uint8_t keyword_roles(std::string_view word) {
  const std::size_t at = unicode::partition_point(KEYWORDS, [word](const Keyword& k) { return k.spelling < word; });
  // A word sorting after every entry gives KEYWORD_COUNT, which must not index the table.
  return at != KEYWORD_COUNT && KEYWORDS[at].spelling == word ? KEYWORDS[at].roles : 0;
}

}  // namespace rillo
