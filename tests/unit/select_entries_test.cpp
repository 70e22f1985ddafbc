/*
 * Checks the two `select` macros as callers reach them, through the macro table. One test pins
 * their place at the end of the table and their kind; the other compares what each entry returns
 * with a direct call of its helper, including a refused input.
 */
#include <gtest/gtest.h>

#include "diag/macro_panic.h"
#include "lib/macro_table.h"
#include "pattern_text.h"
#include "select/clean_pattern.h"
#include "select/output_enum.h"

namespace rillo {
namespace {

TEST(SelectEntries, CloseTheTableAsFunctionLikeMacros) {
  auto table = macro_table();
  // Guards the indexing below: with fewer than two entries the unsigned `size() - 2` would wrap
  // around.
  ASSERT_GE(table.size(), 2u);
  EXPECT_EQ(table[table.size() - 2].name, "select_priv_declare_output_enum");
  EXPECT_EQ(table[table.size() - 1].name, "select_priv_clean_pattern");
  for (std::string_view name : {"select_priv_declare_output_enum", "select_priv_clean_pattern"}) {
    const MacroDecl* decl = find_macro(name);
    ASSERT_NE(decl, nullptr);
    EXPECT_EQ(decl->kind, MacroKind::FunctionLikeMacro);
    EXPECT_EQ(decl->attribute, nullptr);
  }
}

TEST(SelectEntries, PassTheirInputToTheHelpersAndTheResultBack) {
  // Holds `ref` and `mut` to remove, so an entry that merely returned its input would fail.
  TokenStream pattern = testing::tokens("Some((ref a, mut b))");
  EXPECT_EQ(find_macro("select_priv_clean_pattern")->function_like(pattern), select::clean_pattern_macro(pattern));
  // A top-level `|` makes the helper return its input unchanged.
  TokenStream unparsable = testing::tokens("a | b");
  EXPECT_EQ(find_macro("select_priv_clean_pattern")->function_like(unparsable), unparsable);

  TokenStream branches = testing::tokens("(_ _ _) tail");
  EXPECT_EQ(find_macro("select_priv_declare_output_enum")->function_like(branches),
            select::declare_output_enum(branches));
  Expansion panicked = find_macro("select_priv_declare_output_enum")->function_like(testing::tokens("_ (_)"));
  // The failure arrives as an error value. Calling `error()` on a success would stop the process,
  // hence the assertion first.
  ASSERT_FALSE(panicked.ok());
  EXPECT_EQ(panicked.error().message(), "unexpected macro input");
}

}  // namespace
}  // namespace rillo
