#pragma once

#include <string_view>

#include "diag/result.h"
#include "syntax/cursor.h"
#include "tokens/token_stream.h"

// Token-level pieces of the expression scanner: operators glued from joint
// punctuation, angle brackets, and the type after `as`.
namespace rillo::syntax {

// The operator at the cursor, its joint characters glued (`<<=`, `..`, `->`);
// "" when the next tree is not punctuation.
std::string_view op_at(const Cursor& cursor);

// A loop label or lifetime: `'` joint to an identifier.
bool at_label(const Cursor& cursor);

// Reads trees from a cursor and keeps a copy of each.
class TokenScan {
 protected:
  explicit TokenScan(Cursor cursor) : cursor_(cursor) {}

  void take() {
    out_.push_back(*cursor_.peek());
    cursor_.bump();
  }
  void take_n(std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) take();
  }

  // From a `<` to its matching `>`.
  Status skip_angles();
  // Takes trees up to the first one at which `stop` holds, angle brackets
  // skipped whole; `missing` when the scope ends first.
  Status skip_until(bool (*stop)(const Cursor&), std::string_view missing);
  // The type after `as`.
  Status cast_type();

  Cursor cursor_;
  TokenStream out_;

 private:
  Status type_path();
};

}  // namespace rillo::syntax
