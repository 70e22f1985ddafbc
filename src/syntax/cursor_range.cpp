#include "syntax/cursor.h"

namespace rillo::syntax {

TokenStream Cursor::verbatim_until(const Cursor& end) const {
  const auto& entries = *entries_;
  TokenStream out;
  std::uint32_t pos = pos_;
  while (pos < end.pos_) {
    const auto& entry = entries[pos];
    if (entry.tree == nullptr) {  // the end of an invisible group begun before us
      ++pos;
      continue;
    }
    const Group* group = entry.tree->group();
    if (group == nullptr) {
      out.push_back(*entry.tree);
      ++pos;
    } else if (group->delimiter() == Delimiter::None && entry.end >= end.pos_) {
      ++pos;  // `end` lies inside: take only the part in range
    } else {
      out.push_back(*entry.tree);
      pos = entry.end + 1;
    }
  }
  return out;
}

}  // namespace rillo::syntax
