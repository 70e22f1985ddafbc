#include "syntax/ty.h"

#include "syntax/generics.h"
#include "syntax/keywords.h"
#include "syntax/lists.h"
#include "syntax/literal.h"
#include "syntax/path.h"

namespace rillo::syntax {

namespace {

bool at_fn_pointer_start(const Cursor& cursor) {
  return cursor.at_keyword("fn") || cursor.at_keyword("unsafe") || cursor.at_keyword("extern");
}

// `(A, B)` or `(A,)` or `()` or `(A)`.
Status skip_tuple(Cursor& cursor, int depth) {
  Cursor inner = cursor.enter_group();
  RILLO_TRY(skip_paren_list(inner, [depth](Cursor& c) { return skip_type(c, depth + 1, true); }));
  cursor.bump();
  return ok_status();
}

// `[T]` or `[T; N]`, where N is any expression.
Status skip_array_or_slice(Cursor& cursor, int depth) {
  Cursor inner = cursor.enter_group();
  RILLO_TRY(skip_type(inner, depth + 1, true));
  if (inner.at_punct(';')) {
    inner.bump();
    if (inner.eof()) return inner.error("expected expression");
  } else {
    RILLO_TRY(expect_end(inner));
  }
  cursor.bump();
  return ok_status();
}

// The parameter list of a function pointer: optionally named types, `...`.
Status skip_fn_pointer_params(Cursor& cursor, int depth) {
  Cursor inner = cursor.enter_group();
  RILLO_TRY(skip_paren_list(inner, [depth](Cursor& c) -> Status {
    RILLO_TRY(skip_outer_attributes(c));
    if (c.at_joint_puncts("...")) {
      for (int i = 0; i < 3; ++i) c.bump();
      return ok_status();
    }
    // A name: an identifier or `_`, possibly after `&`, `&&` or `mut`
    // (refused later by the compiler, but parsed).
    Cursor ahead = c;
    for (int i = 0; i < 2 && ahead.at_punct('&'); ++i) ahead.bump();
    if (ahead.at_keyword("mut")) ahead.bump();
    if (ahead.at_ident() != nullptr) {
      ahead.bump();
      if (ahead.at_punct(':') && !ahead.at_joint_puncts("::")) {
        ahead.bump();
        c = ahead;
      }
    }
    return skip_type(c, depth + 1, true);
  }));
  cursor.bump();
  return ok_status();
}

// `unsafe extern "C" fn(u8, ...) -> T`, after any `for<…>`.
Status skip_fn_pointer(Cursor& cursor, int depth) {
  if (cursor.at_keyword("unsafe")) cursor.bump();
  if (cursor.at_keyword("extern")) {
    cursor.bump();
    const Literal* abi = cursor.at_literal();
    if (abi != nullptr && is_string_literal(*abi)) cursor.bump();
  }
  if (!cursor.at_keyword("fn")) return cursor.error("expected `fn`");
  cursor.bump();
  if (!cursor.at_group(Delimiter::Parenthesis)) return cursor.error("expected parentheses");
  RILLO_TRY(skip_fn_pointer_params(cursor, depth));
  if (cursor.at_joint_puncts("->")) {
    cursor.bump();
    cursor.bump();
    RILLO_TRY(skip_type(cursor, depth + 1, false));
  }
  return ok_status();
}

// A path type, possibly a macro invocation `m!(…)`, possibly a bare trait
// object with more bounds.
Status skip_path_type(Cursor& cursor, int depth, bool allow_plus) {
  Path shape;
  RILLO_TRY(skip_path(cursor, PathStyle::Type, depth + 1, &shape));
  return skip_type_after_path(cursor, depth, allow_plus, shape);
}

}  // namespace

Status skip_type_after_path(Cursor& cursor, int depth, bool allow_plus, const Path& path) {
  if (cursor.at_punct('!') && !path.qself) {
    const TokenTree* next = cursor.peek_nth(1);
    if (next != nullptr && next->group() != nullptr && next->group()->delimiter() != Delimiter::None) {
      cursor.bump();
      cursor.bump();
      return ok_status();
    }
  }
  if (allow_plus && cursor.at_punct('+')) {
    cursor.bump();
    RILLO_TRY(skip_bounds(cursor, depth + 1, true));
  }
  return ok_status();
}

bool skip_const_literal_or_block(Cursor& cursor) {
  if (cursor.at_literal() != nullptr || cursor.at_keyword("true") || cursor.at_keyword("false") ||
      cursor.at_group(Delimiter::Brace) != nullptr) {
    cursor.bump();
    return true;
  }
  if (cursor.at_punct('-')) {
    const TokenTree* next = cursor.peek_nth(1);
    if (next != nullptr && next->literal() != nullptr) {
      cursor.bump();
      cursor.bump();
      return true;
    }
  }
  return false;
}

bool at_type_start(const Cursor& cursor) {
  if (cursor.at_group(Delimiter::Parenthesis) || cursor.at_group(Delimiter::Bracket)) return true;
  if (cursor.at_punct('!') || cursor.at_punct('&') || cursor.at_punct('*')) return true;
  if (at_path_start(cursor)) return true;
  static constexpr Str WORDS[] = {"_", "impl", "dyn", "fn", "unsafe", "extern", "for"};
  for (Str word : WORDS)
    if (cursor.at_keyword(word)) return true;
  return false;
}

Status skip_type(Cursor& cursor, int depth, bool allow_plus) {
  RILLO_TRY(check_depth(cursor, depth));
  if (cursor.at_invisible_start() != nullptr) {
    // A substituted `$t:ty` is one type whatever it holds (`&$t` with
    // `dyn A + B`); a fragment that is not exactly a type reads as tokens.
    // The answer is recorded: reading the tokens comes back to the groups
    // nested inside, and asking again at each level would take time
    // exponential in their nesting.
    Option<bool> whole = cursor.invisible_is_type();
    if (!whole) {
      Cursor inner = cursor.enter_invisible();
      whole = skip_type(inner, depth + 1, true).ok() && inner.eof();
      cursor.record_invisible_is_type(*whole);
    }
    if (*whole) {
      cursor = cursor.after_invisible();
      return ok_status();
    }
  }
  if (cursor.at_group(Delimiter::Parenthesis)) return skip_tuple(cursor, depth);
  if (cursor.at_group(Delimiter::Bracket)) return skip_array_or_slice(cursor, depth);
  if (cursor.at_punct('!')) {
    cursor.bump();
    return ok_status();
  }
  if (cursor.at_punct('&')) {
    cursor.bump();
    if (at_lifetime(cursor)) RILLO_TRY(skip_lifetime(cursor));
    if (cursor.at_keyword("mut")) cursor.bump();
    return skip_type(cursor, depth + 1, false);
  }
  if (cursor.at_punct('*')) {
    cursor.bump();
    if (!cursor.at_keyword("const") && !cursor.at_keyword("mut"))
      return cursor.error("expected `mut` or `const` keyword in raw pointer type");
    cursor.bump();
    return skip_type(cursor, depth + 1, false);
  }
  if (cursor.at_keyword("_")) {
    cursor.bump();
    return ok_status();
  }
  if (cursor.at_keyword("impl") || cursor.at_keyword("dyn")) {
    cursor.bump();
    return skip_bounds(cursor, depth + 1, allow_plus);
  }
  if (cursor.at_keyword("unsafe") && cursor.peek_nth(1) != nullptr && is_punct(*cursor.peek_nth(1), '<')) {
    // An unsafe binder, `unsafe<'a> &'a T`.
    RILLO_TRY(skip_for_lifetimes(cursor, depth));
    return skip_type(cursor, depth + 1, allow_plus);
  }
  if (at_fn_pointer_start(cursor)) return skip_fn_pointer(cursor, depth);
  if (cursor.at_keyword("for")) {
    RILLO_TRY(skip_for_lifetimes(cursor, depth));
    if (at_fn_pointer_start(cursor)) return skip_fn_pointer(cursor, depth);
    if (!at_path_start(cursor) || cursor.at_punct('<')) return cursor.error("expected type");
    return skip_path_type(cursor, depth, allow_plus);
  }
  if (at_path_start(cursor)) return skip_path_type(cursor, depth, allow_plus);
  if (at_lifetime(cursor) || cursor.at_punct('?') || cursor.at_punct('~') || cursor.at_keyword("const") ||
      cursor.at_keyword("async")) {
    // A trait object without `dyn` that starts with a lifetime or a bound
    // modifier (`?Sized + 'a`): the compiler parses it, and refuses it later.
    return skip_bounds(cursor, depth + 1, allow_plus);
  }
  if (const Ident* ident = cursor.at_ident(); ident != nullptr && !ident->raw)
    return cursor.error("expected type, found keyword `" + ident->text + "`");
  return cursor.error("expected type");
}

Result<Type> parse_type(Cursor& cursor) {
  Cursor ahead = cursor;
  RILLO_TRY(skip_type(ahead, 0, true));
  Type type{cursor.tokens_until(ahead)};
  cursor = ahead;
  return type;
}

}  // namespace rillo::syntax
