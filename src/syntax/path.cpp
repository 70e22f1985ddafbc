/*
 * Recognises paths by moving a cursor over them instead of building a tree for their arguments.
 * skip_path handles a qualifier or leading `::`, then skip_segments alternates between identifiers
 * and the arguments the style allows. Arguments lead back into types and paths with a growing
 * `depth`, which check_depth tests on entry to skip_path and skip_generic_args. The skip functions
 * may leave their cursor midway on failure; parse_path works on a copy, and it alone gathers the
 * tokens passed over.
 */
#include "syntax/path.h"

#include "syntax/generics.h"
#include "syntax/keywords.h"
#include "syntax/lists.h"
#include "syntax/ty.h"

namespace rillo::syntax {

Path::Path(Path&& other) noexcept = default;
Path& Path::operator=(Path&& other) noexcept = default;
Path::~Path() = default;

namespace {

bool at_path_sep(const Cursor& cursor) { return cursor.at_joint_puncts("::"); }

// The token after a `::` at the cursor.
const TokenTree* after_path_sep(const Cursor& cursor) { return cursor.peek_nth(2); }

// The caller must already have seen `::`; the two tokens are passed without a check.
Status skip_path_sep(Cursor& cursor) {
  cursor.bump();
  cursor.bump();
  return ok_status();
}

Result<Ident> read_segment_ident(Cursor& cursor) {
  const Ident* ident = cursor.at_ident();
  if (ident == nullptr) return cursor.error("expected identifier");
  // Raw identifiers and path keywords pass, so `r#fn` and `super` are segments while `fn` is
  // refused.
  if (!ident->raw && !is_path_segment_keyword(ident->text) && is_reserved_word(ident->text))
    return cursor.error("expected identifier, found keyword `" + ident->text + "`");
  if (!ident->raw && ident->text == "_") return cursor.error("expected identifier, found reserved identifier `_`");
  Ident copy = *ident;
  cursor.bump();
  return copy;
}

// `(A, B) -> C` after a segment of a type path; also `(..)`, the return type
// notation of bounds.
Status skip_parenthesized_args(Cursor& cursor, int depth) {
  // The inner cursor walks the group's contents while the outer one still stands at the group,
  // which the later single bump passes as one token.
  Cursor inner = cursor.enter_group();
  // `...` also begins with `..`, so it is excluded and falls to the type list.
  if (inner.at_joint_puncts("..") && !inner.at_joint_puncts("...")) {
    inner.bump();
    inner.bump();
  } else {
    RILLO_TRY(skip_paren_list(inner, [depth](Cursor& c) { return skip_type(c, depth + 1, true); }));
  }
  RILLO_TRY(expect_end(inner));
  cursor.bump();
  if (cursor.at_joint_puncts("->")) {
    cursor.bump();
    cursor.bump();
    RILLO_TRY(skip_type(cursor, depth + 1, false));
  }
  return ok_status();
}

// After a segment's identifier: the generic arguments its style allows.
Status skip_segment_args(Cursor& cursor, PathStyle style, int depth, bool& has_generics) {
  // Module paths stop after the identifier, leaving a following `<` or group to the caller.
  if (style == PathStyle::Mod) return ok_status();
  if (style == PathStyle::Type) {
    // `<=` is a comparison after the type of a cast (`x as u8 <= y`).
    if (cursor.at_punct('<') && !cursor.at_joint_puncts("<=")) {
      has_generics = true;
      return skip_generic_args(cursor, depth);
    }
    if (cursor.at_group(Delimiter::Parenthesis)) {
      has_generics = true;
      return skip_parenthesized_args(cursor, depth);
    }
  }
  // An expression path gets here even with `<` next, so `a < b` stays a comparison. A type path
  // gets here when no arguments follow directly, which lets `Vec::<u8>` work in types too.
  if (!at_path_sep(cursor)) return ok_status();
  // Peeks beyond the `::` before consuming it. In `Vec::<u8>::new` the first `::` belongs to the
  // arguments, but the second precedes an identifier and must be left for skip_segments.
  const TokenTree* next = after_path_sep(cursor);
  if (next != nullptr && is_punct(*next, '<')) {
    has_generics = true;
    RILLO_TRY(skip_path_sep(cursor));
    return skip_generic_args(cursor, depth);
  }
  if (style == PathStyle::Type && next != nullptr && next->group() != nullptr &&
      next->group()->delimiter() == Delimiter::Parenthesis) {
    has_generics = true;
    RILLO_TRY(skip_path_sep(cursor));
    return skip_parenthesized_args(cursor, depth);
  }
  return ok_status();
}

// Each round reads an identifier and its arguments, and goes on only if `::` follows; a trailing
// `::` therefore fails as a missing identifier. `shape` may be null, in which case the segments
// are checked but not recorded.
Status skip_segments(Cursor& cursor, PathStyle style, int depth, Path* shape) {
  while (true) {
    RILLO_TRY_ASSIGN(Ident ident, read_segment_ident(cursor));
    PathSegment segment{rillo::move(ident)};
    RILLO_TRY(skip_segment_args(cursor, style, depth, segment.has_generics));
    if (shape != nullptr) shape->segments.push_back(rillo::move(segment));
    if (!at_path_sep(cursor)) return ok_status();
    RILLO_TRY(skip_path_sep(cursor));
  }
}


// `<T as Trait>` or `<T>`, then the `::` that must follow.
Status skip_qualifier(Cursor& cursor, int depth) {
  // Passes the `<`, which the caller has already seen.
  cursor.bump();
  RILLO_TRY(skip_type(cursor, depth + 1, true));
  if (cursor.at_keyword("as")) {
    cursor.bump();
    // Without this test skip_path would accept a second qualifier as the trait, as in `<T as
    // <U>::V>`.
    if (cursor.at_punct('<')) return cursor.error("expected identifier");
    RILLO_TRY(skip_path(cursor, PathStyle::Type, depth + 1, nullptr));
  }
  if (!cursor.at_punct('>')) return cursor.error("expected `>`");
  cursor.bump();
  if (!at_path_sep(cursor)) return cursor.error("expected `::`");
  return skip_path_sep(cursor);
}

// One argument of `<…>`: a lifetime, a type, a const argument, or an
// associated item binding (`Item = T`, `N = 3`) or constraint (`Item: Bound`).
Status skip_generic_arg(Cursor& cursor, int depth) {
  if (at_lifetime(cursor)) return skip_lifetime(cursor);
  if (skip_const_literal_or_block(cursor)) return ok_status();
  // Anything that cannot be a binding's name, such as `&T` or `dyn Trait`, goes straight to the
  // type parser.
  const Ident* ident = cursor.at_ident();
  if (ident == nullptr || (!ident->raw && is_reserved_word(ident->text) && !is_path_segment_keyword(ident->text)))
    return skip_type(cursor, depth + 1, true);
  // An identifier with its arguments, read once: the name of a binding or
  // constraint if `=` or `:` follows, else the first segment of a type.
  Cursor ahead = cursor;
  // Records the first segment as it is scanned, so that the type branch can carry on from it if no
  // binding or constraint turns up.
  Path shape;
  shape.segments.push_back(PathSegment{*ident});
  ahead.bump();
  if (ahead.at_punct('<')) {
    shape.segments.back().has_generics = true;
    RILLO_TRY(skip_generic_args(ahead, depth + 1));
  } else if (ahead.at_group(Delimiter::Parenthesis)) {
    shape.segments.back().has_generics = true;
    RILLO_TRY(skip_parenthesized_args(ahead, depth + 1));
  }
  if (ahead.at_punct('=')) {
    ahead.bump();
    if (!skip_const_literal_or_block(ahead)) RILLO_TRY(skip_type(ahead, depth + 1, true));
  } else if (ahead.at_punct(':') && !at_path_sep(ahead)) {
    ahead.bump();
    RILLO_TRY(skip_bounds(ahead, depth + 1, true));
  } else if (!shape.segments.back().has_generics) {
    // Only a bare identifier has been passed so far, so starting again from the untouched cursor
    // repeats one token at most.
    return skip_type(cursor, depth + 1, true);
  } else {
    // Carries on after the arguments already read. Starting over would scan them twice at every
    // level, so ten nested lists would mean 1024 passes over the innermost.
    RILLO_TRY(skip_path_rest(ahead, PathStyle::Type, depth + 1, &shape));
    RILLO_TRY(skip_type_after_path(ahead, depth + 1, true, shape));
  }
  // The caller's cursor moves only now, once the whole argument has been accepted.
  cursor = ahead;
  return ok_status();
}

}  // namespace

bool Path::is_ident() const {
  return !leading_colon && !qself && segments.size() == 1 && !segments[0].has_generics;
}

const Ident* Path::get_ident() const { return is_ident() ? &segments[0].ident : nullptr; }

bool at_path_start(const Cursor& cursor) {
  if (at_path_sep(cursor) || cursor.at_punct('<')) return true;
  const Ident* ident = cursor.at_ident();
  if (ident == nullptr) return false;
  if (ident->raw || is_path_segment_keyword(ident->text)) return true;
  return ident->text != "_" && !is_reserved_word(ident->text);
}

Status skip_generic_args(Cursor& cursor, int depth) {
  // Checked before going into the list, so that deeply nested arguments end in an error and not in
  // unbounded recursion.
  RILLO_TRY(check_depth(cursor, depth));
  cursor.bump();  // `<`
  return skip_angle_list(cursor, [depth](Cursor& c) { return skip_generic_arg(c, depth); });
}

Status skip_path(Cursor& cursor, PathStyle style, int depth, Path* shape) {
  RILLO_TRY(check_depth(cursor, depth));
  Path local;
  // The flags need somewhere to go even when the caller wants no shape. skip_segments still
  // receives the original pointer, so no segments are collected in the local path.
  Path& path = shape != nullptr ? *shape : local;
  if (style != PathStyle::Mod && cursor.at_punct('<')) {
    RILLO_TRY(skip_qualifier(cursor, depth));
    path.qself = true;
  } else if (at_path_sep(cursor)) {
    RILLO_TRY(skip_path_sep(cursor));
    path.leading_colon = true;
  }
  return skip_segments(cursor, style, depth, shape);
}

// Appends to the segments already in `shape`, and succeeds without moving when no `::` follows.
Status skip_path_rest(Cursor& cursor, PathStyle style, int depth, Path* shape) {
  if (!at_path_sep(cursor)) return ok_status();
  RILLO_TRY(skip_path_sep(cursor));
  return skip_segments(cursor, style, depth, shape);
}

Result<Path> parse_path(Cursor& cursor, PathStyle style, int depth) {
  Cursor ahead = cursor;
  Path path;
  RILLO_TRY(skip_path(ahead, style, depth, &path));
  // The tokens are copied in one range once the end is known, so the qualifier and all arguments
  // are included.
  path.tokens = cursor.tokens_until(ahead);
  cursor = ahead;
  return path;
}

}  // namespace rillo::syntax
