#pragma once

#include "base/platform.h"
#include "base/utility.h"
#include "base/vec.h"

namespace rillo {

// The index of the first of the `n` elements at `items` for which
// `in_front` is false, `in_front` being true for a prefix of them and false
// after it (a binary search).
template <class T, class InFront>
constexpr size_t partition_point(const T* items, size_t n, InFront in_front) {
  size_t lo = 0, hi = n;
  while (lo < hi) {
    const size_t mid = lo + (hi - lo) / 2;
    if (in_front(items[mid])) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo;
}

// Sorts `items` by `less`, keeping the order of equal elements: a bottom-up
// merge sort through a buffer of the same size.
template <class T, class Less>
void stable_sort(Vec<T>& items, Less less) {
  const size_t n = items.size();
  if (n < 2) return;
  Vec<T> buffer(items);
  T* from = items.data();
  T* to = buffer.data();
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      const size_t mid = min(lo + width, n), hi = min(lo + 2 * width, n);
      size_t a = lo, b = mid, k = lo;
      while (a < mid && b < hi) to[k++] = less(from[b], from[a]) ? from[b++] : from[a++];
      while (a < mid) to[k++] = from[a++];
      while (b < hi) to[k++] = from[b++];
    }
    T* swap = from;
    from = to;
    to = swap;
  }
  if (from != items.data()) {
    for (size_t i = 0; i < n; ++i) items[i] = from[i];
  }
}

}  // namespace rillo
