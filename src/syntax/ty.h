#pragma once

#include "diag/result.h"
#include "syntax/cursor.h"
#include "syntax/path.h"
#include "tokens/token_stream.h"

namespace rillo::syntax {

// A type as written, kept as its tokens (spans included): enough to know
// exactly where it ends and to print it back.
struct Type {
  TokenStream tokens;

  void to_tokens(TokenStream& out) const { out.append(tokens); }
};

// A type at the cursor, `+` bounds of `impl`/`dyn` included; the cursor moves
// past it on success only.
Result<Type> parse_type(Cursor& cursor);

// Moves past a type nested `depth` levels deep. Without `allow_plus` a
// trailing `+` is left to the caller (`&dyn A`, the return type of `Fn() -> T`).
Status skip_type(Cursor& cursor, int depth, bool allow_plus);

// What may follow the path of a path type: `!` and a group for a macro
// invocation, `+` and more bounds for a bare trait object.
Status skip_type_after_path(Cursor& cursor, int depth, bool allow_plus, const Path& path);

// True when the next token can start a type.
bool at_type_start(const Cursor& cursor);

// A const generic argument without a path: a literal, `-` and a literal,
// `true`/`false`, or a `{…}` block. False, and nothing consumed, otherwise.
bool skip_const_literal_or_block(Cursor& cursor);

}  // namespace rillo::syntax
