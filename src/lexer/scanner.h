#pragma once

#include "base/platform.h"
#include "base/option.h"
#include "base/string.h"
#include "base/str.h"

namespace rillo::lexer {

// The kinds of the raw tokens of Rust source, before delimiters are matched.
enum class RawKind : uint8_t {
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
  size_t start = 0;  // byte offsets into the text, end exclusive
  size_t end = 0;
  bool inner = false;  // a `//!` or `/*!` doc comment
  size_t content_start = 0, content_end = 0;  // doc comment text
};

// Something rustc's lexer refuses, over bytes [start, end) of the text.
struct LexFailure {
  String message;
  size_t start = 0;
  size_t end = 0;
};

// Reads the raw token at byte `pos` (< text.size()) of well-formed UTF-8 with
// `\n` line ends, checking it as rustc does (escapes, digits, prefixes).
struct Scanned {
  RawToken token;
  Option<LexFailure> failure;
};
Scanned scan_token(Str text, size_t pos);

// The byte length of a shebang line at the start of `text`, if there is one.
size_t shebang_length(Str text);

}  // namespace rillo::lexer
