/*
 * Tests the attribute parser on small sources: parse a `#[...]` or `#![...]`, look at its parts,
 * print it back and compare it with the input. The comparison is made on tokens, spans included,
 * so a lost or rebuilt token shows up even if the text would be the same. toks() gives tokens and
 * delimiters the span numbers 1, 2, 3 and so on in reading order, and the expected spans are
 * counted by hand from that.
 */
#include <gtest/gtest.h>

#include "syntax/attribute.h"
#include "syntax_test_tokens.h"
#include "tokens/print.h"

namespace rillo::syntax {
namespace {

using test_tokens::s;
using test_tokens::toks;

TEST(Attribute, ReadsOuterThenInnerAndPrintsBack) {
  TokenStream stream = toks("#[test] #[doc = include_str!(\"x\")] #![allow(dead_code)] #![cfg_attr(a, b)] x");
  TokenBuffer buffer(stream);
  Cursor cursor(buffer);
  // The outer run has to stop at the first `#!` without consuming it, because the inner run goes
  // on from the same cursor.
  auto outer = parse_attributes(cursor, AttrStyle::Outer);
  ASSERT_TRUE(outer.ok());
  ASSERT_EQ(outer->size(), 2u);
  auto inner = parse_attributes(cursor, AttrStyle::Inner);
  ASSERT_TRUE(inner.ok());
  ASSERT_EQ(inner->size(), 2u);
  EXPECT_TRUE(cursor.at_keyword("x"));

  TokenStream printed;
  for (const auto& a : *outer) a.to_tokens(printed);
  for (const auto& a : *inner) a.to_tokens(printed);
  // The trailing `x` belongs to no attribute, so it is added by hand to make the whole stream
  // comparable.
  printed.push_back(stream.back());
  EXPECT_EQ(printed, stream);  // tokens and every span, delimiters included

  EXPECT_EQ((*outer)[0].meta().kind, MetaKind::Path);
  EXPECT_EQ((*outer)[0].path().segments[0].ident.text, "test");
  EXPECT_EQ((*outer)[1].meta().kind, MetaKind::NameValue);
  EXPECT_EQ((*inner)[0].style(), AttrStyle::Inner);
  EXPECT_EQ((*inner)[1].meta().kind, MetaKind::List);
  // Counting in reading order, the first two attributes take 1 to 14 and the third 15 to 22. The
  // last one then has `#` at 23, `!` at 24 and its opening bracket at 25.
  EXPECT_EQ((*inner)[1].brackets().span_open(), s(25));
}

TEST(Attribute, SwitchingToOuterDropsTheBang) {
  TokenStream stream = toks("#![allow(dead_code)]");
  TokenBuffer buffer(stream);
  Cursor cursor(buffer);
  auto attribute = parse_attribute(cursor, AttrStyle::Inner);
  ASSERT_TRUE(attribute.ok());
  attribute->set_outer();
  TokenStream printed;
  attribute->to_tokens(printed);
  ASSERT_EQ(printed.size(), 2u);
  // The `#` keeps its own span, 1, but must be Alone now that a group follows it and not the `!`.
  EXPECT_EQ(printed[0], TokenTree(Punct{'#', Spacing::Alone, s(1)}));
  // The input has three trees, `#`, `!` and the bracket group, so index 2 is the group, which must
  // come through unchanged.
  EXPECT_EQ(printed[1], stream[2]);
  EXPECT_EQ(to_string(printed), "#[allow(dead_code)]");
}

TEST(Attribute, AcceptsWhatTheCompilerAccepts) {
  for (const char* src : {"#[unsafe(no_mangle)]", "#[unsafe(export_name = \"x\")]", "#[r#fn]", "#[self::x]",
                          "#[$crate::x(1)]", "#[path[1]]", "#[path{1}]", "#[doc = 1 + 2, 3]", "#[::a::b = x]"}) {
    TokenStream stream = toks(src);
    TokenBuffer buffer(stream);
    Cursor cursor(buffer);
    auto attribute = parse_attribute(cursor, AttrStyle::Outer);
    ASSERT_TRUE(attribute.ok()) << src << ": " << attribute.error().message();
    TokenStream printed;
    attribute->to_tokens(printed);
    EXPECT_EQ(printed, stream) << src;
  }
  // This source has already parsed in the loop above, where a failure would have ended the test,
  // so the result is read without another check. The path is that of the attribute inside
  // `unsafe(...)`, not `unsafe` itself.
  TokenStream stream = toks("#[unsafe(no_mangle)]");
  TokenBuffer buffer(stream);
  Cursor cursor(buffer);
  auto attribute = parse_attribute(cursor, AttrStyle::Outer);
  EXPECT_TRUE(attribute->is_unsafe());
  EXPECT_EQ(attribute->path().segments[0].ident.text, "no_mangle");
}

// Pins the message and position of each error. In `#[a =]` the tokens are `#` 1, `[` 2, `a` 3, `=`
// 4 and `]` 5, so the missing expression is reported at 5, the closing bracket. When the whole
// input ends, as with a lone `#`, there is no such token and the error is at the call site.
TEST(Attribute, Malformed) {
  struct Case {
    const char* src;
    AttrStyle style;
    MacroError error;
  } cases[] = {
      {"# x", AttrStyle::Outer, MacroError::at(s(2), "expected `[`")},
      {"#", AttrStyle::Outer, MacroError::at(Span::call_site(), "unexpected end of input, expected `[`")},
      {"#[x]", AttrStyle::Inner, MacroError::at(s(2), "expected `!`")},
      {"#[]", AttrStyle::Outer, MacroError::at(s(3), "unexpected end of input, expected identifier")},
      {"#[1]", AttrStyle::Outer, MacroError::at(s(3), "expected identifier")},
      {"#[a b]", AttrStyle::Outer, MacroError::at(s(4), "unexpected token")},
      {"#[a(b) c]", AttrStyle::Outer, MacroError::at(s(7), "unexpected token")},
      {"#[a =]", AttrStyle::Outer, MacroError::at(s(5), "unexpected end of input, expected expression")},
      {"#[unsafe(a) b]", AttrStyle::Outer, MacroError::at(s(7), "unexpected token")},
  };
  for (const Case& c : cases) {
    TokenStream stream = toks(c.src);
    TokenBuffer buffer(stream);
    Cursor cursor(buffer);
    auto attribute = parse_attribute(cursor, c.style);
    ASSERT_FALSE(attribute.ok()) << c.src;
    EXPECT_EQ(attribute.error(), c.error) << c.src << ": " << attribute.error().message();
    // A failed parse must leave the cursor on the `#`, so that a caller can still try something
    // else from there.
    EXPECT_TRUE(cursor.at_punct('#'));  // not moved
  }
}

}  // namespace
}  // namespace rillo::syntax
