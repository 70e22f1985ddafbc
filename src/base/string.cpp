/*
 * Peels off decimal digits lowest first, at least one so that 0 gives "0", then appends them in
 * reverse.
 */
#include "base/string.h"

namespace rillo {

String to_string(uint64_t value) {
  // The largest value, 2^64 - 1, has 20 digits.
  char digits[20];
  size_t n = 0;
  do {
    digits[n++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  String out;
  out.reserve(n);
  while (n != 0) out.push_back(digits[--n]);
  return out;
}

}  // namespace rillo
