#include <gtest/gtest.h>

#include "syntax/cursor.h"

namespace rillo::syntax {
namespace {

Ident id(const char* text, std::uint32_t h) { return Ident{text, false, Span::from_handle(h)}; }

// `<a b> <c> d`, each <…> an invisible group, read from inside the first one.
TEST(CursorRange, VerbatimUntilKeepsOnlyTheInvisibleGroupsLyingWhollyInRange) {
  const Group inner(Delimiter::None, TokenStream{id("c", 3)});
  const TokenStream stream{Group(Delimiter::None, TokenStream{id("a", 1), id("b", 2)}), inner, id("d", 4)};
  TokenBuffer buffer(stream);
  const Cursor begin(buffer);
  ASSERT_TRUE(begin.at_keyword("a"));
  Cursor end = begin;
  while (!end.eof()) end.bump();

  // The group the cursor stands in is not taken back; `<c>` is kept whole.
  EXPECT_EQ(begin.verbatim_until(end), (TokenStream{id("a", 1), id("b", 2), inner, id("d", 4)}));
  // tokens_until also takes back the group that begins where it starts.
  EXPECT_EQ(begin.tokens_until(end), (TokenStream{stream[0], inner, id("d", 4)}));

  // An end inside a group: only the trees in range.
  Cursor at_c = begin;
  at_c.bump();
  at_c.bump();
  ASSERT_TRUE(at_c.at_keyword("c"));
  EXPECT_EQ(begin.verbatim_until(at_c), (TokenStream{id("a", 1), id("b", 2)}));
  Cursor at_b = begin;
  at_b.bump();
  EXPECT_EQ(at_b.verbatim_until(at_c), (TokenStream{id("b", 2)}));
}

}  // namespace
}  // namespace rillo::syntax
