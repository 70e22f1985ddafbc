#include "syntax/pattern_parse.h"

// Tuple, grouped, slice and tuple struct patterns: comma-separated patterns
// inside a group.
namespace rillo::syntax::pattern_rules {
namespace {

// Patterns separated by commas up to the end of the group, a trailing comma
// allowed.
Result<PatList> list(Cursor inner, int depth) {
  PatList list;
  while (!inner.eof()) {
    RILLO_TRY_ASSIGN(Pat elem, multi(inner, depth));
    list.elems.push_back(rillo::move(elem));
    if (inner.eof()) break;
    Option<Punct> comma = inner.eat_punct(',');
    if (!comma) return inner.error("expected `,`");
    list.commas.push_back(*comma);
  }
  return list;
}

// The group at the cursor, its spans and its elements; the cursor moves past it.
Result<Pair<DelimSpan, PatList>> group_list(Cursor& cursor, int depth) {
  DelimSpan spans = DelimSpan::of(*cursor.at_any_group());
  RILLO_TRY_ASSIGN(PatList elems, list(cursor.enter_group(), depth));
  cursor.bump();
  return Pair{spans, rillo::move(elems)};
}

}  // namespace

Result<Pat> tuple_or_paren(Cursor& cursor, int depth) {
  RILLO_TRY_ASSIGN(auto group, group_list(cursor, depth));
  auto [paren, elems] = rillo::move(group);
  if (elems.elems.size() == 1 && elems.commas.empty() && elems.elems[0].get<PatRest>() == nullptr) {
    return Pat(PatParen{paren, PatBox(rillo::move(elems.elems[0]))});
  }
  return Pat(PatTuple{paren, rillo::move(elems)});
}

Result<Pat> slice(Cursor& cursor, int depth) {
  RILLO_TRY_ASSIGN(auto group, group_list(cursor, depth));
  auto [bracket, elems] = rillo::move(group);
  // `[a..]` would read as a range where a rest binding may have been meant.
  for (const Pat& elem : elems.elems) {
    const PatRange* range = elem.get<PatRange>();
    if (range != nullptr && (range->lo == nullptr || range->hi == nullptr)) {
      return MacroError::at(range->limits[0].span, "range pattern with a missing bound must be parenthesized in a slice");
    }
  }
  return Pat(PatSlice{bracket, rillo::move(elems)});
}

Result<Pat> tuple_struct(Cursor& cursor, Path path, int depth) {
  RILLO_TRY_ASSIGN(auto group, group_list(cursor, depth));
  auto [paren, elems] = rillo::move(group);
  return Pat(PatTupleStruct{rillo::move(path), paren, rillo::move(elems)});
}

}  // namespace rillo::syntax::pattern_rules
