/*
 * Reads an optional visibility and records its kind, its tokens and, when restricted, its path.
 * After `pub`, parse_visibility asks restriction whether a following parenthesis group belongs to
 * it. An empty answer means it does not, which fails for an item but is accepted for a tuple
 * field.
 */
#include "syntax/visibility.h"

#include "syntax/meta.h"

namespace rillo::syntax {

Visibility::Visibility(Visibility&& other) noexcept = default;
Visibility& Visibility::operator=(Visibility&& other) noexcept = default;
Visibility::~Visibility() = default;
namespace {

// `crate`, `self` or `super` alone in the group, or `in` and a path.
Result<Option<Path>> restriction(Cursor inside) {
  // The keyword must be the whole group: `(crate::A, u8)` yields no path and may be a field's
  // type.
  if ((inside.at_keyword("crate") || inside.at_keyword("self") || inside.at_keyword("super")) &&
      inside.peek_nth(1) == nullptr) {
    return Option<Path>(parse_mod_path(inside).value());
  }
  if (!inside.at_keyword("in")) return Option<Path>();
  inside.bump();
  RILLO_TRY_ASSIGN(Path path, parse_mod_path(inside));
  RILLO_TRY(expect_end(inside));
  return Option<Path>(rillo::move(path));
}

}  // namespace

Result<Visibility> parse_visibility(Cursor& cursor, VisibilityContext context) {
  Visibility visibility;
  if (cursor.at_keyword("crate")) {
    const TokenTree* next = cursor.peek_nth(1);
    // `crate::A` is a path, so it is left unread and the kind stays Inherited.
    bool path_follows = next != nullptr && is_punct(*next, ':');
    if (!path_follows) {
      visibility.kind = VisibilityKind::Crate;
      visibility.tokens.push_back(*cursor.peek());
      cursor.bump();
    }
    return visibility;
  }
  if (!cursor.at_keyword("pub")) return visibility;
  visibility.kind = VisibilityKind::Public;
  visibility.tokens.push_back(*cursor.peek());
  Cursor after = cursor;
  after.bump();
  if (after.at_group(Delimiter::Parenthesis) != nullptr) {
    RILLO_TRY_ASSIGN(Option<Path> path, restriction(after.enter_group()));
    if (path) {
      visibility.kind = VisibilityKind::Restricted;
      visibility.path = rillo::move(*path);
      visibility.tokens.push_back(*after.peek());
      after.bump();
    } else if (context == VisibilityContext::Item) {
      return after.error("incorrect visibility restriction");
    }
  }
  // When a tuple field's group is no restriction, this lands just after `pub`, leaving the group
  // to be read as the type.
  cursor = after;
  return visibility;
}

}  // namespace rillo::syntax
