#include "syntax/pattern_parse.h"

// Tuple, grouped, slice and tuple struct patterns: comma-separated patterns
// inside a group.
namespace rillo::syntax::pattern_rules {
namespace {

// Patterns separated by commas up to the end of the group, a trailing comma
// allowed.
Result<PatList> list(Cursor inner, Depth depth) {
  PatList list;
  while (!inner.eof()) {
    Result<Pat> elem = multi(inner, depth);
    if (!elem) return std::move(elem).error();
    list.elems.push_back(std::move(elem).value());
    if (inner.eof()) break;
    if (!inner.at_punct(',')) return inner.error("expected `,`");
    list.commas.push_back(*inner.peek()->punct());
    inner.bump();
  }
  return list;
}

// The group at the cursor, its spans and its elements; the cursor moves past it.
Result<std::pair<DelimSpan, PatList>> group_list(Cursor& cursor, Depth depth) {
  DelimSpan spans = DelimSpan::of(*cursor.at_any_group());
  Result<PatList> elems = list(cursor.enter_group(), depth);
  if (!elems) return std::move(elems).error();
  cursor.bump();
  return std::pair{spans, std::move(elems).value()};
}

}  // namespace

Result<Pat> tuple_or_paren(Cursor& cursor, Depth depth) {
  auto group = group_list(cursor, depth);
  if (!group) return std::move(group).error();
  auto [paren, elems] = std::move(group).value();
  if (elems.elems.size() == 1 && elems.commas.empty() && elems.elems[0].get<PatRest>() == nullptr) {
    return Pat(PatParen{paren, std::make_unique<Pat>(std::move(elems.elems[0]))});
  }
  return Pat(PatTuple{paren, std::move(elems)});
}

Result<Pat> slice(Cursor& cursor, Depth depth) {
  auto group = group_list(cursor, depth);
  if (!group) return std::move(group).error();
  auto [bracket, elems] = std::move(group).value();
  // `[a..]` would read as a range where a rest binding may have been meant.
  for (const Pat& elem : elems.elems) {
    const PatRange* range = elem.get<PatRange>();
    if (range != nullptr && (range->lo == nullptr || range->hi == nullptr)) {
      return MacroError::at(range->limits[0].span, "range pattern with a missing bound must be parenthesized in a slice");
    }
  }
  return Pat(PatSlice{bracket, std::move(elems)});
}

Result<Pat> tuple_struct(Cursor& cursor, Path path, Depth depth) {
  auto group = group_list(cursor, depth);
  if (!group) return std::move(group).error();
  auto [paren, elems] = std::move(group).value();
  return Pat(PatTupleStruct{std::move(path), paren, std::move(elems)});
}

}  // namespace rillo::syntax::pattern_rules
