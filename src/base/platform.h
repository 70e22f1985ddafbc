#pragma once

// What the core takes from the platform, declared here and nowhere else: the
// fixed-width integers (as the compiler defines them) and the few C
// functions it calls (allocation; copying, comparing, filling and measuring
// bytes), through the compiler's builtins where it has them. The
// core includes no header from outside src/, so that it builds with nothing
// but a C++20 compiler and links with nothing but the C library.

namespace rillo {

#if defined(__SIZE_TYPE__)
using size_t = __SIZE_TYPE__;
using ptrdiff_t = __PTRDIFF_TYPE__;
using uint8_t = __UINT8_TYPE__;
using uint16_t = __UINT16_TYPE__;
using uint32_t = __UINT32_TYPE__;
using uint64_t = __UINT64_TYPE__;
using int32_t = __INT32_TYPE__;
using int64_t = __INT64_TYPE__;
#else  // MSVC
using size_t = decltype(sizeof(0));
using ptrdiff_t = decltype(static_cast<char*>(nullptr) - static_cast<char*>(nullptr));
using uint8_t = unsigned char;
using uint16_t = unsigned short;
using uint32_t = unsigned int;
using uint64_t = unsigned long long;
using int32_t = int;
using int64_t = long long;
#endif

inline constexpr uint64_t U64_MAX = ~uint64_t{0};

}  // namespace rillo

#if defined(__GNUC__) || defined(__clang__)

namespace rillo::platform {
inline void* allocate(size_t size) { return __builtin_malloc(size); }
inline void* reallocate(void* data, size_t size) { return __builtin_realloc(data, size); }
inline void release(void* data) { __builtin_free(data); }
inline void copy(void* to, const void* from, size_t size) { __builtin_memcpy(to, from, size); }
inline void move_bytes(void* to, const void* from, size_t size) { __builtin_memmove(to, from, size); }
inline int compare(const void* a, const void* b, size_t size) { return __builtin_memcmp(a, b, size); }
inline void fill(void* to, int byte, size_t size) { __builtin_memset(to, byte, size); }
inline size_t length(const char* text) { return __builtin_strlen(text); }
[[noreturn]] inline void trap() { __builtin_trap(); }
}  // namespace rillo::platform

#else  // MSVC: its C library's declarations, which the compiler treats as intrinsics

extern "C" {
void* __cdecl malloc(rillo::size_t);
void* __cdecl realloc(void*, rillo::size_t);
void __cdecl free(void*);
void* __cdecl memcpy(void*, const void*, rillo::size_t);
void* __cdecl memmove(void*, const void*, rillo::size_t);
int __cdecl memcmp(const void*, const void*, rillo::size_t);
rillo::size_t __cdecl strlen(const char*);
void* __cdecl memset(void*, int, rillo::size_t);
[[noreturn]] void __cdecl abort(void);
}
#pragma intrinsic(memcpy, memcmp, memset, strlen)

namespace rillo::platform {
inline void* allocate(size_t size) { return ::malloc(size); }
inline void* reallocate(void* data, size_t size) { return ::realloc(data, size); }
inline void release(void* data) { ::free(data); }
inline void copy(void* to, const void* from, size_t size) { ::memcpy(to, from, size); }
inline void move_bytes(void* to, const void* from, size_t size) { ::memmove(to, from, size); }
inline int compare(const void* a, const void* b, size_t size) { return ::memcmp(a, b, size); }
inline void fill(void* to, int byte, size_t size) { ::memset(to, byte, size); }
inline size_t length(const char* text) { return ::strlen(text); }
[[noreturn]] inline void trap() { ::abort(); }
}  // namespace rillo::platform

#endif

namespace rillo::platform {

// The index of the lowest set bit of a nonzero `bits`.
inline unsigned lowest_bit(uint32_t bits) {
#if defined(__GNUC__) || defined(__clang__)
  return static_cast<unsigned>(__builtin_ctz(bits));
#else
  unsigned index = 0;
  while ((bits & 1) == 0) {
    bits >>= 1;
    ++index;
  }
  return index;
#endif
}

// Memory that must be had: running out of it ends the process, as Rust's
// own allocator does; nothing else in the core may.
inline void* allocate_or_trap(size_t size) {
  void* data = allocate(size == 0 ? 1 : size);
  if (data == nullptr) trap();
  return data;
}
inline void* reallocate_or_trap(void* data, size_t size) {
  void* moved = reallocate(data, size == 0 ? 1 : size);
  if (moved == nullptr) trap();
  return moved;
}

}  // namespace rillo::platform

// The containers check their indices in the test and sanitizer builds, which
// define RILLO_CHECKED; the plug-in's build does not.
#if defined(RILLO_CHECKED)
#define RILLO_CHECK(condition)                       \
  do {                                               \
    if (!(condition)) ::rillo::platform::trap();     \
  } while (0)
#else
#define RILLO_CHECK(condition) \
  do {                         \
  } while (0)
#endif
