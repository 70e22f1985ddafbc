#pragma once

#include "base/utility.h"

namespace rillo {

struct NoneType {
  explicit constexpr NoneType(int) {}
};
// The empty Option.
inline constexpr NoneType NONE{0};

// A value or nothing.
template <class T>
class Option {
 public:
  constexpr Option() : empty_{} {}
  constexpr Option(NoneType) : empty_{} {}
  constexpr Option(const T& value) : value_(value), has_(true) {}
  constexpr Option(T&& value) : value_(rillo::move(value)), has_(true) {}
  Option(const Option& other) : empty_{}, has_(other.has_) {
    if (has_) RILLO_PLACE(&value_) T(other.value_);
  }
  Option(Option&& other) noexcept : empty_{}, has_(other.has_) {
    if (has_) RILLO_PLACE(&value_) T(rillo::move(other.value_));
  }
  Option& operator=(const Option& other) {
    if (this != &other) {
      reset();
      if (other.has_) emplace(other.value_);
    }
    return *this;
  }
  Option& operator=(Option&& other) noexcept {
    if (this != &other) {
      reset();
      if (other.has_) emplace(rillo::move(other.value_));
    }
    return *this;
  }
  Option& operator=(NoneType) {
    reset();
    return *this;
  }
  constexpr ~Option() { reset(); }

  constexpr bool has_value() const { return has_; }
  constexpr explicit operator bool() const { return has_; }

  constexpr T& operator*() & {
    RILLO_CHECK(has_);
    return value_;
  }
  constexpr const T& operator*() const& {
    RILLO_CHECK(has_);
    return value_;
  }
  constexpr T&& operator*() && {
    RILLO_CHECK(has_);
    return rillo::move(value_);
  }
  constexpr T* operator->() {
    RILLO_CHECK(has_);
    return &value_;
  }
  constexpr const T* operator->() const {
    RILLO_CHECK(has_);
    return &value_;
  }
  constexpr T& value() & { return **this; }
  constexpr const T& value() const& { return **this; }
  constexpr T&& value() && { return rillo::move(**this); }
  T value_or(T fallback) const& { return has_ ? value_ : rillo::move(fallback); }

  template <class... Args>
  T& emplace(Args&&... args) {
    reset();
    RILLO_PLACE(&value_) T(rillo::forward<Args>(args)...);
    has_ = true;
    return value_;
  }
  constexpr void reset() {
    if (has_) {
      value_.~T();
      has_ = false;
    }
  }

  friend constexpr bool operator==(const Option& a, const Option& b) {
    if (a.has_ != b.has_) return false;
    return !a.has_ || a.value_ == b.value_;
  }
  friend constexpr bool operator==(const Option& a, NoneType) { return !a.has_; }

 private:
  struct Empty {};
  union {
    Empty empty_;
    T value_;
  };
  bool has_ = false;
};

}  // namespace rillo
