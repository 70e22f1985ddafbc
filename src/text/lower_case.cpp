#include "text/lower_case.h"

#include "base/array.h"
#include "base/platform.h"

#include "text/sorted_table.h"
#include "text/utf8.h"

namespace rillo::unicode {
namespace {

// Runs of code points whose simple lower-case mapping shifts them by the same
// delta: every `stride`-th code point of [first, last].
struct CaseRun {
  char32_t first;
  char32_t last;
  int32_t delta;
  uint8_t stride;
};

constexpr CaseRun CASE_RUNS[] = {
#include "text/lower_case_table.inc"
};

char32_t lower(char32_t c) {
  // The last run starting at or before `c`.
  const size_t after = partition_point(CASE_RUNS, [c](const CaseRun& r) { return r.first <= c; });
  if (after == 0) return c;
  const CaseRun* run = &CASE_RUNS[after - 1];
  if (c > run->last || (c - run->first) % run->stride != 0) return c;
  return static_cast<char32_t>(static_cast<int32_t>(c) + run->delta);
}

}  // namespace

String lower_case(Str name) {
  String out;
  out.reserve(name.size());
  while (!name.empty()) {
    // Identifier text is well-formed UTF-8; a byte that is not is kept as is.
    size_t valid = utf8::first_invalid(name).value_or(name.size());
    for (size_t i = 0; i < valid;) {
      utf8::Decoded d = utf8::decode(name, i);
      if (d.ch == U'\u0130') {
        out += "i\xCC\x87";  // İ lowers to i and a combining dot above
      } else {
        utf8::append(out, lower(d.ch));
      }
      i += d.length;
    }
    if (valid < name.size()) out += name[valid++];
    name.remove_prefix(valid);
  }
  return out;
}

}  // namespace rillo::unicode
