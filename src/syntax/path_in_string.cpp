/*
 * Lexes the string's value and reads it as one type-style path that must use up all the tokens,
 * rebuilding an error from any stage at the literal's span with its message kept.
 */
#include "syntax/path_in_string.h"

#include "lexer/lexer.h"
#include "syntax/cursor.h"

namespace rillo::syntax {

Result<Path> parse_path_in_string(Str value, Span literal_span) {
  auto tokens = lex_at(value, literal_span);
  if (!tokens) return MacroError::at(literal_span, tokens.error().message());
  TokenBuffer buffer(*tokens);
  Cursor cursor(buffer);
  auto path = parse_path(cursor, PathStyle::Type);
  if (!path) return MacroError::at(literal_span, path.error().message());
  if (auto end = expect_end(cursor); !end) return MacroError::at(literal_span, end.error().message());
  return path;
}

}  // namespace rillo::syntax
