#pragma once

#include "base/platform.h"
#include "base/slice.h"
#include "base/str.h"

#include "diag/macro_panic.h"

namespace rillo {

// Numbered as the compiler's procedural-macro interface numbers them.
enum class MacroKind : uint8_t { DeriveMacro = 0, AttributeMacro = 1, FunctionLikeMacro = 2 };

using AttributeEntry = TokenStream (*)(TokenStream args, TokenStream item);
// A function-like macro may panic (diag/macro_panic.h).
using FunctionLikeEntry = Expansion (*)(TokenStream input);

// One macro the library offers: its kind, the name it is invoked by, and its
// entry function (the one that matches the kind; the other is null).
struct MacroDecl {
  MacroKind kind;
  Str name;
  AttributeEntry attribute;
  FunctionLikeEntry function_like;
  // True when the item may arrive with the groups directly inside its
  // function body as foreign groups (Group::foreign): the macro reads the
  // body's top-level trees and bracket groups only, and moves the rest.
  bool foreign_body;
};

// The declared macros, in declaration order.
Slice<MacroDecl> macro_table();

// The declaration named `name`, or null.
const MacroDecl* find_macro(Str name);

}  // namespace rillo
