#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "tokens/token_stream.h"

namespace rillo {

// Numbered as the compiler's procedural-macro interface numbers them.
enum class MacroKind : std::uint8_t { DeriveMacro = 0, AttributeMacro = 1, FunctionLikeMacro = 2 };

using AttributeEntry = TokenStream (*)(TokenStream args, TokenStream item);
using FunctionLikeEntry = TokenStream (*)(TokenStream input);

// One macro the library offers: its kind, the name it is invoked by, and its
// entry function (the one that matches the kind; the other is null).
struct MacroDecl {
  MacroKind kind;
  std::string_view name;
  AttributeEntry attribute;
  FunctionLikeEntry function_like;
  // True when the item may arrive with the groups directly inside its
  // function body as foreign groups (Group::foreign): the macro reads the
  // body's top-level trees and bracket groups only, and moves the rest.
  bool foreign_body;
};

// The declared macros, in declaration order.
std::span<const MacroDecl> macro_table();

// The declaration named `name`, or null.
const MacroDecl* find_macro(std::string_view name);

}  // namespace rillo
