#pragma once

#include "base/platform.h"
#include "base/sort.h"

namespace rillo::unicode {

// The index of the first entry of `table` for which `in_front` is false,
// `in_front` being true for a prefix of the table and false after it.
template <class T, size_t N, class InFront>
constexpr size_t partition_point(const T (&table)[N], InFront in_front) {
  return rillo::partition_point(table, N, in_front);
}

template <class T, size_t N>
constexpr size_t table_size(const T (&)[N]) {
  return N;
}

}  // namespace rillo::unicode
