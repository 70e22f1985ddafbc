#pragma once

#include "base/platform.h"

namespace rillo {

namespace detail {
template <class P>
inline constexpr bool IS_CHAR_POINTER = false;
template <>
inline constexpr bool IS_CHAR_POINTER<const char*> = true;
template <>
inline constexpr bool IS_CHAR_POINTER<char*> = true;
}  // namespace detail

template <class P>
concept CharPointer = detail::IS_CHAR_POINTER<P>;

constexpr size_t c_string_length(const char* text) {
#if defined(__GNUC__) || defined(__clang__)
  if (!__builtin_is_constant_evaluated()) return platform::length(text);
#endif
  size_t n = 0;
  while (text[n] != 0) ++n;
  return n;
}

// A read-only view of characters that someone else owns: passed by value,
// never null-terminated by contract. Converts from anything with `data()`
// and `size()` (String, and in tests and tools the standard strings), and to
// the standard strings, so that the core's headers work beside them.
class Str {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);

  constexpr Str() = default;
  constexpr Str(const char* data, size_t size) : data_(data), size_(size) {}
  constexpr Str(const char* text) : data_(text), size_(c_string_length(text)) {}
  template <class S>
    requires requires(const S& s) {
      { s.data() } -> CharPointer;
      s.size();
    }
  constexpr Str(const S& s) : data_(s.data()), size_(s.size()) {}

  // To std::string and std::string_view, which are told apart from other
  // types by their traits.
  template <class T>
    requires requires { typename T::traits_type; }
  operator T() const {
    return T(data_, size_);
  }

  constexpr const char* data() const { return data_; }
  constexpr size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr const char* begin() const { return data_; }
  constexpr const char* end() const { return data_ + size_; }

  constexpr char operator[](size_t i) const {
    RILLO_CHECK(i < size_);
    return data_[i];
  }
  constexpr char front() const { return (*this)[0]; }
  constexpr char back() const { return (*this)[size_ - 1]; }

  // From `pos` (at most the size), at most `n` characters.
  constexpr Str substr(size_t pos, size_t n = npos) const {
    RILLO_CHECK(pos <= size_);
    size_t rest = size_ - pos;
    return Str(data_ + pos, n < rest ? n : rest);
  }
  constexpr void remove_prefix(size_t n) {
    RILLO_CHECK(n <= size_);
    data_ += n;
    size_ -= n;
  }

  constexpr size_t find(char ch, size_t pos = 0) const {
    for (size_t i = pos; i < size_; ++i) {
      if (data_[i] == ch) return i;
    }
    return npos;
  }
  constexpr size_t find(Str needle, size_t pos = 0) const {
    if (needle.size_ > size_) return npos;
    for (size_t i = pos; i + needle.size_ <= size_; ++i) {
      if (same(Str(data_ + i, needle.size_), needle)) return i;
    }
    return npos;
  }
  // The last start of `needle` at or before `pos`.
  constexpr size_t rfind(Str needle, size_t pos = npos) const {
    if (needle.size_ > size_) return npos;
    size_t i = size_ - needle.size_ < pos ? size_ - needle.size_ : pos;
    for (;; --i) {
      if (same(Str(data_ + i, needle.size_), needle)) return i;
      if (i == 0) return npos;
    }
  }
  constexpr size_t rfind(char ch) const {
    for (size_t i = size_; i > 0; --i) {
      if (data_[i - 1] == ch) return i - 1;
    }
    return npos;
  }
  constexpr size_t find_first_not_of(char ch, size_t pos = 0) const { return find_first_not_of(Str(&ch, 1), pos); }
  // The first index from `pos` whose character is not in `set`.
  constexpr size_t find_first_not_of(Str set, size_t pos = 0) const {
    for (size_t i = pos; i < size_; ++i) {
      if (set.find(data_[i]) == npos) return i;
    }
    return npos;
  }

  constexpr bool starts_with(Str prefix) const {
    return prefix.size_ <= size_ && same(Str(data_, prefix.size_), prefix);
  }
  constexpr bool starts_with(char ch) const { return size_ != 0 && data_[0] == ch; }
  constexpr bool ends_with(Str suffix) const {
    return suffix.size_ <= size_ && same(Str(data_ + size_ - suffix.size_, suffix.size_), suffix);
  }
  constexpr bool ends_with(char ch) const { return size_ != 0 && data_[size_ - 1] == ch; }

 private:
  static constexpr bool same(Str a, Str b) {
    if (a.size_ != b.size_) return false;
    for (size_t i = 0; i < a.size_; ++i) {
      if (a.data_[i] != b.data_[i]) return false;
    }
    return true;
  }

  const char* data_ = "";
  size_t size_ = 0;
};

constexpr bool operator==(Str a, Str b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a.data()[i] != b.data()[i]) return false;
  }
  return true;
}
// Byte-wise order, as `unsigned char`.
constexpr int compare(Str a, Str b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a.data()[i]), y = static_cast<unsigned char>(b.data()[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}
constexpr bool operator<(Str a, Str b) { return compare(a, b) < 0; }

// Writes the text to a standard output stream (or anything with `write`),
// for the tests and tools, which use the standard library.
template <class Stream>
  requires requires(Stream& stream, const char* data, long size) { stream.write(data, size); }
Stream& operator<<(Stream& stream, Str text) {
  stream.write(text.data(), static_cast<long>(text.size()));
  return stream;
}

}  // namespace rillo
