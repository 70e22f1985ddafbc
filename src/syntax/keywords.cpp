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

}  // namespace

bool is_reserved_word(std::string_view text) {
  return std::binary_search(RESERVED_WORDS.begin(), RESERVED_WORDS.end(), text);
}

bool is_path_segment_keyword(std::string_view text) {
  return text == "self" || text == "Self" || text == "super" || text == "crate" || text == "$crate";
}

Status check_depth(const Cursor& cursor, int depth) {
  if (depth > MAX_NESTING) return MacroError::at(cursor.span(), std::string(NESTING_MESSAGE));
  return ok_status();
}

bool at_lone_colon(const Cursor& cursor) { return cursor.at_punct(':') && !cursor.at_joint_puncts("::"); }

bool is_string_literal(const Literal& literal) {
  const std::string& text = literal.text;
  return !text.empty() && (text[0] == '"' || (text[0] == 'r' && text.size() > 1 && (text[1] == '"' || text[1] == '#')));
}

}  // namespace rillo::syntax
