#pragma once

#include "base/platform.h"
#include "base/str.h"
#include "base/utility.h"

namespace rillo {

// An owned, growable text, always followed by a NUL byte. Up to LOCAL
// characters live in the object itself (most identifiers and literals), so
// that it allocates nothing; a move then copies them.
class String {
 public:
  static constexpr size_t npos = Str::npos;
  static constexpr size_t LOCAL = 15;

  String() { local_[0] = 0; }
  String(Str text) : String() { append(text); }
  String(const char* text) : String(Str(text)) {}
  String(const char* data, size_t size) : String(Str(data, size)) {}
  String(size_t count, char ch) : String() { append(count, ch); }
  // From the standard strings, in tests and tools.
  template <class S>
    requires requires(const S& s) {
      { s.data() } -> CharPointer;
      s.size();
      typename S::traits_type;
    }
  String(const S& s) : String(Str(s.data(), s.size())) {}
  String(const String& other) : String(Str(other)) {}
  String(String&& other) noexcept : String() { take(other); }
  String& operator=(const String& other) {
    if (this != &other) {
      size_ = 0;
      append(other);
    }
    return *this;
  }
  String& operator=(String&& other) noexcept {
    if (this != &other) {
      release();
      data_ = local_;
      size_ = 0;
      take(other);
    }
    return *this;
  }
  ~String() { release(); }

  template <class T>
    requires requires { typename T::traits_type; }
  operator T() const {
    return T(data_, size_);
  }

  const char* data() const { return data_; }
  char* data() { return data_; }
  const char* c_str() const { return data_; }
  size_t size() const { return size_; }
  size_t capacity() const { return is_local() ? LOCAL : capacity_; }
  bool empty() const { return size_ == 0; }
  const char* begin() const { return data_; }
  const char* end() const { return data_ + size_; }
  char* begin() { return data_; }
  char* end() { return data_ + size_; }

  char operator[](size_t i) const {
    RILLO_CHECK(i < size_);
    return data_[i];
  }
  char& operator[](size_t i) {
    RILLO_CHECK(i < size_);
    return data_[i];
  }
  char front() const { return (*this)[0]; }
  char back() const { return (*this)[size_ - 1]; }
  char& back() { return (*this)[size_ - 1]; }

  void reserve(size_t capacity) {
    if (capacity > this->capacity()) grow_to(capacity);
  }
  void clear() {
    size_ = 0;
    data_[0] = 0;
  }
  void push_back(char ch) {
    if (size_ == capacity()) grow_to(capacity() * 2);
    data_[size_++] = ch;
    data_[size_] = 0;
  }
  void pop_back() {
    RILLO_CHECK(size_ != 0);
    data_[--size_] = 0;
  }
  String& append(Str text) {
    if (text.empty()) return *this;
    if (overlaps(text)) return append(String(text));
    make_room(text.size());
    platform::move_bytes(data_ + size_, text.data(), text.size());
    size_ += text.size();
    data_[size_] = 0;
    return *this;
  }
  String& append(size_t count, char ch) {
    if (count == 0) return *this;
    make_room(count);
    platform::fill(data_ + size_, ch, count);
    size_ += count;
    data_[size_] = 0;
    return *this;
  }
  String& operator+=(Str text) { return append(text); }
  String& operator+=(char ch) {
    push_back(ch);
    return *this;
  }
  String& erase(size_t pos, size_t count = npos) {
    RILLO_CHECK(pos <= size_);
    size_t rest = size_ - pos;
    if (count >= rest) {
      truncate(pos);
    } else {
      platform::move_bytes(data_ + pos, data_ + pos + count, rest - count);
      truncate(size_ - count);
    }
    return *this;
  }

  String substr(size_t pos, size_t count = npos) const { return String(view().substr(pos, count)); }
  size_t find(char ch, size_t pos = 0) const { return view().find(ch, pos); }
  size_t find(Str needle, size_t pos = 0) const { return view().find(needle, pos); }
  size_t rfind(char ch) const { return view().rfind(ch); }
  size_t rfind(Str needle, size_t pos = npos) const { return view().rfind(needle, pos); }
  size_t find_first_not_of(Str set, size_t pos = 0) const { return view().find_first_not_of(set, pos); }
  bool starts_with(Str prefix) const { return view().starts_with(prefix); }
  bool starts_with(char ch) const { return view().starts_with(ch); }
  bool ends_with(Str suffix) const { return view().ends_with(suffix); }
  bool ends_with(char ch) const { return view().ends_with(ch); }

  Str view() const { return Str(data_, size_); }

 private:
  // Keeps the first `size` characters, at most all of them.
  void truncate(size_t size) {
    if (size < size_) {
      size_ = size;
      data_[size_] = 0;
    }
  }
  bool is_local() const { return data_ == local_; }
  // True when `text` lies in this string's own characters, which growing
  // would move. Compared as addresses: `text` may point anywhere.
  bool overlaps(Str text) const {
    auto at = reinterpret_cast<size_t>(text.data());
    auto from = reinterpret_cast<size_t>(data_);
    return at >= from && at <= from + size_;
  }
  // Takes `other`'s text, leaving it empty; this one is empty and local.
  void take(String& other) {
    if (other.is_local()) {
      platform::copy(local_, other.local_, LOCAL + 1);
    } else {
      data_ = other.data_;
      capacity_ = other.capacity_;
      other.data_ = other.local_;
    }
    size_ = other.size_;
    other.size_ = 0;
    other.local_[0] = 0;
  }
  void make_room(size_t more) {
    if (size_ + more > capacity()) {
      size_t doubled = capacity() * 2;
      grow_to(size_ + more > doubled ? size_ + more : doubled);
    }
  }
  // Room for `capacity` characters and the NUL after them; the text kept.
  void grow_to(size_t capacity) {
    if (is_local()) {
      char* data = static_cast<char*>(platform::allocate_or_trap(capacity + 1));
      platform::copy(data, local_, size_ + 1);
      data_ = data;
    } else {
      data_ = static_cast<char*>(platform::reallocate_or_trap(data_, capacity + 1));
    }
    capacity_ = capacity;
  }
  void release() {
    if (!is_local()) platform::release(data_);
  }

  char* data_ = local_;
  size_t size_ = 0;
  union {
    size_t capacity_;  // when not local
    char local_[LOCAL + 1];
  };
};

inline String operator+(Str a, Str b) {
  String out;
  out.reserve(a.size() + b.size());
  out.append(a);
  out.append(b);
  return out;
}
// A chain `a + b + c` appends to the first sum, not to a copy of it.
template <class S>
  requires IS_SAME<S, String>
String operator+(S&& a, Str b) {
  a.append(b);
  return static_cast<String&&>(a);
}
inline String operator+(Str a, char b) {
  String out(a);
  out.push_back(b);
  return out;
}
inline String operator+(char a, Str b) {
  String out(1, a);
  out.append(b);
  return out;
}

// The decimal digits of `value`.
String to_string(uint64_t value);

}  // namespace rillo
