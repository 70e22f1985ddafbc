#pragma once

#include <optional>
#include <string_view>

#include "lexer/scanner.h"

namespace rillo::lexer {

// The literal forms whose contents rustc checks after scanning them.
enum class QuoteKind : std::uint8_t { Char, Byte, Str, ByteStr, CStr, RawStr, RawByteStr, RawCStr };

// Checks the text between the quotes of a literal, which starts at byte
// `offset` of the source: escapes, characters a form does not allow, and the
// one character of a char or byte literal.
std::optional<LexFailure> check_quoted(QuoteKind kind, std::string_view content, std::size_t offset);

}  // namespace rillo::lexer
