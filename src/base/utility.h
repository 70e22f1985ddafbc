#pragma once

#include "base/platform.h"

namespace rillo {

template <class T>
struct RemoveReference {
  using Type = T;
};
template <class T>
struct RemoveReference<T&> {
  using Type = T;
};
template <class T>
struct RemoveReference<T&&> {
  using Type = T;
};

template <class T>
constexpr typename RemoveReference<T>::Type&& move(T&& value) noexcept {
  return static_cast<typename RemoveReference<T>::Type&&>(value);
}

template <class T>
constexpr T&& forward(typename RemoveReference<T>::Type& value) noexcept {
  return static_cast<T&&>(value);
}
template <class T>
constexpr T&& forward(typename RemoveReference<T>::Type&& value) noexcept {
  return static_cast<T&&>(value);
}

template <class T, class U = T>
constexpr T exchange(T& object, U&& value) {
  T old = move(object);
  object = forward<U>(value);
  return old;
}

template <class T>
constexpr const T& min(const T& a, const T& b) {
  return b < a ? b : a;
}

template <class A, class B>
inline constexpr bool IS_SAME = false;
template <class A>
inline constexpr bool IS_SAME<A, A> = true;

template <class A, class B>
struct Pair {
  A first;
  B second;

  constexpr Pair() = default;
  constexpr Pair(A a, B b) : first(move(a)), second(move(b)) {}
  friend constexpr bool operator==(const Pair&, const Pair&) = default;
};

// The tag of the core's placement new, which needs no <new>.
struct PlaceTag {};

}  // namespace rillo

inline void* operator new(rillo::size_t, rillo::PlaceTag, void* at) noexcept { return at; }
inline void operator delete(void*, rillo::PlaceTag, void*) noexcept {}

// Constructs an object in the storage at `at`: `RILLO_PLACE(&slot) T(args)`.
#define RILLO_PLACE(at) ::new (::rillo::PlaceTag{}, static_cast<void*>(at))

namespace rillo {

// One object on the C allocator's heap, and its release (null is fine):
// what new and delete would do, without the C++ runtime.
template <class T, class... Args>
T* new_object(Args&&... args) {
  return RILLO_PLACE(platform::allocate_or_trap(sizeof(T))) T(forward<Args>(args)...);
}
template <class T>
void delete_object(T* object) {
  if (object == nullptr) return;
  object->~T();
  platform::release(object);
}

}  // namespace rillo
