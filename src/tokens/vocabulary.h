#pragma once

#include "base/array.h"
#include "base/platform.h"
#include "base/option.h"
#include "base/str.h"

#include "tokens/token_stream.h"

// The words, punctuation characters and delimiters of Rust, each declared
// once with what the layers above need to know of it.
namespace rillo {

namespace keyword {
enum Role : uint8_t {
  // Strict or reserved in the 2018 and later editions: no non-raw identifier
  // may spell it.
  RESERVED = 1 << 0,
  // May start or continue a path (`self::x`, `super::super::y`).
  PATH_SEGMENT = 1 << 1,
  // Refused as a raw identifier or lifetime (`r#self`, `'r#_`).
  NOT_RAW = 1 << 2,
  // Printed apart from a group, `::` or `!` that follows (`let (a, b)`,
  // `dyn ::T`, `if !x`), which would otherwise hug it as a call's name does.
  SPACED = 1 << 3,
  // May begin an expression (`become` and `yield` as unstable compilers read
  // them).
  STARTS_EXPR = 1 << 4,
};
}  // namespace keyword

struct Keyword {
  Str spelling;
  uint8_t roles;
};

// Sorted by spelling. Weak keywords (`union`, `macro_rules`, `safe`, `raw`)
// and the 2024-only `gen` are ordinary identifiers here; `_` and `$crate`
// (the identifier a declarative macro's expansion hands on) are listed for
// their roles.
inline constexpr Keyword KEYWORDS[] = {
    {"$crate", keyword::PATH_SEGMENT | keyword::STARTS_EXPR},
    {"Self", keyword::RESERVED | keyword::PATH_SEGMENT | keyword::NOT_RAW | keyword::STARTS_EXPR},
    {"_", keyword::NOT_RAW},
    {"abstract", keyword::RESERVED},
    {"as", keyword::RESERVED | keyword::SPACED},
    {"async", keyword::RESERVED | keyword::SPACED | keyword::STARTS_EXPR},
    {"await", keyword::RESERVED},
    {"become", keyword::RESERVED | keyword::STARTS_EXPR},
    {"box", keyword::RESERVED | keyword::SPACED},
    {"break", keyword::RESERVED | keyword::SPACED | keyword::STARTS_EXPR},
    {"const", keyword::RESERVED | keyword::SPACED | keyword::STARTS_EXPR},
    {"continue", keyword::RESERVED | keyword::SPACED | keyword::STARTS_EXPR},
    {"crate", keyword::RESERVED | keyword::PATH_SEGMENT | keyword::NOT_RAW | keyword::STARTS_EXPR},
    {"do", keyword::RESERVED},
    {"dyn", keyword::RESERVED | keyword::SPACED},
    {"else", keyword::RESERVED | keyword::SPACED},
    {"enum", keyword::RESERVED | keyword::SPACED},
    {"extern", keyword::RESERVED | keyword::SPACED},
    {"false", keyword::RESERVED | keyword::STARTS_EXPR},
    {"final", keyword::RESERVED},
    {"fn", keyword::RESERVED},
    {"for", keyword::RESERVED | keyword::SPACED | keyword::STARTS_EXPR},
    {"if", keyword::RESERVED | keyword::SPACED | keyword::STARTS_EXPR},
    {"impl", keyword::RESERVED | keyword::SPACED},
    {"in", keyword::RESERVED | keyword::SPACED},
    {"let", keyword::RESERVED | keyword::SPACED | keyword::STARTS_EXPR},
    {"loop", keyword::RESERVED | keyword::SPACED | keyword::STARTS_EXPR},
    {"macro", keyword::RESERVED},
    {"match", keyword::RESERVED | keyword::SPACED | keyword::STARTS_EXPR},
    {"mod", keyword::RESERVED | keyword::SPACED},
    {"move", keyword::RESERVED | keyword::SPACED | keyword::STARTS_EXPR},
    {"mut", keyword::RESERVED | keyword::SPACED},
    {"override", keyword::RESERVED},
    {"priv", keyword::RESERVED},
    {"pub", keyword::RESERVED},
    {"ref", keyword::RESERVED | keyword::SPACED},
    {"return", keyword::RESERVED | keyword::SPACED | keyword::STARTS_EXPR},
    {"self", keyword::RESERVED | keyword::PATH_SEGMENT | keyword::NOT_RAW | keyword::STARTS_EXPR},
    {"static", keyword::RESERVED | keyword::SPACED | keyword::STARTS_EXPR},
    {"struct", keyword::RESERVED | keyword::SPACED},
    {"super", keyword::RESERVED | keyword::PATH_SEGMENT | keyword::NOT_RAW | keyword::STARTS_EXPR},
    {"trait", keyword::RESERVED | keyword::SPACED},
    {"true", keyword::RESERVED | keyword::STARTS_EXPR},
    {"try", keyword::RESERVED | keyword::STARTS_EXPR},
    {"type", keyword::RESERVED},
    {"typeof", keyword::RESERVED},
    {"unsafe", keyword::RESERVED | keyword::SPACED | keyword::STARTS_EXPR},
    {"unsized", keyword::RESERVED},
    {"use", keyword::RESERVED},
    {"virtual", keyword::RESERVED},
    {"where", keyword::RESERVED | keyword::SPACED},
    {"while", keyword::RESERVED | keyword::SPACED | keyword::STARTS_EXPR},
    {"yield", keyword::RESERVED | keyword::STARTS_EXPR},
};
inline constexpr size_t KEYWORD_COUNT = sizeof(KEYWORDS) / sizeof(KEYWORDS[0]);
static_assert([] {
  for (size_t i = 1; i < KEYWORD_COUNT; ++i) {
    if (!(KEYWORDS[i - 1].spelling < KEYWORDS[i].spelling)) return false;
  }
  return true;
}());

// The roles of `word` (keyword::Role bits), 0 for any other identifier; in
// vocabulary.cpp, so that its search is compiled once rather than at each of
// the many places that ask.
uint8_t keyword_roles(Str word);

inline bool is_reserved_word(Str word) { return keyword_roles(word) & keyword::RESERVED; }
inline bool is_path_segment_keyword(Str word) { return keyword_roles(word) & keyword::PATH_SEGMENT; }
inline bool is_expr_keyword(Str word) { return keyword_roles(word) & keyword::STARTS_EXPR; }

// The characters a punctuation token may hold.
inline constexpr Str PUNCT_CHARS = "=<>!~+-*/%^&|@.,;:#$?'";

// A delimiter's two characters (`()`, `{}`, `[]`); none for the invisible one.
constexpr Str delimiter_chars(Delimiter delimiter) {
  switch (delimiter) {
    case Delimiter::Parenthesis: return "()";
    case Delimiter::Brace: return "{}";
    case Delimiter::Bracket: return "[]";
    case Delimiter::None: break;
  }
  return {};
}

namespace vocabulary_detail {

// What each ASCII character is, from the declarations above, so that the
// lexer asks with one load: bit 0 a punctuation character; bits 1-2 one more
// than the Delimiter it opens, bits 3-4 than the one it closes.
inline constexpr Array<uint8_t, 128> ASCII_ROLES = [] {
  Array<uint8_t, 128> roles{};
  for (char c : PUNCT_CHARS) roles[static_cast<unsigned char>(c)] |= 1;
  for (Delimiter d : Array{Delimiter::Parenthesis, Delimiter::Brace, Delimiter::Bracket}) {
    auto bits = static_cast<uint8_t>(static_cast<uint8_t>(d) + 1);
    roles[static_cast<unsigned char>(delimiter_chars(d)[0])] |= static_cast<uint8_t>(bits << 1);
    roles[static_cast<unsigned char>(delimiter_chars(d)[1])] |= static_cast<uint8_t>(bits << 3);
  }
  return roles;
}();

constexpr Option<Delimiter> delimiter_in(char32_t c, int shift) {
  if (c >= ASCII_ROLES.size()) return NONE;
  int bits = (ASCII_ROLES[c] >> shift) & 3;
  if (bits == 0) return NONE;
  return static_cast<Delimiter>(bits - 1);
}

}  // namespace vocabulary_detail

constexpr bool is_punct_char(char32_t c) { return c < 128 && (vocabulary_detail::ASCII_ROLES[c] & 1) != 0; }

// The delimiter whose opening character is `c`, and the one whose closing
// character it is.
constexpr Option<Delimiter> delimiter_opened_by(char32_t c) { return vocabulary_detail::delimiter_in(c, 1); }
constexpr Option<Delimiter> delimiter_closed_by(char32_t c) { return vocabulary_detail::delimiter_in(c, 3); }

static_assert(delimiter_opened_by('[') == Delimiter::Bracket && delimiter_closed_by('}') == Delimiter::Brace);
static_assert(is_punct_char('\'') && !is_punct_char('(') && !is_punct_char(0) && !is_punct_char(U'é'));

}  // namespace rillo
