/*
 * Pins down how many leading tokens parse_visibility takes as a visibility, and which error and
 * span it gives when the parenthesised part is malformed. Each test turns text into numbered
 * tokens with toks, wraps them in a TokenBuffer and passes a Cursor over that buffer to the
 * parser. The accepted forms are then checked by kind, by the tokens printed back and by where the
 * cursor stopped.
 */
#include <gtest/gtest.h>

#include "syntax/visibility.h"
#include "syntax_test_tokens.h"
#include "tokens/print.h"

namespace rillo::syntax {
namespace {

using test_tokens::s;
using test_tokens::toks;

TEST(Visibility, Forms) {
  // `trees` counts top-level trees, so a group is one whatever it holds: `pub(in crate::a::b)` is
  // 2, the word and its parentheses. For a TupleField, `pub (u8)` is 1, since the parentheses
  // there are the field's type and must stay unread.
  struct Case {
    const char* src;
    VisibilityContext context;
    VisibilityKind kind;
    std::size_t trees;  // read into the node
  } cases[] = {
      {"fn", VisibilityContext::Item, VisibilityKind::Inherited, 0},
      {"pub fn", VisibilityContext::Item, VisibilityKind::Public, 1},
      {"pub(crate) fn", VisibilityContext::Item, VisibilityKind::Restricted, 2},
      {"pub(self) fn", VisibilityContext::Item, VisibilityKind::Restricted, 2},
      {"pub(super) fn", VisibilityContext::Item, VisibilityKind::Restricted, 2},
      {"pub(in crate::a::b) fn", VisibilityContext::Item, VisibilityKind::Restricted, 2},
      {"pub(in ::a) fn", VisibilityContext::Item, VisibilityKind::Restricted, 2},
      {"crate fn", VisibilityContext::Item, VisibilityKind::Crate, 1},
      {"crate::T", VisibilityContext::TupleField, VisibilityKind::Inherited, 0},
      {"pub (crate::T, u8)", VisibilityContext::TupleField, VisibilityKind::Public, 1},
      {"pub (u8)", VisibilityContext::TupleField, VisibilityKind::Public, 1},
      {"pub (crate) u8", VisibilityContext::TupleField, VisibilityKind::Restricted, 2},
  };
  for (const Case& c : cases) {
    TokenStream stream = toks(c.src);
    TokenBuffer buffer(stream);
    Cursor cursor(buffer);
    auto visibility = parse_visibility(cursor, c.context);
    ASSERT_TRUE(visibility.ok()) << c.src << ": " << visibility.error().message();
    EXPECT_EQ(visibility->kind, c.kind) << c.src;
    TokenStream printed;
    visibility->to_tokens(printed);
    TokenStream expected;
    for (std::size_t i = 0; i < c.trees; ++i) expected.push_back(stream[i]);
    EXPECT_EQ(printed, expected) << c.src;
    // Compares addresses, not contents: the cursor must stand on the input's own tree right after
    // the visibility, such as `&stream[2]`, the `fn` of `pub(crate) fn`.
    EXPECT_EQ(cursor.peek(), c.trees < stream.size() ? &stream[c.trees] : nullptr) << c.src;
  }
}

TEST(Visibility, RestrictionPath) {
  TokenStream stream = toks("pub(in self::m) fn");
  TokenBuffer buffer(stream);
  Cursor cursor(buffer);
  auto visibility = parse_visibility(cursor);
  ASSERT_TRUE(visibility.ok());
  ASSERT_TRUE(visibility->path.has_value());
  EXPECT_EQ(to_string(visibility->path->tokens), "self::m");
}

TEST(Visibility, AnItemRestrictionMustBeOneOfTheFourForms) {
  // Delimiters take handles too, so in `pub(in a b) fn` the `(` is 2 and the stray `b` is 5. A
  // restriction of the wrong form is reported at the opening parenthesis, but a path missing after
  // `in` at the closing one, handle 4 in `pub(in) fn`.
  struct Case {
    const char* src;
    MacroError error;
  } cases[] = {
      {"pub(crate::a) fn", MacroError::at(s(2), "incorrect visibility restriction")},
      {"pub(foo) fn", MacroError::at(s(2), "incorrect visibility restriction")},
      {"pub() fn", MacroError::at(s(2), "incorrect visibility restriction")},
      {"pub(in) fn", MacroError::at(s(4), "unexpected end of input, expected identifier")},
      {"pub(in a b) fn", MacroError::at(s(5), "unexpected token")},
  };
  for (const Case& c : cases) {
    TokenStream stream = toks(c.src);
    TokenBuffer buffer(stream);
    Cursor cursor(buffer);
    auto visibility = parse_visibility(cursor);
    ASSERT_FALSE(visibility.ok()) << c.src;
    EXPECT_EQ(visibility.error(), c.error) << c.src << ": " << visibility.error().message();
  }
}

}  // namespace
}  // namespace rillo::syntax
