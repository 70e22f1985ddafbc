#include "syntax/keywords.h"

#include <algorithm>
#include <array>

namespace rillo::syntax {

namespace {

constexpr std::array<std::string_view, 51> RESERVED_WORDS = {
    "Self",  "abstract", "as",     "async",   "await",  "become", "box",    "break",  "const",
    "continue", "crate", "do",     "dyn",     "else",   "enum",   "extern", "false",  "final",
    "fn",    "for",      "if",     "impl",    "in",     "let",    "loop",   "macro",  "match",
    "mod",   "move",     "mut",    "override", "priv",  "pub",    "ref",    "return", "self",
    "static", "struct",  "super",  "trait",   "true",   "try",    "type",   "typeof", "unsafe",
    "unsized", "use",    "virtual", "where",  "while",  "yield",
};

}  // namespace

bool is_reserved_word(std::string_view text) {
  return std::find(RESERVED_WORDS.begin(), RESERVED_WORDS.end(), text) != RESERVED_WORDS.end();
}

bool is_path_segment_keyword(std::string_view text) {
  return text == "self" || text == "Self" || text == "super" || text == "crate" || text == "$crate";
}

Status check_depth(const Cursor& cursor, int depth) {
  if (depth > MAX_NESTING) return MacroError::at(cursor.span(), std::string(NESTING_MESSAGE));
  return ok_status();
}

}  // namespace rillo::syntax
