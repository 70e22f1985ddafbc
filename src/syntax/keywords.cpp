#include "syntax/keywords.h"

#include <algorithm>
#include <iterator>

namespace rillo::syntax {
namespace {

constexpr std::string_view RESERVED_WORDS[] = {
    "abstract", "as",     "async",   "await", "become",  "box",    "break",  "const", "continue",
    "crate",    "do",     "dyn",     "else",  "enum",    "extern", "false",  "final", "fn",
    "for",      "if",     "impl",    "in",    "let",     "loop",   "macro",  "match", "mod",
    "move",     "mut",    "override", "priv", "pub",     "ref",    "return", "self",  "Self",
    "static",   "struct", "super",   "trait", "true",    "try",    "type",   "typeof", "unsafe",
    "unsized",  "use",    "virtual", "where", "while",   "yield",
};

}  // namespace

bool is_reserved_word(std::string_view word) {
  return std::find(std::begin(RESERVED_WORDS), std::end(RESERVED_WORDS), word) != std::end(RESERVED_WORDS);
}

bool is_path_segment_keyword(std::string_view word) {
  return word == "self" || word == "Self" || word == "super" || word == "crate" || word == "$crate";
}

}  // namespace rillo::syntax
