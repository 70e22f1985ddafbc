#pragma once

#include "base/utility.h"

namespace rillo {

struct NoneType {
  explicit constexpr NoneType(int) {}
};
// The empty Option.
inline constexpr NoneType NONE{0};

namespace detail {

// Where an Option keeps its value. A trivially copyable value sits in a
// union, so that such Options work in constant expressions; any other in
// bytes of its own, so that an empty Option of it is still a literal (a
// constant such as a configuration without a path needs no destructor run at
// exit, which the core could not register without the C++ runtime).
template <class T, bool TRIVIAL = __is_trivially_copyable(T)>
struct OptionSlot {
  struct Empty {};
  union {
    Empty empty;
    T value;
  };
  constexpr OptionSlot() : empty{} {}
  constexpr OptionSlot(const T& v) : value(v) {}
  constexpr OptionSlot(T&& v) : value(rillo::move(v)) {}
  constexpr T& get() { return value; }
  constexpr const T& get() const { return value; }
  constexpr void* address() { return &value; }
};

template <class T>
struct OptionSlot<T, false> {
  alignas(T) unsigned char bytes[sizeof(T)]{};
  constexpr OptionSlot() = default;
  OptionSlot(const T& v) { RILLO_PLACE(bytes) T(v); }
  OptionSlot(T&& v) { RILLO_PLACE(bytes) T(rillo::move(v)); }
  T& get() { return *__builtin_launder(reinterpret_cast<T*>(bytes)); }
  const T& get() const { return *__builtin_launder(reinterpret_cast<const T*>(bytes)); }
  void* address() { return bytes; }
};

}  // namespace detail

// A value or nothing.
template <class T>
class Option {
 public:
  constexpr Option() = default;
  constexpr Option(NoneType) {}
  constexpr Option(const T& value) : slot_(value), has_(true) {}
  constexpr Option(T&& value) : slot_(rillo::move(value)), has_(true) {}
  Option(const Option& other) {
    if (other.has_) emplace(other.slot_.get());
  }
  Option(Option&& other) noexcept {
    if (other.has_) emplace(rillo::move(other.slot_.get()));
  }
  Option& operator=(const Option& other) {
    if (this != &other) {
      reset();
      if (other.has_) emplace(other.slot_.get());
    }
    return *this;
  }
  Option& operator=(Option&& other) noexcept {
    if (this != &other) {
      reset();
      if (other.has_) emplace(rillo::move(other.slot_.get()));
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
    return slot_.get();
  }
  constexpr const T& operator*() const& {
    RILLO_CHECK(has_);
    return slot_.get();
  }
  constexpr T&& operator*() && {
    RILLO_CHECK(has_);
    return rillo::move(slot_.get());
  }
  constexpr T* operator->() {
    RILLO_CHECK(has_);
    return &slot_.get();
  }
  constexpr const T* operator->() const {
    RILLO_CHECK(has_);
    return &slot_.get();
  }
  constexpr T& value() & { return **this; }
  constexpr const T& value() const& { return **this; }
  constexpr T&& value() && { return rillo::move(**this); }
  T value_or(T fallback) const& { return has_ ? slot_.get() : rillo::move(fallback); }

  template <class... Args>
  T& emplace(Args&&... args) {
    reset();
    RILLO_PLACE(slot_.address()) T(rillo::forward<Args>(args)...);
    has_ = true;
    return slot_.get();
  }
  constexpr void reset() {
    if (has_) {
      slot_.get().~T();
      has_ = false;
    }
  }

  friend constexpr bool operator==(const Option& a, const Option& b) {
    if (a.has_ != b.has_) return false;
    return !a.has_ || a.slot_.get() == b.slot_.get();
  }
  friend constexpr bool operator==(const Option& a, NoneType) { return !a.has_; }

 private:
  detail::OptionSlot<T> slot_;
  bool has_ = false;
};

}  // namespace rillo
