/*
 * Keeps its elements inside the object in a public member, so it is filled by brace initialization
 * and allocates nothing itself.
 */
#pragma once

#include "base/platform.h"

namespace rillo {

// A fixed-size array that is a value (copied, returned, compared), usable in
// constant expressions.
template <class T, size_t N>
struct Array {
  T items[N];

  static constexpr size_t size() { return N; }
  constexpr T* data() { return items; }
  constexpr const T* data() const { return items; }
  constexpr T* begin() { return items; }
  constexpr T* end() { return items + N; }
  constexpr const T* begin() const { return items; }
  constexpr const T* end() const { return items + N; }
  constexpr T& operator[](size_t i) {
    // The check exists only in RILLO_CHECKED builds; elsewhere the caller alone must keep `i`
    // below N.
    RILLO_CHECK(i < N);
    return items[i];
  }
  constexpr const T& operator[](size_t i) const {
    RILLO_CHECK(i < N);
    return items[i];
  }
};

// Standard C++ has no arrays of length zero. Here both ends are null and equal, so loops run zero
// times, and there is no indexing.
template <class T>
struct Array<T, 0> {
  static constexpr size_t size() { return 0; }
  constexpr T* data() { return nullptr; }
  constexpr const T* data() const { return nullptr; }
  constexpr T* begin() { return nullptr; }
  constexpr T* end() { return nullptr; }
  constexpr const T* begin() const { return nullptr; }
  constexpr const T* end() const { return nullptr; }
};

// Takes the element type from the first value and counts the rest: `Array{1, 2, 3}` is an
// `Array<int, 3>`.
template <class T, class... U>
Array(T, U...) -> Array<T, 1 + sizeof...(U)>;

}  // namespace rillo
