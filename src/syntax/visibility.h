#pragma once

#include "base/option.h"

#include "diag/result.h"
#include "syntax/cursor.h"
#include "syntax/path.h"
#include "tokens/token_stream.h"

namespace rillo::syntax {

enum class VisibilityKind : uint8_t {
  Inherited,   // nothing written
  Public,      // `pub`
  Restricted,  // `pub(crate)`, `pub(self)`, `pub(super)`, `pub(in path)`
  Crate,       // `crate`, the old spelling of `pub(crate)`
};

struct Visibility {
  // Moves and destruction defined once in visibility.cpp, as Path's are.
  Visibility() = default;
  Visibility(const Visibility& other) = default;
  Visibility(Visibility&& other) noexcept;
  Visibility& operator=(const Visibility& other) = default;
  Visibility& operator=(Visibility&& other) noexcept;
  ~Visibility();

  VisibilityKind kind = VisibilityKind::Inherited;
  TokenStream tokens;         // as read, the parenthesis group included
  Option<Path> path;   // Restricted: `crate`, `self`, `super`, or the path after `in`

  void to_tokens(TokenStream& out) const { out.append(tokens); }
};

// Where a visibility stands decides what `pub (` means. Before an item it
// always opens a restriction; on a tuple struct's field it may open the
// field's type, as in `pub (crate::A, u8)`.
enum class VisibilityContext { Item, TupleField };

// The visibility at the cursor, possibly inherited (then nothing is read).
// In an item, `pub(…)` holding anything but `crate`, `self`, `super` or
// `in path` fails with "incorrect visibility restriction".
Result<Visibility> parse_visibility(Cursor& cursor, VisibilityContext context = VisibilityContext::Item);

}  // namespace rillo::syntax
