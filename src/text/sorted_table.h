#pragma once

#include "base/platform.h"

namespace rillo::unicode {

// The index of the first entry of `table` for which `in_front` is false,
// `in_front` being true for a prefix of the table and false after it (a
// binary search; written here rather than taken from <algorithm>, whose
// header costs more compiler work than the tables that use it).
template <class T, size_t N, class InFront>
constexpr size_t partition_point(const T (&table)[N], InFront in_front) {
  size_t lo = 0, hi = N;
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (in_front(table[mid])) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

template <class T, size_t N>
constexpr size_t table_size(const T (&)[N]) {
  return N;
}

}  // namespace rillo::unicode
