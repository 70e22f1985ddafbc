/*
 * Pairs a pointer with a count and copies no elements, so a view is valid only while its owner
 * lives and keeps its storage in place. MutSlice converts to Slice through the constructor for
 * containers, having data() and size() itself.
 */
#pragma once

#include "base/platform.h"

namespace rillo {

// Views of consecutive elements that someone else owns (a Vec, an Array, a
// C array), passed by value. Slice reads them; MutSlice may change them.
template <class T>
class MutSlice {
 public:
  constexpr MutSlice() = default;
  constexpr MutSlice(T* data, size_t size) : data_(data), size_(size) {}
  template <size_t N>
  constexpr MutSlice(T (&array)[N]) : data_(array), size_(N) {}
  // Takes an lvalue, so a temporary container does not bind here.
  template <class C>
    requires requires(C& c) {
      c.data();
      c.size();
    }
  constexpr MutSlice(C& container) : data_(container.data()), size_(container.size()) {}

  constexpr T* data() const { return data_; }
  constexpr size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr T* begin() const { return data_; }
  constexpr T* end() const { return data_ + size_; }
  // Const applies to the view, not to its elements: a const MutSlice still gives writable ones.
  constexpr T& operator[](size_t i) const {
    RILLO_CHECK(i < size_);
    return data_[i];
  }

 private:
  T* data_ = nullptr;
  size_t size_ = 0;
};

template <class T>
class Slice {
 public:
  constexpr Slice() = default;
  constexpr Slice(const T* data, size_t size) : data_(data), size_(size) {}
  // Takes the whole array: a `Slice<char>` of "ab" has size 3, with the NUL.
  template <size_t N>
  constexpr Slice(const T (&array)[N]) : data_(array), size_(N) {}
  template <class C>
    requires requires(const C& c) {
      c.data();
      c.size();
    }
  // Also binds to temporaries, whose elements may be gone once the full expression ends.
  constexpr Slice(const C& container) : data_(container.data()), size_(container.size()) {}

  constexpr const T* data() const { return data_; }
  constexpr size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr const T* begin() const { return data_; }
  constexpr const T* end() const { return data_ + size_; }
  constexpr const T& operator[](size_t i) const {
    RILLO_CHECK(i < size_);
    return data_[i];
  }
  constexpr const T& front() const { return (*this)[0]; }
  // Needs an element: when empty, `size_ - 1` wraps to the largest size_t, which the check traps
  // in checked builds.
  constexpr const T& back() const { return (*this)[size_ - 1]; }

 private:
  const T* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace rillo
