#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rillo::lexer {

// The kinds of the raw tokens of Rust source, before delimiters are matched.
enum class RawKind : std::uint8_t {
  Whitespace,  // whitespace and plain comments
  DocComment,  // content is the text after `///`, `//!`, `/**` or `/*!`
  Ident,
  RawIdent,     // `r#name`
  Lifetime,     // `'name`
  RawLifetime,  // `'r#name`
  Literal,
  Punct,
  Open,
  Close,
};

struct RawToken {
  RawKind kind = RawKind::Whitespace;
  std::size_t start = 0;  // byte offsets into the text, end exclusive
  std::size_t end = 0;
  bool inner = false;  // a `//!` or `/*!` doc comment
  std::size_t content_start = 0, content_end = 0;  // doc comment text
};

// Something rustc's lexer refuses, over bytes [start, end) of the text.
struct LexFailure {
  std::string message;
  std::size_t start = 0;
  std::size_t end = 0;
};

// Reads the raw token at byte `pos` (< text.size()) of well-formed UTF-8 with
// `\n` line ends, checking it as rustc does (escapes, digits, prefixes).
struct Scanned {
  RawToken token;
  std::optional<LexFailure> failure;
};
Scanned scan_token(std::string_view text, std::size_t pos);

// The byte length of a shebang line at the start of `text`, if there is one.
std::size_t shebang_length(std::string_view text);

}  // namespace rillo::lexer
