#pragma once

// Internal to the pattern parser: the rules each parse file provides.
#include "syntax/pattern.h"

namespace rillo::syntax::pattern_rules {

// Each rule takes `depth`, how many patterns (and the paths and types inside
// them) enclose it, checked against MAX_NESTING with check_depth.

// The `ref` and `mut` before a binding's name, taken into `pat`.
void binding_mode(Cursor& cursor, PatIdent& pat);

Result<Pat> single(Cursor& cursor, int depth);  // PatternNoTopAlt
Result<Pat> multi(Cursor& cursor, int depth);   // Pattern

// `( … )`: a tuple, or a grouped pattern when it holds one pattern and no comma.
Result<Pat> tuple_or_paren(Cursor& cursor, int depth);
Result<Pat> slice(Cursor& cursor, int depth);
// The parenthesis or brace group after a path.
Result<Pat> tuple_struct(Cursor& cursor, Path path, int depth);
Result<Pat> struct_pattern(Cursor& cursor, Path path, int depth);

// A literal pattern, or a range pattern whose lower bound is that literal.
Result<Pat> literal_or_range(Cursor& cursor, int depth);
// At a range operator: the range pattern with the given lower bound (null for
// `..=hi` / `..hi`). A half-open `..` with nothing after it is RangeFrom; with
// no lower bound either it is the rest pattern.
Result<Pat> range_from(Cursor& cursor, PatBox lo, int depth);
bool at_range_op(const Cursor& cursor);

// A path in expression style, its generic arguments counted as nested below
// `depth`, so that patterns and the paths inside them share one bound.
Result<Path> path_at(Cursor& cursor, int depth);

// Whether the next tokens could begin a range bound (literal, `-`, path).
bool can_begin_bound(const Cursor& cursor);

// A non-raw identifier that cannot name a binding or begin a path: the strict
// and reserved keywords other than `self`, `Self`, `super` and `crate`.
bool is_reserved_word(const Ident& ident);
bool is_path_keyword(const Ident& ident);

// Refuses a tree nested deeper than MAX_NESTING below `depth`, so that copying
// and destroying it stays within the stack.
Status check_nesting(const TokenTree& tree, int depth);

}  // namespace rillo::syntax::pattern_rules
