/*
 * Walks a Cursor over a TokenBuffer built from a hand-made TokenStream and checks where it stops,
 * what it matches without moving and which span its errors carry. Tokens within a test get
 * distinct span handles, so an expected span names exactly one place. The buffer is a local
 * declared before its cursors and so outlives them.
 */
#include <gtest/gtest.h>

#include "syntax/cursor.h"

namespace rillo::syntax {
namespace {

Span s(std::uint32_t h) { return Span::from_handle(h); }

TEST(Cursor, InvisibleGroupsAreTransparent) {
  TokenStream inner{Ident{"b", false, s(2)}, Group(Delimiter::None, TokenStream{Ident{"c", false, s(3)}})};
  TokenStream stream{Ident{"a", false, s(1)}, Group(Delimiter::None, inner), Group(Delimiter::None, {}),
                     Ident{"d", false, s(4)}, Group(Delimiter::None, {})};
  TokenBuffer buffer(stream);
  Cursor cursor(buffer);
  std::string seen;
  // Dereferences at_ident unchecked, so each stop before eof has to be an identifier: bump must
  // pass the empty group between `c` and `d` as well.
  for (; !cursor.eof(); cursor.bump()) seen += cursor.at_ident()->text;
  EXPECT_EQ(seen, "abcd");
  EXPECT_TRUE(expect_end(cursor).ok());
}

TEST(Cursor, GroupsAreOneTreeAndReportTheirOpeningDelimiter) {
  // Handles 2 and 3 are the group's opening and closing delimiters.
  TokenStream stream{Group(Delimiter::Parenthesis, TokenStream{Ident{"x", false, s(5)}}, s(1), s(2), s(3)),
                     Ident{"y", false, s(4)}};
  TokenBuffer buffer(stream);
  Cursor cursor(buffer);
  ASSERT_NE(cursor.at_group(Delimiter::Parenthesis), nullptr);
  EXPECT_EQ(cursor.error("expected identifier"), MacroError::at(s(2), "expected identifier"));

  Cursor inside = cursor.enter_group();
  EXPECT_TRUE(inside.at_keyword("x"));
  inside.bump();
  // Inside a group, running out is reported at its closing delimiter.
  EXPECT_EQ(inside.error("expected `,`"), MacroError::at(s(3), "unexpected end of input, expected `,`"));

  // Walking `inside` left the outer cursor at the group, so one bump passes all of it and lands on
  // `y`.
  cursor.bump();
  EXPECT_EQ(expect_end(cursor).error(), MacroError::at(s(4), "unexpected token"));
  cursor.bump();
  EXPECT_EQ(cursor.error("expected `fn`"), MacroError::at(Span::call_site(), "unexpected end of input, expected `fn`"));
}

TEST(Cursor, JointPunctuationAndCopies) {
  TokenStream stream{Punct{':', Spacing::Joint, s(1)}, Punct{':', Spacing::Alone, s(2)},
                     Punct{':', Spacing::Alone, s(3)}, Punct{':', Spacing::Alone, s(4)}};
  TokenBuffer buffer(stream);
  Cursor cursor(buffer);
  EXPECT_TRUE(cursor.at_joint_puncts("::"));
  Cursor copy = cursor;
  copy.bump();
  copy.bump();
  EXPECT_FALSE(copy.at_joint_puncts("::"));  // two alone colons are not a path separator
  EXPECT_TRUE(cursor.at_joint_puncts("::"));
  EXPECT_EQ(cursor.peek_nth(3)->span(), s(4));
  EXPECT_EQ(cursor.peek_nth(4), nullptr);
}

}  // namespace
}  // namespace rillo::syntax
