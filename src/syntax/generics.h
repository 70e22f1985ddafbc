#pragma once

#include "base/option.h"

#include "diag/result.h"
#include "syntax/cursor.h"
#include "tokens/token_stream.h"

namespace rillo::syntax {

// `<…>` generic parameters as written: lifetimes with bounds, type
// parameters with bounds and defaults, const parameters with defaults, each
// optionally preceded by attributes. Empty when none were written.
struct Generics {
  TokenStream tokens;

  bool empty() const { return tokens.empty(); }
  void to_tokens(TokenStream& out) const { out.append(tokens); }
};

// `where` and its predicates as written.
struct WhereClause {
  TokenStream tokens;

  void to_tokens(TokenStream& out) const { out.append(tokens); }
};

// Generic parameters if the cursor stands at `<`, else empty generics.
Result<Generics> parse_generics(Cursor& cursor);
// A where clause if the cursor stands at `where`, else none; the clause ends
// before the first token that cannot continue it (a body's braces, `;`).
Result<Option<WhereClause>> parse_where_clause(Cursor& cursor);

// Parts shared with types and paths, for syntax nested `depth` levels deep.
bool at_lifetime(const Cursor& cursor);
Status skip_lifetime(Cursor& cursor);
// `for<'a, …>`; the cursor stands at `for` (or another word before `<`).
Status skip_for_lifetimes(Cursor& cursor, int depth);
// Bounds joined by `+` (possibly none, a trailing `+` allowed); with
// `allow_plus` false, at most one bound.
Status skip_bounds(Cursor& cursor, int depth, bool allow_plus);
// `#` and a bracket group, as many as stand at the cursor.
Status skip_outer_attributes(Cursor& cursor);

}  // namespace rillo::syntax
