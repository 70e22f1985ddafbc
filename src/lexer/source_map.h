#pragma once

#include "base/platform.h"
#include "base/vec.h"

#include "tokens/span.h"

namespace rillo {

// A region of source text: 1-based line and column (in characters), the end
// exclusive, as rustc's JSON diagnostics give them.
struct SourceRange {
  uint32_t line = 0;
  uint32_t column = 0;
  uint32_t end_line = 0;
  uint32_t end_column = 0;

  friend bool operator==(const SourceRange&, const SourceRange&) = default;
};

// Gives the span handles of lexed text their meaning. Handle 0 stays the call
// site, which has no range here.
class SourceMap {
 public:
  Span add(SourceRange range);
  // The range of a span made by add(), or null (the call site, a foreign span).
  const SourceRange* find(Span span) const;
  size_t size() const { return ranges_.size(); }

 private:
  Vec<SourceRange> ranges_;  // handle h is ranges_[h - 1]
};

}  // namespace rillo
