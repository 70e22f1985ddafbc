#include "lib/macro_table.h"

#include <array>

#include "lib/entries.h"

namespace rillo {
namespace {

constexpr MacroDecl attribute(std::string_view name, AttributeEntry entry) {
  return {MacroKind::AttributeMacro, name, entry, nullptr};
}

constexpr std::array TABLE{
    attribute("main", entries::main),
    attribute("main_rt", entries::main_rt),
    attribute("test", entries::test),
    attribute("test_rt", entries::test_rt),
    attribute("main_fail", entries::main_fail),
    attribute("test_fail", entries::test_fail),
};

}  // namespace

std::span<const MacroDecl> macro_table() { return TABLE; }

const MacroDecl* find_macro(std::string_view name) {
  for (const MacroDecl& decl : TABLE) {
    if (decl.name == name) return &decl;
  }
  return nullptr;
}

}  // namespace rillo
