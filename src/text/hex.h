#pragma once

#include "base/string.h"

// Decimal and hexadecimal digits, and the `\x…` and `\u{…}` forms Rust's
// escapes write them in.
namespace rillo::hex {

constexpr bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }
constexpr bool is_hex_digit(char32_t c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// The value of a hexadecimal digit. Precondition: is_hex_digit(c).
constexpr int digit_value(char32_t c) {
  return is_digit(c) ? static_cast<int>(c - '0') : static_cast<int>((c | 0x20) - 'a' + 10);
}

inline constexpr char LOWER_DIGITS[] = "0123456789abcdef";

// Appends `\x` and the byte as two lower-case digits: `\x7f`.
inline void append_byte_escape(String& out, unsigned char byte) {
  out += "\\x";
  out += LOWER_DIGITS[byte >> 4];
  out += LOWER_DIGITS[byte & 0xf];
}

// Appends `\u{…}` holding the code point in lower-case digits without
// leading zeros: `\u{301}`.
inline void append_unicode_escape(String& out, char32_t c) {
  out += "\\u{";
  int shift = 28;
  while (shift > 0 && (c >> shift) == 0) shift -= 4;
  for (; shift >= 0; shift -= 4) out += LOWER_DIGITS[(c >> shift) & 0xf];
  out += '}';
}

}  // namespace rillo::hex
