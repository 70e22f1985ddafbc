#pragma once

// The two comma-separated lists of the type grammar: `<…>` lists, which end
// at a `>` token, and the contents of a parenthesised group, which end with
// the group. Both allow a trailing comma.

#include "diag/result.h"
#include "syntax/cursor.h"

namespace rillo::syntax {

// The rest of a `<…>` list whose `<` the cursor has just passed: items read
// by `item`, separated by `,`, then the closing `>`.
template <class Item>
Status skip_angle_list(Cursor& cursor, Item item) {
  while (!cursor.at_punct('>')) {
    RILLO_TRY(item(cursor));
    if (cursor.at_punct(',')) {
      cursor.bump();
    } else if (!cursor.at_punct('>')) {
      return cursor.error("expected `,` or `>`");
    }
  }
  cursor.bump();
  return ok_status();
}

// A cursor inside a parenthesised group: items read by `item`, separated by
// `,`, to the group's end.
template <class Item>
Status skip_paren_list(Cursor& inner, Item item) {
  while (!inner.eof()) {
    RILLO_TRY(item(inner));
    if (inner.eof()) break;
    if (!inner.at_punct(',')) return inner.error("expected `,` or `)`");
    inner.bump();
  }
  return ok_status();
}

}  // namespace rillo::syntax
