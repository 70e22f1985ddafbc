#pragma once

#include "base/option.h"
#include "base/vec.h"

#include "diag/result.h"
#include "syntax/cursor.h"
#include "tokens/token_stream.h"

namespace rillo::syntax {

// Where a path is written decides how generic arguments attach: `Vec<u8>` in a
// type, `Vec::<u8>` (turbofish) in an expression or pattern, none in a module
// path such as an attribute's.
enum class PathStyle { Type, Expr, Mod };

struct PathSegment {
  Ident ident;               // an identifier, or `super`, `self`, `Self`, `crate`
  bool has_generics = false; // `<…>` or `::<…>`, or `(…) -> T` sugar
};

// A path as written, with the tokens it was read from (spans included), so it
// prints back exactly. Qualified paths (`<T as Trait>::Item`) keep the
// qualifier in `tokens`; `qself` is then set.
struct Path {
  // Moves and destruction defined once in path.cpp: inline, they were
  // expanded again in every unit that handles a node holding a path. With
  // those of the few syntax nodes that say "as Path's are", the core's units
  // took a tenth more compiler work.
  Path() = default;
  Path(const Path& other) = default;
  Path(Path&& other) noexcept;
  Path& operator=(const Path& other) = default;
  Path& operator=(Path&& other) noexcept;
  ~Path();

  TokenStream tokens;
  bool leading_colon = false;
  bool qself = false;
  Vec<PathSegment> segments;

  // No leading `::`, no qualifier, one segment, no generic arguments.
  bool is_ident() const;
  // The single segment of a path that is_ident(), else null.
  const Ident* get_ident() const;

  void to_tokens(TokenStream& out) const { out.append(tokens); }
};

// A path at the cursor, in the given style, nested `depth` levels deep; the
// cursor moves past it on success only.
Result<Path> parse_path(Cursor& cursor, PathStyle style, int depth = 0);

// Moves past a path nested `depth` levels deep inside other syntax, without
// copying its tokens; fills `shape` (segments, flags, not `tokens`) when given.
Status skip_path(Cursor& cursor, PathStyle style, int depth, Path* shape);

// After a path's segment has been read: any further `::` segments.
Status skip_path_rest(Cursor& cursor, PathStyle style, int depth, Path* shape);

// `<…>` generic arguments; the cursor stands at the `<`.
Status skip_generic_args(Cursor& cursor, int depth);

// True when the next tokens can start a path in a type (`::`, `<`, an
// identifier or a path keyword).
bool at_path_start(const Cursor& cursor);

}  // namespace rillo::syntax
