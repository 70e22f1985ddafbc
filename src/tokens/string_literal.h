#pragma once

#include "base/string.h"
#include "base/str.h"

namespace rillo {

// The source text of a plain string literal whose value is `value`: quotes,
// backslashes and control characters escaped, everything else as is.
String string_literal_text(Str value);

// The same for UTF-8 text written as Rust's `char::escape_debug` writes each
// of its characters, as the compiler writes the literal of a doc comment:
// `'` escaped too, and a character that does not print (or extends the
// grapheme before it) as `\u{…}`.
String debug_string_literal_text(Str text);

}  // namespace rillo
