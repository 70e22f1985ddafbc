#pragma once

#include "base/option.h"
#include "base/vec.h"

#include "diag/result.h"
#include "syntax/cursor.h"
#include "syntax/expr.h"
#include "syntax/path.h"
#include "tokens/token_stream.h"

namespace rillo::syntax {

enum class MetaKind : uint8_t { Path, List, NameValue };

// A meta item: a path alone, a path and one delimited group kept as
// written, or a path, `=` and a value.
struct Meta {
  // Moves and destruction defined once in meta.cpp, as Path's are.
  Meta() = default;
  Meta(const Meta& other) = default;
  Meta(Meta&& other) noexcept;
  Meta& operator=(const Meta& other) = default;
  Meta& operator=(Meta&& other) noexcept;
  ~Meta();

  MetaKind kind = MetaKind::Path;
  Path path;
  Option<Group> group;  // List
  Option<Punct> eq;     // NameValue
  Option<Expr> value;   // NameValue

  void to_tokens(TokenStream& out) const;
};

// A module-style path: an optional `::`, then segments separated by `::`;
// a segment is an identifier or `super`, `self`, `Self`, `crate`. With
// `any_word`, keywords are taken as segments too, as the compiler's parser
// does for attribute paths. The cursor moves past it on success only.
Result<Path> parse_mod_path(Cursor& cursor, bool any_word = false);

// One item of an argument list: its value, if any, ends before a top-level
// `,`.
Result<Meta> parse_meta(Cursor& cursor);

// Meta items separated by `,`, with an optional trailing `,`, filling the
// whole stream; errors at its end are reported at the call site.
Result<Vec<Meta>> parse_meta_list(const TokenStream& args);

// The contents of an attribute's brackets after any `unsafe(…)` wrapper: a
// path, then a delimited group, or `=` and every token left (an expression as
// far as the compiler is concerned), or nothing.
Result<Meta> parse_attribute_meta(Cursor& cursor);

}  // namespace rillo::syntax
