/*
 * Parses the brace group that follows a path into fields and an optional closing `..`. Each round
 * of `struct_pattern` reads attributes, then either the rest or one field, then a comma. `field`
 * separates `member: pattern` from the shorthand forms and hands the nested pattern back to
 * `multi`. The work is done on an inner cursor, and the outer one passes the group only once all
 * of its contents have parsed.
 */
#include "syntax/pattern_parse.h"

// Struct patterns: `path { field, …, .. }`, fields with outer attributes.
namespace rillo::syntax::pattern_rules {
namespace {

// Outer attributes, `#` and a bracket group each, kept as they stood.
Result<TokenStream> outer_attrs(Cursor& cursor, int depth) {
  TokenStream attrs;
  while (cursor.at_punct('#')) {
    // The lookahead runs on a copy while `cursor` stays at the `#`, so that `verbatim_until` below
    // takes in both the `#` and its brackets.
    Cursor group = cursor;
    group.bump();
    if (group.at_group(Delimiter::Bracket) == nullptr) return group.error("expected `[`");
    // Comes before the group is copied into `attrs`, since copying a tree nested too deeply could
    // exhaust the stack.
    RILLO_TRY(check_nesting(*group.peek(), depth));
    group.bump();
    attrs.append(cursor.verbatim_until(group));
    cursor = group;
  }
  return attrs;
}

bool is_tuple_index(const Literal& literal) {
  for (char c : literal.text) {
    if (c < '0' || c > '9') return false;
  }
  // The loop accepts an empty text, so that case is refused here. `0` and `12` pass; `1u8` and
  // `0x1` do not.
  return !literal.text.empty();
}

bool at_member_colon(const Cursor& cursor) {
  const TokenTree* member = cursor.peek();
  if (member == nullptr) return false;
  const Ident* ident = member->ident();
  const Literal* index = member->literal();
  if (ident != nullptr && is_reserved_word(*ident)) return false;
  if (index != nullptr && !is_tuple_index(*index)) return false;
  if (ident == nullptr && index == nullptr) return false;
  Cursor next = cursor;
  next.bump();
  // Only a single colon marks a member: `x: p` does, `x::y` does not.
  return next.at_punct(':') && !next.at_joint_puncts("::");
}

// `box` `ref`? `mut`? IDENT, kept as it stood.
Result<Pat> box_shorthand(Cursor& cursor) {
  const Cursor begin = cursor;
  cursor.bump();
  // The results are dropped because the tokens are kept through `verbatim_until`, whichever of the
  // two keywords were present.
  cursor.eat_keyword("ref");
  cursor.eat_keyword("mut");
  const Ident* ident = cursor.at_ident();
  if (ident == nullptr || is_reserved_word(*ident)) return cursor.error("expected identifier");
  cursor.bump();
  return Pat(PatVerbatim{begin.verbatim_until(cursor)});
}

// `ref`? `mut`? IDENT, naming the field.
Result<Pat> shorthand(Cursor& cursor) {
  PatIdent pat;
  binding_mode(cursor, pat);
  const Ident* ident = cursor.at_ident();
  // The name becomes a binding here, so `self`, `super` and the other path keywords are refused
  // too, which `is_reserved_word` alone lets through.
  if (ident == nullptr || is_reserved_word(*ident) || is_path_keyword(*ident)) {
    return cursor.error("expected identifier");
  }
  pat.ident = *ident;
  cursor.bump();
  return Pat(rillo::move(pat));
}

Result<FieldPat> field(Cursor& cursor, TokenStream attrs, int depth) {
  FieldPat field;
  field.attrs = rillo::move(attrs);
  if (at_member_colon(cursor)) {
    field.member = *cursor.peek();
    cursor.bump();
    // Cannot come back empty, as `at_member_colon` has just seen the colon.
    field.colon = cursor.eat_punct(':');
    // Alternatives are allowed without parentheses, so `a: 1 | 2` is one field.
    RILLO_TRY_ASSIGN(Pat pat, multi(cursor, depth));
    field.pat = PatBox(rillo::move(pat));
    return field;
  }
  RILLO_TRY_ASSIGN(Pat pat, cursor.at_keyword("box") ? box_shorthand(cursor) : shorthand(cursor));
  field.pat = PatBox(rillo::move(pat));
  return field;
}

}  // namespace

Result<Pat> struct_pattern(Cursor& cursor, Path path, int depth) {
  // The caller must have the cursor at a group, as the result of `at_any_group` is dereferenced
  // unchecked.
  PatStruct pat{rillo::move(path), DelimSpan::of(*cursor.at_any_group()), {}, {}, {}, NONE};
  Cursor inner = cursor.enter_group();
  while (!inner.eof()) {
    RILLO_TRY_ASSIGN(TokenStream attrs, outer_attrs(inner, depth));
    // `..` also matches the start of the longer operators. With those excluded, `S { ..=5 }` goes
    // on to `field` and fails there for want of an identifier.
    if (inner.at_joint_puncts("..") && !inner.at_joint_puncts("..=") && !inner.at_joint_puncts("...")) {
      pat.rest_attrs = rillo::move(attrs);
      Punct first = *inner.eat_punct('.');
      pat.rest = Pair{first, *inner.eat_punct('.')};
      RILLO_TRY(expect_end(inner));  // `..` comes last, without a comma
      break;
    }
    RILLO_TRY_ASSIGN(FieldPat next, field(inner, rillo::move(attrs), depth));
    pat.fields.push_back(rillo::move(next));
    // Ends the list after a field without a comma; after a trailing comma the loop condition ends
    // it instead. `commas` is thus as long as `fields` or one shorter.
    if (inner.eof()) break;
    Option<Punct> comma = inner.eat_punct(',');
    if (!comma) return inner.error("expected `,`");
    pat.commas.push_back(*comma);
  }
  cursor.bump();
  return Pat(rillo::move(pat));
}

}  // namespace rillo::syntax::pattern_rules
