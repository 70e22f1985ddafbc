#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace rillo::utf8 {

// The offset of the first byte that does not belong to well-formed UTF-8
// (overlong forms, surrogates and code points past U+10FFFF included), or
// none when all of `text` is well-formed.
std::optional<std::size_t> first_invalid(std::string_view text);

// The character at byte `pos` of well-formed text and its length in bytes;
// U+0000 with length 0 at the end.
struct Decoded {
  char32_t ch;
  std::size_t length;
};
Decoded decode(std::string_view text, std::size_t pos);

// Appends the UTF-8 encoding of `c`.
void append(std::string& out, char32_t c);

}  // namespace rillo::utf8
