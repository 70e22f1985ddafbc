#pragma once

#include "base/platform.h"
#include "base/option.h"
#include "base/str.h"
#include "base/string.h"

namespace rillo::utf8 {

// The offset of the first byte that does not belong to well-formed UTF-8
// (overlong forms, surrogates and code points past U+10FFFF included), or
// none when all of `text` is well-formed.
Option<size_t> first_invalid(Str text);

// The character at byte `pos` of well-formed text and its length in bytes;
// U+0000 with length 0 at the end.
struct Decoded {
  char32_t ch;
  size_t length;
};
Decoded decode(Str text, size_t pos);

// Appends the UTF-8 encoding of `c`.
void append(String& out, char32_t c);

}  // namespace rillo::utf8
