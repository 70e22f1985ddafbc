#include <gtest/gtest.h>

#include <string>

#include "lexer/escape.h"

namespace rillo::lexer {
namespace {

using std::string_literals::operator""s;

// The value of each quoted form, read by the same code that checks it.
TEST(Escape, ValuesOfEveryForm) {
  struct Case {
    QuoteKind kind;
    const char* content;
    String value;
  } cases[] = {
      {QuoteKind::Str, R"(a\n\r\t\\\"\'\0z)", "a\n\r\t\\\"'\0z"s},
      {QuoteKind::Str, R"(\x41\x7f\u{e9}\u{1_F600})", "A\x7f\xc3\xa9\xf0\x9f\x98\x80"},
      {QuoteKind::Str, "a\\\n \t\n b", "ab"},       // a line continuation and the whitespace after it
      {QuoteKind::Str, "a\\\r\n  b", "ab"},         // the same before `\r\n`
      {QuoteKind::Str, "é\t日本", "é\t日本"},        // other characters as written
      {QuoteKind::RawStr, R"(a\n"#\x41)", R"(a\n"#\x41)"},
      {QuoteKind::ByteStr, R"(\x80\xff\x00a)", "\x80\xff\0a"s},  // a byte escape is that byte
      {QuoteKind::RawByteStr, R"(\xff)", R"(\xff)"},
      {QuoteKind::CStr, R"(\xff\u{e9}é)", "\xff\xc3\xa9\xc3\xa9"},
      {QuoteKind::Char, R"(\u{10FFFF})", "\xf4\x8f\xbf\xbf"},
      {QuoteKind::Char, "日", "日"},
      {QuoteKind::Byte, R"(\xf0)", "\xf0"},
      {QuoteKind::Byte, R"(\')", "'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    String value = "kept:";
    auto failure = check_quoted(c.kind, c.content, 0, &value);
    ASSERT_FALSE(failure) << failure->message;
    EXPECT_EQ(value, "kept:" + c.value);  // appended to what was there
  }
}

// Asking for the value changes neither the verdict nor the failure.
TEST(Escape, ValueDoesNotChangeTheCheck) {
  struct Case {
    QuoteKind kind;
    const char* content;
  } cases[] = {
      {QuoteKind::Str, R"(ok\q)"}, {QuoteKind::Str, R"(\x80)"},    {QuoteKind::Str, R"(\u{D800})"},
      {QuoteKind::Str, "a\rb"},    {QuoteKind::Str, "a\\\rb"},     {QuoteKind::ByteStr, R"(\u{41})"},
      {QuoteKind::CStr, R"(\0)"},  {QuoteKind::Char, "ab"},        {QuoteKind::Char, "\\\n"},
      {QuoteKind::Str, R"(\u{41)"}, {QuoteKind::Str, R"(fine)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    String value;
    auto with_value = check_quoted(c.kind, c.content, 5, &value);
    auto without = check_quoted(c.kind, c.content, 5);
    ASSERT_EQ(with_value.has_value(), without.has_value());
    if (without) {
      EXPECT_EQ(with_value->message, without->message);
      EXPECT_EQ(with_value->start, without->start);
      EXPECT_EQ(with_value->end, without->end);
    }
  }
}

}  // namespace
}  // namespace rillo::lexer
