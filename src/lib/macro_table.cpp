/*
 * Keeps the library's macro declarations in one constant array, handed out whole or looked up by
 * name. Small constructors set the fields that go together, so a table row needs only a name and
 * an entry function.
 */
#include "lib/macro_table.h"

#include "base/array.h"

#include "lib/entries.h"

namespace rillo {
namespace {

constexpr MacroDecl attribute(Str name, AttributeEntry entry, bool foreign_body = false) {
  return {MacroKind::AttributeMacro, name, entry, nullptr, foreign_body};
}

constexpr MacroDecl function_like(Str name, FunctionLikeEntry entry) {
  return {MacroKind::FunctionLikeMacro, name, nullptr, entry, false};
}

// The entry attributes read a function body's top-level trees only.
constexpr MacroDecl entry_attribute(Str name, AttributeEntry entry) {
  return attribute(name, entry, true);
}

// `main_fail` and `test_fail` go through plain `attribute`, so their `foreign_body` stays false.
constexpr Array TABLE{
    entry_attribute("main", entries::main),
    entry_attribute("main_rt", entries::main_rt),
    entry_attribute("test", entries::test),
    entry_attribute("test_rt", entries::test_rt),
    attribute("main_fail", entries::main_fail),
    attribute("test_fail", entries::test_fail),
    function_like("select_priv_declare_output_enum", entries::select_priv_declare_output_enum),
    function_like("select_priv_clean_pattern", entries::select_priv_clean_pattern),
};

}  // namespace

Slice<MacroDecl> macro_table() { return TABLE; }

// The result points into the constant array: it stays valid for the whole run and must not be
// freed.
const MacroDecl* find_macro(Str name) {
  for (const MacroDecl& decl : TABLE) {
    if (decl.name == name) return &decl;
  }
  return nullptr;
}

}  // namespace rillo
