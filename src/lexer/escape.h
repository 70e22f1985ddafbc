#pragma once

#include "base/option.h"
#include "base/string.h"
#include "base/str.h"

#include "lexer/scanner.h"

namespace rillo::lexer {

// The quoted literal forms, whose contents hold escapes or characters a form
// does not allow.
enum class QuoteKind : uint8_t { Char, Byte, Str, ByteStr, CStr, RawStr, RawByteStr, RawCStr };

// Checks the text between the quotes of a literal, which starts at byte
// `offset` of the source, as rustc does: escapes, characters a form does not
// allow, and the one character of a char or byte literal. With `value`, also
// appends the literal's value there when the text passes: escapes resolved
// (the `\x` escape of a byte form as that byte), a line continuation and the
// whitespace after it left out, every other character as written.
//
// A `\` before `\r\n` continues the line as one before `\n` does: source text
// reaches the lexer with `\n` line ends, but a value may be asked of a
// literal built elsewhere.
Option<LexFailure> check_quoted(QuoteKind kind, Str content, size_t offset,
                                       String* value = nullptr);

}  // namespace rillo::lexer
