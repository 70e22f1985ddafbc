/*
 * Stores ranges by appending them and resolves handles back to them.
 */
#include "lexer/source_map.h"

namespace rillo {

Span SourceMap::add(SourceRange range) {
  ranges_.push_back(range);
  // Taken after the push, so the first handle is 1.
  return Span::from_handle(static_cast<uint32_t>(ranges_.size()));
}

const SourceRange* SourceMap::find(Span span) const {
  uint32_t handle = span.handle();
  if (handle == 0 || handle > ranges_.size()) return nullptr;
  return &ranges_[handle - 1];
}

}  // namespace rillo
