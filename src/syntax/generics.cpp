/*
 * Works out how far generic parameters, bounds and where clauses reach by moving a cursor over
 * them, keeping just the tokens covered. The two parse functions run a copy of the cursor ahead,
 * cut out the tokens between both positions and then assign the copy back, so an error leaves the
 * caller's cursor where it was. The skip helpers move the cursor they are given and may leave it
 * part way when they fail. Parameters, bounds, types and paths nest in one another, so a depth is
 * passed down for check_depth to limit.
 */
#include "syntax/generics.h"

#include "syntax/keywords.h"
#include "syntax/lists.h"
#include "syntax/path.h"
#include "syntax/ty.h"

namespace rillo::syntax {

namespace {

// `'a + 'b + …` after a `:`, a trailing `+` allowed.
void skip_lifetime_bounds(Cursor& cursor) {
  // The status can be dropped: the loop condition has just tested the one thing skip_lifetime
  // fails on.
  while (at_lifetime(cursor)) {
    (void)skip_lifetime(cursor);
    if (!cursor.at_punct('+')) return;
    cursor.bump();
  }
}

// `[const]`, the newer spelling of `~const`.
bool at_bracketed_const(const Cursor& cursor) {
  if (cursor.at_group(Delimiter::Bracket) == nullptr) return false;
  Cursor inner = cursor.enter_group();
  if (!inner.at_keyword("const")) return false;
  inner.bump();
  // Further tokens, as in `[const X]`, make it something else.
  return inner.eof();
}

// Has to accept whatever skip_bound can begin with: skip_bounds ends its loop quietly where this
// says no, so a form missing here would be left unread rather than reported.
bool at_bound_start(const Cursor& cursor) {
  if (at_bracketed_const(cursor)) return true;
  if (at_lifetime(cursor) || cursor.at_punct('?') || cursor.at_punct('~') || cursor.at_punct('!')) return true;
  if (cursor.at_group(Delimiter::Parenthesis)) return true;
  static constexpr Str WORDS[] = {"for", "const", "async", "use"};
  for (Str word : WORDS)
    if (cursor.at_keyword(word)) return true;
  // A path opening with `<` is a qualified type path, not a trait; skip_trait_bound refuses it
  // too.
  return at_path_start(cursor) && !cursor.at_punct('<');
}

// `use<'a, T>`, the precise capturing of `impl Trait`.
Status skip_use_bound(Cursor& cursor) {
  cursor.bump();
  if (!cursor.at_punct('<')) return cursor.error("expected `<`");
  cursor.bump();
  return skip_angle_list(cursor, [](Cursor& c) -> Status {
    if (at_lifetime(c)) return skip_lifetime(c);
    if (c.at_ident() == nullptr) return c.error("expected identifier");
    c.bump();
    return ok_status();
  });
}

// A trait bound with its modifiers: `for<'a> ~const async ?Trait<…>`.
Status skip_trait_bound(Cursor& cursor, int depth) {
  if (cursor.at_keyword("for")) RILLO_TRY(skip_for_lifetimes(cursor, depth));
  if (cursor.at_punct('~')) {
    cursor.bump();
    if (!cursor.at_keyword("const")) return cursor.error("expected `const`");
    cursor.bump();
  } else if (cursor.at_keyword("const") || at_bracketed_const(cursor)) {
    // One bump passes either spelling, since a bracket group counts as a single tree.
    cursor.bump();
  }
  if (cursor.at_keyword("async")) cursor.bump();
  if (cursor.at_punct('?') || cursor.at_punct('!')) cursor.bump();
  // The binder may also follow the modifiers, as in `?for<'a> Tr`.
  if (cursor.at_keyword("for")) RILLO_TRY(skip_for_lifetimes(cursor, depth));
  if (!at_path_start(cursor) || cursor.at_punct('<')) return cursor.error("expected a trait bound");
  return skip_path(cursor, PathStyle::Type, depth + 1, nullptr);
}

// Each pair of parentheses recurses one level deeper: `((Tr))` entered at depth 1 reads `Tr` at
// depth 3.
Status skip_bound(Cursor& cursor, int depth) {
  RILLO_TRY(check_depth(cursor, depth));
  if (at_lifetime(cursor)) return skip_lifetime(cursor);
  if (cursor.at_keyword("use")) return skip_use_bound(cursor);
  if (cursor.at_group(Delimiter::Parenthesis)) {
    Cursor inner = cursor.enter_group();
    RILLO_TRY(skip_bound(inner, depth + 1));
    // Parentheses hold exactly one bound: in `(A + B)` the `+` is left over and reported.
    RILLO_TRY(expect_end(inner));
    cursor.bump();
    return ok_status();
  }
  return skip_trait_bound(cursor, depth);
}

// One parameter of `<…>`, after its attributes.
Status skip_generic_param(Cursor& cursor, int depth) {
  if (at_lifetime(cursor)) {
    RILLO_TRY(skip_lifetime(cursor));
    if (at_lone_colon(cursor)) {
      cursor.bump();
      skip_lifetime_bounds(cursor);
    }
    return ok_status();
  }
  bool is_const = cursor.at_keyword("const");
  if (is_const) cursor.bump();
  const Ident* ident = cursor.at_ident();
  if (ident == nullptr) return cursor.error("expected identifier");
  // A raw identifier passes even when its text is a reserved word.
  if (!ident->raw && is_reserved_word(ident->text))
    return cursor.error("expected identifier, found keyword `" + ident->text + "`");
  cursor.bump();
  if (is_const) {
    if (!at_lone_colon(cursor)) return cursor.error("expected `:`");
    cursor.bump();
    RILLO_TRY(skip_type(cursor, depth + 1, true));
  } else if (at_lone_colon(cursor)) {
    cursor.bump();
    RILLO_TRY(skip_bounds(cursor, depth + 1, true));
  }
  if (cursor.at_punct('=')) {
    cursor.bump();
    // Any other const default, such as the name of a constant, falls through and is read as a
    // type.
    if (is_const && skip_const_literal_or_block(cursor)) return ok_status();
    RILLO_TRY(skip_type(cursor, depth + 1, true));
  }
  return ok_status();
}

// `<…>` generic parameters; the cursor stands at `<`.
Status skip_generic_params(Cursor& cursor, int depth) {
  RILLO_TRY(check_depth(cursor, depth));
  cursor.bump();
  return skip_angle_list(cursor, [depth](Cursor& c) -> Status {
    RILLO_TRY(skip_outer_attributes(c));
    return skip_generic_param(c, depth);
  });
}

// `'a: 'b + 'c` or `for<'a> T: Bound + …`, attributes before either.
Status skip_where_predicate(Cursor& cursor) {
  RILLO_TRY(skip_outer_attributes(cursor));
  if (at_lifetime(cursor)) {
    RILLO_TRY(skip_lifetime(cursor));
    if (!at_lone_colon(cursor)) return cursor.error("expected `:`");
    cursor.bump();
    skip_lifetime_bounds(cursor);
    return ok_status();
  }
  if (cursor.at_keyword("for")) RILLO_TRY(skip_for_lifetimes(cursor, 0));
  RILLO_TRY(skip_type(cursor, 1, false));
  if (!at_lone_colon(cursor)) return cursor.error("expected `:`");
  cursor.bump();
  return skip_bounds(cursor, 1, true);
}

}  // namespace

bool at_lifetime(const Cursor& cursor) {
  // A lifetime is two trees, the `'` and an identifier, hence the look one place ahead and the two
  // bumps in skip_lifetime.
  const TokenTree* next = cursor.peek_nth(1);
  return cursor.at_punct('\'') && next != nullptr && next->ident() != nullptr;
}

Status skip_lifetime(Cursor& cursor) {
  if (!at_lifetime(cursor)) return cursor.error("expected lifetime");
  cursor.bump();
  cursor.bump();
  return ok_status();
}

Status skip_for_lifetimes(Cursor& cursor, int depth) {
  cursor.bump();
  if (!cursor.at_punct('<')) return cursor.error("expected `<`");
  return skip_generic_params(cursor, depth + 1);
}

Status skip_bounds(Cursor& cursor, int depth, bool allow_plus) {
  RILLO_TRY(check_depth(cursor, depth));
  // Testing before each bound lets an empty list and a trailing `+` pass: in `T: A + = X` the loop
  // stops at `=`. Without allow_plus, a `+` stays for the caller.
  while (at_bound_start(cursor)) {
    RILLO_TRY(skip_bound(cursor, depth));
    if (!allow_plus || !cursor.at_punct('+')) break;
    cursor.bump();
  }
  return ok_status();
}

Status skip_outer_attributes(Cursor& cursor) {
  while (cursor.at_punct('#')) {
    cursor.bump();
    if (!cursor.at_group(Delimiter::Bracket)) return cursor.error("expected `[`");
    cursor.bump();
  }
  return ok_status();
}

Result<Generics> parse_generics(Cursor& cursor) {
  if (!cursor.at_punct('<')) return Generics{};
  Cursor ahead = cursor;
  RILLO_TRY(skip_generic_params(ahead, 0));
  // Taken before the assignment below, which would leave an empty range.
  Generics generics{cursor.tokens_until(ahead)};
  cursor = ahead;
  return generics;
}

Result<Option<WhereClause>> parse_where_clause(Cursor& cursor) {
  if (!cursor.at_keyword("where")) return Option<WhereClause>{};
  Cursor ahead = cursor;
  ahead.bump();
  // Tested again after each comma, so `where T: A, {` ends before the brace with its comma kept.
  while (at_lifetime(ahead) || at_type_start(ahead) || ahead.at_punct('#')) {
    RILLO_TRY(skip_where_predicate(ahead));
    if (!ahead.at_punct(',')) break;
    ahead.bump();
  }
  Option<WhereClause> clause = WhereClause{cursor.tokens_until(ahead)};
  cursor = ahead;
  return clause;
}

}  // namespace rillo::syntax
