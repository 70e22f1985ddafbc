#include "syntax/cursor.h"

// The tokens a node was read from: the trees between two cursors of one scope.
namespace rillo::syntax {

TokenStream Cursor::tokens_until(const Cursor& end) const {
  // settle() stepped into invisible groups that begin here; take back those
  // that end before `end`, so that they are kept as groups.
  const auto& entries = *entries_;
  uint32_t pos = pos_;
  while (pos > 0 && pos < end.pos_ && entries[pos - 1].tree != nullptr) {
    const Group* group = entries[pos - 1].tree->group();
    if (group == nullptr || group->delimiter() != Delimiter::None || entries[pos - 1].end >= end.pos_) break;
    --pos;
  }
  return trees_between(pos, end);
}

TokenStream Cursor::verbatim_until(const Cursor& end) const { return trees_between(pos_, end); }

// The trees from entry `pos` up to `end`: a group that lies wholly in range
// is taken whole, an invisible group that `end` lies inside (or one begun
// before `pos`) gives only the trees in range.
TokenStream Cursor::trees_between(uint32_t pos, const Cursor& end) const {
  const auto& entries = *entries_;
  TokenStream out;
  while (pos < end.pos_ && pos < end_) {
    const auto& entry = entries[pos];
    if (entry.tree == nullptr) {  // the end of an invisible group begun before `pos`
      ++pos;
      continue;
    }
    const Group* group = entry.tree->group();
    if (group != nullptr && group->delimiter() == Delimiter::None && entry.end >= end.pos_) {
      ++pos;
      continue;
    }
    out.push_back(*entry.tree);
    pos = group != nullptr ? entry.end + 1 : pos + 1;
  }
  return out;
}

}  // namespace rillo::syntax
