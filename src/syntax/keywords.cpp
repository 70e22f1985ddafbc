/*
 * Small tests that parsers make on a token or literal, and the depth check that recursive parsing
 * calls to stop with an error at the current token.
 */
#include "syntax/keywords.h"

namespace rillo::syntax {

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
