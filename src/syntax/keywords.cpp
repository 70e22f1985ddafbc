#include "syntax/keywords.h"

#include <algorithm>
#include <array>

namespace rillo::syntax {

namespace {

// Sorted, for binary search.
constexpr std::array<std::string_view, 51> RESERVED_WORDS = {
    "Self", "abstract", "as", "async", "await", "become", "box", "break", "const", "continue",
    "crate", "do", "dyn", "else", "enum", "extern", "false", "final", "fn", "for", "if", "impl",
    "in", "let", "loop", "macro", "match", "mod", "move", "mut", "override", "priv", "pub", "ref",
    "return", "self", "static", "struct", "super", "trait", "true", "try", "type", "typeof",
    "unsafe", "unsized", "use", "virtual", "where", "while", "yield",
};
static_assert(std::is_sorted(RESERVED_WORDS.begin(), RESERVED_WORDS.end()));

constexpr std::string_view EXPR_KEYWORDS[] = {
    "true",  "false", "if",     "while", "match", "for",      "loop",  "unsafe", "async", "const",
    "move",  "static", "return", "break", "continue", "yield", "let",  "try",   "become",
};

}  // namespace

bool is_reserved_word(std::string_view text) {
  return std::binary_search(RESERVED_WORDS.begin(), RESERVED_WORDS.end(), text);
}

bool is_path_segment_keyword(std::string_view text) {
  return text == "self" || text == "Self" || text == "super" || text == "crate" || text == "$crate";
}

bool is_expr_keyword(std::string_view text) {
  for (std::string_view k : EXPR_KEYWORDS) {
    if (k == text) return true;
  }
  return is_path_segment_keyword(text);
}

bool at_lone_colon(const Cursor& cursor) { return cursor.at_punct(':') && !cursor.at_joint_puncts("::"); }

}  // namespace rillo::syntax
