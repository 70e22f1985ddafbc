/*
 * Tests how a literal token is classified and turned into a value. Most cases go through lit_of,
 * which wraps raw text in a token without lexing it, so text that a source file would not give as
 * one token can be tried too. Kind, string value and integer value are each checked from the same
 * text, and the last test reads literals from a cursor. Errors are expected at the token's own
 * span, which is 7 for lit_of.
 */
#include <gtest/gtest.h>

#include "syntax/literal.h"
#include "syntax_test_tokens.h"

namespace rillo::syntax {
namespace {

using test_tokens::s;

Lit lit_of(std::string text) { return Lit(TokenTree(Literal{std::move(text), s(7)})); }

// The close cases turn on how letters are read. In `0x1f32` the `f` is a hex digit, so it is an
// integer, while in `1f32` it starts a float suffix. `1e3` has an exponent, but `1ex` has no
// digits after the `e`, so `ex` is a suffix and the kind stays Int.
TEST(Literal, Kinds) {
  struct Case {
    const char* text;
    LitKind kind;
  } cases[] = {
      {R"("a")", LitKind::Str},      {R"(r"a")", LitKind::Str},       {R"(r#"a"#)", LitKind::Str},
      {R"(b"a")", LitKind::ByteStr}, {R"(br#"a"#)", LitKind::ByteStr}, {"b'a'", LitKind::Byte},
      {"'a'", LitKind::Char},        {R"(c"a")", LitKind::Unclassified}, {R"(cr"a")", LitKind::Unclassified},
      {"1", LitKind::Int},           {"0x1f32", LitKind::Int},        {"1_000u64", LitKind::Int},
      {"0b1e3", LitKind::Int},       {"1e3", LitKind::Float},         {"1f32", LitKind::Float},
      {"1.5", LitKind::Float},       {"1.", LitKind::Float},          {"2.5E-3_f64", LitKind::Float},
      {"1e_3", LitKind::Float},      {"1ex", LitKind::Int},           {"-1i32", LitKind::Int},
      {"-1.5", LitKind::Float},      {"-", LitKind::Unclassified},
  };
  for (const Case& c : cases) EXPECT_EQ(lit_of(c.text).kind(), c.kind) << c.text;
  EXPECT_EQ(Lit(TokenTree(Ident{"true", false, s(1)})).kind(), LitKind::Bool);
  EXPECT_TRUE(Lit(TokenTree(Ident{"true", false, s(1)})).bool_value());
  EXPECT_FALSE(Lit(TokenTree(Ident{"false", false, s(1)})).bool_value());
  EXPECT_FALSE(Lit::is_literal(TokenTree(Ident{"true", true, s(1)})));  // r#true is an identifier
}

TEST(Literal, StringValues) {
  struct Case {
    const char* text;
    // A std::string and not a char pointer, because one expected value ends in a NUL byte. Its
    // length, 8, is given explicitly, since the text would otherwise end before that byte.
    std::string value;
  } cases[] = {
      {R"("multi_thread")", "multi_thread"},
      {R"("a\nb\t\\\"\'\0")", std::string("a\nb\t\\\"'\0", 8)},
      {R"("\x41\u{48}\u{e9}\u{1F600}\u{10_FFFF}")", "AH\xc3\xa9\xf0\x9f\x98\x80\xf4\x8f\xbf\xbf"},
      {"\"a\\\n    b\\\r\n\tc\"", "abc"},
      {R"(r"a\n")", "a\\n"},
      {R"(r##"a"#b"##)", "a\"#b"},
      {R"("x"suffix)", "x"},
      {R"("")", ""},
  };
  for (const Case& c : cases) {
    auto value = lit_of(c.text).str_value();
    ASSERT_TRUE(value.ok()) << c.text;
    EXPECT_EQ(*value, c.value) << c.text;
  }
  // `\x` goes up to 7f only, D800 is a surrogate and 110000 is above the last code point. The last
  // two are valid literals but not of the string kind, so they have no string value either.
  for (const char* bad : {R"("\q")", R"("\x80")", R"("\u{D800}")", R"("\u{110000}")", R"("\u{}")", R"(b"a")", "1"}) {
    auto value = lit_of(bad).str_value();
    ASSERT_FALSE(value.ok()) << bad;
    EXPECT_EQ(value.error().start(), s(7));
  }
}

// Prefix, underscores and suffix do not count towards the value: `0b1_01` is 101 in binary, so 5,
// and in `0xffu8` the `u` is no hex digit and starts the suffix, leaving 255.
TEST(Literal, IntegerValues) {
  struct Case {
    const char* text;
    std::uint64_t value;
  } cases[] = {{"4", 4},       {"0x10", 16},          {"0o17", 15}, {"0b1_01", 5},
               {"4u8", 4},     {"1_000_usize", 1000}, {"0xffu8", 255}, {"18446744073709551615", UINT64_MAX}};
  for (const Case& c : cases) {
    auto value = lit_of(c.text).int_value();
    ASSERT_TRUE(value.ok()) << c.text;
    EXPECT_EQ(*value, c.value) << c.text;
    EXPECT_EQ(lit_of(c.text).kind(), LitKind::Int);
  }
  EXPECT_EQ(lit_of("4u8").suffix(), "u8");
  EXPECT_EQ(lit_of("0x1f32").suffix(), "");
  // The first and the last are both 2^64, one more than fits, in decimal and in hex.
  for (const char* big : {"18446744073709551616", "123456789012345678901", "0x1_0000_0000_0000_0000"}) {
    auto value = lit_of(big).int_value();
    ASSERT_FALSE(value.ok()) << big;
    EXPECT_EQ(value.error(), MacroError::at(s(7), "number too large to fit in target type"));
  }
  // In turn: a digit outside base 2, a prefix with no digits, and a float. A minus sign is refused
  // as well, although `-1i32` is classified as Int above.
  EXPECT_FALSE(lit_of("0b102").int_value().ok());
  EXPECT_FALSE(lit_of("0x").int_value().ok());
  EXPECT_FALSE(lit_of("1e3").int_value().ok());
  EXPECT_EQ(lit_of("-1").int_value().error().message(), "invalid digit found in string");
}

TEST(Literal, ParseFromCursorKeepsTheToken) {
  TokenStream stream = test_tokens::toks(R"("a" true x)");
  TokenBuffer buffer(stream);
  Cursor cursor(buffer);
  auto str = parse_lit(cursor);
  ASSERT_TRUE(str.ok());
  TokenStream printed;
  str->to_tokens(printed);
  EXPECT_EQ(printed, TokenStream{stream[0]});
  auto boolean = parse_lit(cursor);
  ASSERT_TRUE(boolean.ok());
  EXPECT_EQ(boolean->kind(), LitKind::Bool);
  EXPECT_EQ(boolean->span(), s(2));
  EXPECT_EQ(parse_lit(cursor).error(), MacroError::at(s(3), "expected literal"));
  // Steps over the refused `x`, so that the next call meets the end of the input, where there is
  // no token to point at.
  cursor.bump();
  EXPECT_EQ(parse_lit(cursor).error(), MacroError::at(Span::call_site(), "unexpected end of input, expected literal"));
}

}  // namespace
}  // namespace rillo::syntax
