/*
 * Parses literals and the patterns built around a range operator. `literal_or_range` reads a
 * literal and, if an operator follows, passes it to `range_from` as the lower bound; callers with
 * a path or no lower bound enter `range_from` directly. There the operator is consumed first, and
 * the token after it decides whether an upper bound is read.
 */
#include "syntax/pattern_parse.h"

// Literal patterns, range patterns with their bounds, and the rest pattern
// that a range sigil without bounds turns out to be.
namespace rillo::syntax::pattern_rules {
namespace {

bool at_bool(const Cursor& cursor) { return cursor.at_keyword("true") || cursor.at_keyword("false"); }

// Judged by the first character alone, which is enough to refuse strings and characters after `-`.
bool is_number(const Literal& literal) {
  return !literal.text.empty() && literal.text[0] >= '0' && literal.text[0] <= '9';
}

// `-`? literal, or `true` / `false`.
Result<Pat> literal(Cursor& cursor) {
  Option<Punct> minus = cursor.eat_punct('-');
  if (minus) {
    const Literal* number = cursor.at_literal();
    if (number == nullptr || !is_number(*number)) return cursor.error("expected a number after `-`");
  } else if (cursor.at_literal() == nullptr && !at_bool(cursor)) {
    return cursor.error("expected literal");
  }
  const TokenTree& token = *cursor.peek();  // stays in the stream the cursor reads
  cursor.bump();
  return Pat(PatLit{minus, token});
}

// RangePatternBound: a literal pattern or a path.
Result<Pat> bound(Cursor& cursor, int depth) {
  if (cursor.at_punct('-') || cursor.at_literal() != nullptr || at_bool(cursor)) return literal(cursor);
  RILLO_TRY_ASSIGN(Path path, path_at(cursor, depth));
  return Pat(PatPath{rillo::move(path)});
}

// Checks nothing itself: the caller must have seen `count` punctuation tokens at the cursor.
void take_puncts(Cursor& cursor, size_t count, Vec<Punct>& out) {
  for (size_t i = 0; i < count; ++i) {
    out.push_back(*cursor.peek()->punct());
    cursor.bump();
  }
}

}  // namespace

bool at_range_op(const Cursor& cursor) { return cursor.at_joint_puncts(".."); }

bool can_begin_bound(const Cursor& cursor) {
  if (cursor.at_literal() != nullptr || at_bool(cursor)) return true;
  if (cursor.at_punct('-')) {
    // Looks ahead on a copy, so the caller's cursor stays put. Any literal after `-` counts here;
    // `literal` is what then insists on a number.
    Cursor next = cursor;
    next.bump();
    return next.at_literal() != nullptr;
  }
  if (const Ident* ident = cursor.at_ident()) return !is_reserved_word(*ident);
  return cursor.at_joint_puncts("::") || cursor.at_punct('<');
}

Result<Pat> literal_or_range(Cursor& cursor, int depth) {
  Result<Pat> lit = literal(cursor);
  // A failed literal is returned as it is, with its error, and so is a literal that no range
  // operator follows.
  if (!lit || !at_range_op(cursor)) return lit;
  return range_from(cursor, PatBox(rillo::move(lit).value()), depth);
}

Result<Pat> range_from(Cursor& cursor, PatBox lo, int depth) {
  PatRange range;
  range.lo = rillo::move(lo);
  // The longer operators are tested by name because `..` also matches the start of `..=` and
  // `...`. This fixes how many tokens are taken, three or two.
  const bool closed = cursor.at_joint_puncts("..=") || cursor.at_joint_puncts("...");
  take_puncts(cursor, closed ? 3 : 2, range.limits);
  if (range.is_obsolete() && range.lo == nullptr) {
    return MacroError::at(range.limits[0].span, "range pattern `...` needs a lower bound");
  }
  if (!can_begin_bound(cursor)) {
    if (closed) return cursor.error("expected the upper bound of the range");
    // `lo..` is RangeFrom; a bare `..` is the rest pattern.
    if (range.lo == nullptr) return Pat(PatRest{range.limits[0], range.limits[1]});
    return Pat(rillo::move(range));
  }
  // The bound is a single literal or path, not a whole pattern, so in `0..=5 | 9` reading stops
  // before the `|`, which is left to the caller.
  RILLO_TRY_ASSIGN(Pat hi, bound(cursor, depth));
  range.hi = PatBox(rillo::move(hi));
  return Pat(rillo::move(range));
}

}  // namespace rillo::syntax::pattern_rules
