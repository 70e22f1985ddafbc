/*
 * Checks, reads and writes UTF-8 one character at a time, keeping no state between calls. The full
 * check is first_invalid; decode repeats none of its tests for form or range, so it relies on text
 * that has passed them. For a single code point, append does the reverse of decode.
 */
#include "text/utf8.h"

#include "base/string.h"

namespace rillo::utf8 {

Option<size_t> first_invalid(Str text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    auto b = static_cast<unsigned char>(text[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    size_t length;
    char32_t min;
    char32_t c;
    if ((b & 0xe0) == 0xc0) {
      length = 2, min = 0x80, c = b & 0x1f;
    } else if ((b & 0xf0) == 0xe0) {
      length = 3, min = 0x800, c = b & 0x0f;
    } else if ((b & 0xf8) == 0xf0) {
      length = 4, min = 0x10000, c = b & 0x07;
    } else {
      return i;
    }
    // Since i < n here, the subtraction cannot wrap. A sequence cut short is reported at its lead
    // byte.
    if (n - i < length) return i;
    for (size_t k = 1; k < length; ++k) {
      auto cont = static_cast<unsigned char>(text[i + k]);
      if ((cont & 0xc0) != 0x80) return i;
      c = (c << 6) | (cont & 0x3f);
    }
    // The bytes C0 80 give c = 0, below the 0x80 that two bytes must reach.
    if (c < min || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) return i;
    i += length;
  }
  return NONE;
}

Decoded decode(Str text, size_t pos) {
  if (pos >= text.size()) return {0, 0};
  auto b = static_cast<unsigned char>(text[pos]);
  if (b < 0x80) return {b, 1};
  size_t length = b >= 0xf0 ? 4 : b >= 0xe0 ? 3 : 2;
  // The shift leaves the mask of the lead byte's payload: 0x1f, 0x0f or 0x07 for 2, 3 or 4 bytes.
  char32_t c = b & (0x7f >> length);
  for (size_t k = 1; k < length && pos + k < text.size(); ++k) {
    c = (c << 6) | (static_cast<unsigned char>(text[pos + k]) & 0x3f);
  }
  return {c, length};
}

void append(String& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

}  // namespace rillo::utf8
