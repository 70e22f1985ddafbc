/*
 * Binary-searches the sorted keyword table for the first spelling not below the word; any miss
 * yields 0.
 */
#include "tokens/vocabulary.h"

#include "base/platform.h"
#include "base/str.h"

#include "text/sorted_table.h"

namespace rillo {

uint8_t keyword_roles(Str word) {
  const size_t at = unicode::partition_point(KEYWORDS, [word](const Keyword& k) { return k.spelling < word; });
  return at != KEYWORD_COUNT && KEYWORDS[at].spelling == word ? KEYWORDS[at].roles : 0;
}

}  // namespace rillo
