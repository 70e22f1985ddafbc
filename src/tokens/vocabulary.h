#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>

#include "tokens/token_stream.h"

// The words, punctuation characters and delimiters of Rust, each declared
// once with what the layers above need to know of it.
namespace rillo {

namespace keyword {
enum Role : std::uint8_t {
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
  std::string_view spelling;
  std::uint8_t roles;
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
static_assert(std::is_sorted(std::begin(KEYWORDS), std::end(KEYWORDS),
                             [](const Keyword& a, const Keyword& b) { return a.spelling < b.spelling; }));

// The roles of `word` (keyword::Role bits), 0 for any other identifier.
constexpr std::uint8_t keyword_roles(std::string_view word) {
  const Keyword* found = std::lower_bound(std::begin(KEYWORDS), std::end(KEYWORDS), word,
                                          [](const Keyword& k, std::string_view w) { return k.spelling < w; });
  return found != std::end(KEYWORDS) && found->spelling == word ? found->roles : 0;
}

constexpr bool is_reserved_word(std::string_view word) { return keyword_roles(word) & keyword::RESERVED; }
constexpr bool is_path_segment_keyword(std::string_view word) { return keyword_roles(word) & keyword::PATH_SEGMENT; }
constexpr bool is_expr_keyword(std::string_view word) { return keyword_roles(word) & keyword::STARTS_EXPR; }

// The characters a punctuation token may hold.
inline constexpr std::string_view PUNCT_CHARS = "=<>!~+-*/%^&|@.,;:#$?'";

constexpr bool is_punct_char(char32_t c) {
  return c != 0 && c < 0x80 && PUNCT_CHARS.find(static_cast<char>(c)) != std::string_view::npos;
}

// A delimiter's two characters (`()`, `{}`, `[]`); none for the invisible one.
constexpr std::string_view delimiter_chars(Delimiter delimiter) {
  switch (delimiter) {
    case Delimiter::Parenthesis: return "()";
    case Delimiter::Brace: return "{}";
    case Delimiter::Bracket: return "[]";
    case Delimiter::None: break;
  }
  return {};
}

// The delimiter whose opening (side 0) or closing (side 1) character is `c`.
constexpr std::optional<Delimiter> delimiter_with(char32_t c, std::size_t side) {
  for (Delimiter d : {Delimiter::Parenthesis, Delimiter::Brace, Delimiter::Bracket}) {
    if (static_cast<char32_t>(delimiter_chars(d)[side]) == c) return d;
  }
  return std::nullopt;
}
constexpr std::optional<Delimiter> delimiter_opened_by(char32_t c) { return delimiter_with(c, 0); }
constexpr std::optional<Delimiter> delimiter_closed_by(char32_t c) { return delimiter_with(c, 1); }

}  // namespace rillo
