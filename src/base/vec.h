/*
 * Keeps the elements in one block of raw storage from the platform allocator: slots below `size_`
 * hold live objects, those from there up to `capacity_` are unconstructed. Appending therefore
 * uses placement new and removal calls destructors explicitly. Every path that needs more room
 * ends in `grow_to`, while shrinking and clearing keep the block. Indexed access is checked;
 * `data` and the iterators are not.
 */
#pragma once

#include "base/platform.h"
#include "base/utility.h"

namespace rillo {

// A growable array: pointer, size and capacity, no allocator, no iterator
// classes (a pointer is the iterator). Elements move when it grows, so
// pointers into it last only until the next growth.
template <class T>
class Vec {
 public:
  Vec() = default;
  // `size` default-made elements.
  explicit Vec(size_t size) { resize(size); }
  Vec(const Vec& other) {
    // One allocation of the exact size; `size_` then rises with each copy, so it matches the
    // constructed elements.
    reserve(other.size_);
    for (const T& item : other) RILLO_PLACE(data_ + size_++) T(item);
  }
  Vec(Vec&& other) noexcept : data_(other.data_), size_(other.size_), capacity_(other.capacity_) {
    // The source must give up the block, or both destructors would release it; it stays usable as
    // an empty array.
    other.data_ = nullptr;
    other.size_ = other.capacity_ = 0;
  }
  Vec& operator=(const Vec& other) {
    if (this != &other) {
      // The copy is complete before the old elements are destroyed.
      Vec copy(other);
      *this = rillo::move(copy);
    }
    return *this;
  }
  Vec& operator=(Vec&& other) noexcept {
    if (this != &other) {
      destroy_all();
      platform::release(data_);
      data_ = other.data_;
      size_ = other.size_;
      capacity_ = other.capacity_;
      other.data_ = nullptr;
      other.size_ = other.capacity_ = 0;
    }
    return *this;
  }
  ~Vec() {
    destroy_all();
    platform::release(data_);
  }

  // To a std::vector, in tests and tools.
  template <class V>
    requires requires { typename V::allocator_type; }
  operator V() const {
    return V(begin(), end());
  }

  size_t size() const { return size_; }
  size_t capacity() const { return capacity_; }
  bool empty() const { return size_ == 0; }
  T* data() { return data_; }
  const T* data() const { return data_; }
  T* begin() { return data_; }
  T* end() { return data_ + size_; }
  const T* begin() const { return data_; }
  const T* end() const { return data_ + size_; }

  T& operator[](size_t i) {
    RILLO_CHECK(i < size_);
    return data_[i];
  }
  const T& operator[](size_t i) const {
    RILLO_CHECK(i < size_);
    return data_[i];
  }
  T& front() { return (*this)[0]; }
  const T& front() const { return (*this)[0]; }
  // On an empty array `size_ - 1` wraps to the largest size_t, which fails the bounds check in
  // `operator[]`.
  T& back() { return (*this)[size_ - 1]; }
  const T& back() const { return (*this)[size_ - 1]; }

  void reserve(size_t capacity) {
    if (capacity > capacity_) grow_to(capacity);
  }
  void push_back(const T& item) {
    if (size_ == capacity_) {
      T copy(item);  // `item` may be one of ours, which growing moves
      grow();
      RILLO_PLACE(data_ + size_) T(rillo::move(copy));
    } else {
      RILLO_PLACE(data_ + size_) T(item);
    }
    ++size_;
  }
  void push_back(T&& item) {
    if (size_ == capacity_) {
      T moved(rillo::move(item));
      grow();
      RILLO_PLACE(data_ + size_) T(rillo::move(moved));
    } else {
      RILLO_PLACE(data_ + size_) T(rillo::move(item));
    }
    ++size_;
  }
  template <class... Args>
  T& emplace_back(Args&&... args) {
    if (size_ == capacity_) {
      // Built before growing, since the arguments may refer to an element that growing moves.
      T made(rillo::forward<Args>(args)...);
      grow();
      RILLO_PLACE(data_ + size_) T(rillo::move(made));
    } else {
      RILLO_PLACE(data_ + size_) T(rillo::forward<Args>(args)...);
    }
    return data_[size_++];
  }
  void pop_back() {
    RILLO_CHECK(size_ != 0);
    data_[--size_].~T();
  }
  // Shrinks to `size` elements, or grows with default-made ones.
  void resize(size_t size) {
    while (size_ > size) pop_back();
    // Reserves exactly `size` slots, without the doubling of `grow`; `resize(0)` on a fresh array
    // allocates nothing.
    reserve(size);
    while (size_ < size) RILLO_PLACE(data_ + size_++) T();
  }
  void clear() { destroy_all(); }
  // Removes the elements from index `first` up to `last`, keeping the order.
  void erase(size_t first, size_t last) {
    RILLO_CHECK(first <= last && last <= size_);
    size_t gone = last - first;
    if (gone == 0) return;
    // Closes the gap, then drops the moved-from tail: erasing 1 up to 3 of five elements moves 3
    // and 4 into 1 and 2, and two pops leave three.
    for (size_t i = first; i + gone < size_; ++i) data_[i] = rillo::move(data_[i + gone]);
    for (size_t i = 0; i < gone; ++i) pop_back();
  }

  friend bool operator==(const Vec& a, const Vec& b) {
    if (a.size_ != b.size_) return false;
    for (size_t i = 0; i < a.size_; ++i) {
      if (!(a.data_[i] == b.data_[i])) return false;
    }
    return true;
  }

 private:
  // Doubling keeps appends cheap on average, and the floor of 8 gets it off zero. A capacity of 3
  // grows to 8, one of 5 to 10.
  void grow() { grow_to(capacity_ < 4 ? 8 : capacity_ * 2); }
  void grow_to(size_t capacity) {
    // Such elements may be relocated as plain bytes, with no move or destructor call for each.
    if constexpr (__is_trivially_copyable(T)) {
      data_ = static_cast<T*>(data_ == nullptr ? platform::allocate_or_trap(capacity * sizeof(T))
                                               : platform::reallocate_or_trap(data_, capacity * sizeof(T)));
    } else {
      T* data = static_cast<T*>(platform::allocate_or_trap(capacity * sizeof(T)));
      for (size_t i = 0; i < size_; ++i) {
        RILLO_PLACE(data + i) T(rillo::move(data_[i]));
        data_[i].~T();
      }
      platform::release(data_);
      data_ = data;
    }
    capacity_ = capacity;
  }
  void destroy_all() {
    // Last to first, the reverse of construction. The block and its capacity stay, so a caller
    // that is done with them releases `data_` itself.
    for (size_t i = size_; i > 0; --i) data_[i - 1].~T();
    size_ = 0;
  }

  T* data_ = nullptr;
  size_t size_ = 0;
  size_t capacity_ = 0;
};

}  // namespace rillo
