/*
 * Runs the lexer on sources it must refuse and compares the exact message and the place it blames.
 * Each case goes through one parameterised test, which lexes the source into a fresh map and turns
 * the error's start span into text with `range_text`. The suites below only supply cases, grouped
 * by the kind of token that goes wrong. The plain test at the end guards the other side: sources
 * close to these errors that must still lex.
 */
#include <gtest/gtest.h>

#include <string>

#include "lexer/lexer.h"
#include "lexer_test_util.h"

namespace rillo {
namespace {

struct ErrorCase {
  // A `std::string` because some sources hold a zero byte or are built by repetition.
  std::string source;
  const char* message;
  // Lines and columns count from 1, columns count characters, and the end is exclusive: `1:3-1:4`
  // is the third character alone.
  const char* range;  // of the error's start span
};

class LexErrors : public ::testing::TestWithParam<ErrorCase> {};

// Lexing has to fail before the error can be read, hence the ASSERT. Only the start span is
// compared, so a change to an error's end span goes unnoticed here.
TEST_P(LexErrors, RefusesWithMessageAndPosition) {
  SourceMap map;
  auto tokens = lex(GetParam().source, map);
  ASSERT_FALSE(tokens.ok()) << GetParam().source;
  EXPECT_EQ(tokens.error().message(), GetParam().message);
  EXPECT_EQ(testing::range_text(map, tokens.error().start()), GetParam().range);
}

// A wrong closer is blamed on the innermost open delimiter: in `{ ( }` that is the `(` in column
// 3. At the depth limit the blame falls on the first opener too many, the 2049th, in column 2049.
INSTANTIATE_TEST_SUITE_P(
    Delimiters, LexErrors,
    ::testing::Values(ErrorCase{"a )", "unexpected closing delimiter: `)`", "1:3-1:4"},
                      // From the delimiter left open; the end span is the wrong closer.
                      ErrorCase{"x\n( ]", "mismatched closing delimiter: `]`", "2:1-2:2"},
                      ErrorCase{"{ ( }", "mismatched closing delimiter: `}`", "1:3-1:4"},
                      ErrorCase{"fn f() {\n  (\n}", "mismatched closing delimiter: `}`", "2:3-2:4"},
                      ErrorCase{"fn f() {\n", "unclosed delimiter: `{`", "1:8-1:9"},
                      ErrorCase{std::string(2049, '(') + std::string(2049, ')'), "delimiters nested more than 2048 deep",
                                "1:2049-1:2050"}));

INSTANTIATE_TEST_SUITE_P(
    Comments, LexErrors,
    ::testing::Values(ErrorCase{"a /* b /* c */", "unterminated block comment", "1:3-1:5"},
                      ErrorCase{"\n/** doc", "unterminated block doc-comment", "2:1-2:3"},
                      ErrorCase{"/// a\rb", "bare CR not allowed in doc-comment", "1:6-1:7"}));

// The explicit length 3 keeps the zero byte, which would otherwise end the string. In `é §` the
// second sign is in column 3 although `é` takes two bytes. The last case encodes a surrogate,
// which UTF-8 does not allow, and is reported at its first byte.
INSTANTIATE_TEST_SUITE_P(
    Characters, LexErrors,
    ::testing::Values(ErrorCase{"a \\ b", "unknown start of token: \\", "1:3-1:4"},
                      ErrorCase{std::string("a \0", 3), "unknown start of token: \\u{0}", "1:3-1:4"},
                      ErrorCase{"é §", "unknown start of token: \\u{a7}", "1:3-1:4"},
                      ErrorCase{"x a\xF0\x9F\x98\x80", "identifiers cannot contain emoji: `a\xF0\x9F\x98\x80`", "1:3-1:5"},
                      ErrorCase{"ab\nc\xff", "invalid utf-8 in source text", "2:2-2:3"},
                      ErrorCase{"\xed\xa0\x80", "invalid utf-8 in source text", "1:1-1:2"}));

// Names that cannot be raw are marked whole, with their `r#`. For an unknown prefix only the
// prefix is marked: `foo` in `foo"bar"` is columns 1 to 3, and the string after it is left out.
INSTANTIATE_TEST_SUITE_P(
    Identifiers, LexErrors,
    ::testing::Values(ErrorCase{"r#crate", "`crate` cannot be a raw identifier", "1:1-1:8"},
                      ErrorCase{"r#_", "`_` cannot be a raw identifier", "1:1-1:4"},
                      ErrorCase{"'r#self", "`self` cannot be a raw lifetime", "1:1-1:8"},
                      ErrorCase{"'1a", "lifetimes cannot start with a number", "1:1-1:4"},
                      ErrorCase{"foo\"bar\"", "prefix `foo` is unknown", "1:1-1:4"},
                      ErrorCase{"k#x", "prefix `k` is unknown", "1:1-1:2"},
                      ErrorCase{"'a#", "prefix `'a` is unknown", "1:1-1:3"}));

// A wrong digit is marked alone, as the `2` in column 5 of `0b102`; the other errors mark the
// literal from its start. An underscore is no digit, so `0b_` has none. In `1em` the `e` starts an
// exponent, and `em` is not taken as a suffix.
INSTANTIATE_TEST_SUITE_P(
    Numbers, LexErrors,
    ::testing::Values(ErrorCase{"0x", "no valid digits found for number", "1:1-1:3"},
                      ErrorCase{"0b_", "no valid digits found for number", "1:1-1:4"},
                      ErrorCase{"0b102", "invalid digit for a base 2 literal", "1:5-1:6"},
                      ErrorCase{"0o8", "invalid digit for a base 8 literal", "1:3-1:4"},
                      ErrorCase{"0x1.2", "hexadecimal float literal is not supported", "1:1-1:6"},
                      ErrorCase{"0b1e3", "binary float literal is not supported", "1:1-1:6"},
                      ErrorCase{"1e", "expected at least one digit in exponent", "1:1-1:3"},
                      ErrorCase{"1.0e+", "expected at least one digit in exponent", "1:1-1:6"},
                      ErrorCase{"1em", "expected at least one digit in exponent", "1:1-1:4"}));

// An unterminated string is marked at its opening quote, after any `b` or `c`, but a raw one by
// its whole opener. With 256 hashes that opener is `r`, the hashes and a quote, 258 characters, so
// the range ends at 259. For `''` the range is empty, between the quotes. A character that is not
// allowed is marked itself.
INSTANTIATE_TEST_SUITE_P(
    Quoted, LexErrors,
    ::testing::Values(ErrorCase{"x \"abc", "unterminated double quote string", "1:3-1:4"},
                      ErrorCase{"b\"abc", "unterminated double quote byte string", "1:2-1:3"},
                      ErrorCase{"c\"abc", "unterminated C string", "1:2-1:3"},
                      ErrorCase{"r#\"abc\"", "unterminated raw string", "1:1-1:4"},
                      ErrorCase{"r##x", "found invalid character; only `#` is allowed in raw string delimitation",
                                "1:1-1:4"},
                      ErrorCase{"r" + std::string(256, '#') + "\"\"" + std::string(256, '#'),
                                "too many `#` symbols: raw strings may be delimited by up to 255 `#` symbols",
                                "1:1-1:259"},
                      ErrorCase{"x '\\n", "unterminated character literal", "1:3-1:4"},
                      ErrorCase{"''", "empty character literal", "1:2-1:2"},
                      ErrorCase{"'ab'", "character literal may only contain one codepoint", "1:1-1:5"},
                      ErrorCase{"x b'ab'", "character literal may only contain one codepoint", "1:3-1:8"},
                      ErrorCase{"'\t'", "character constant must be escaped: `\\t`", "1:2-1:3"},
                      ErrorCase{"'''", "character constant must be escaped: `'`", "1:2-1:3"},
                      ErrorCase{"b'é'", "non-ASCII character in byte literal", "1:3-1:4"},
                      ErrorCase{"b\"café\"", "non-ASCII character in byte string literal", "1:6-1:7"},
                      ErrorCase{"br\"é\"", "non-ASCII character in raw byte string literal", "1:4-1:5"},
                      ErrorCase{"\"a\rb\"", "bare CR not allowed in string, use \\r instead", "1:3-1:4"},
                      ErrorCase{"r\"a\rb\"", "bare CR not allowed in raw string", "1:4-1:5"}));

// Most ranges start at the backslash, but a single wrong character is marked alone, like the `g`
// in column 4 of `"\xg0"`. An escaped newline ends its range on the next line, at 2:1. `\x80` is
// too large for a string, though byte strings take up to `\xff`. A C string refuses a null in each
// of its three spellings.
INSTANTIATE_TEST_SUITE_P(
    Escapes, LexErrors,
    ::testing::Values(ErrorCase{"x \"\\a\"", "unknown character escape: `a`", "1:5-1:6"},
                      ErrorCase{"'\\\n'", "unknown character escape: `\\n`", "1:3-2:1"},
                      ErrorCase{"\"\\x4\"", "numeric character escape is too short", "1:2-1:5"},
                      ErrorCase{"\"\\xg0\"", "invalid character in numeric character escape", "1:4-1:5"},
                      ErrorCase{"\"\\x80\"", "out of range hex escape", "1:2-1:6"},
                      ErrorCase{"\"\\u1234\"", "incorrect unicode escape sequence", "1:2-1:4"},
                      ErrorCase{"\"\\u{}\"", "empty unicode escape", "1:2-1:6"},
                      ErrorCase{"\"\\u{_1}\"", "invalid start of unicode escape", "1:5-1:6"},
                      ErrorCase{"\"\\u{1234567}\"", "overlong unicode escape", "1:2-1:13"},
                      ErrorCase{"\"\\u{D800}\"", "invalid unicode character escape", "1:2-1:10"},
                      ErrorCase{"\"\\u{110000}\"", "invalid unicode character escape", "1:2-1:12"},
                      ErrorCase{"\"\\u{12\"", "unterminated unicode escape", "1:2-1:7"},
                      ErrorCase{"\"\\u{12x}\"", "invalid character in unicode escape", "1:7-1:8"},
                      ErrorCase{"b\"\\u{41}\"", "unicode escape in byte string", "1:3-1:9"},
                      ErrorCase{"b'\\u{41}'", "unicode escape in byte literal", "1:3-1:9"},
                      ErrorCase{"c\"\\0\"", "null characters in C string literals are not supported", "1:3-1:5"},
                      ErrorCase{"c\"\\x00\"", "null characters in C string literals are not supported", "1:3-1:7"},
                      ErrorCase{"c\"\\u{0}\"", "null characters in C string literals are not supported", "1:3-1:8"}));

// Valid escapes and forms that look like errors but are not.
TEST(LexErrors, AcceptsWhatRustcAccepts) {
  using namespace std::string_literals;
  // Near misses of the cases above: `0x1e3` has no exponent because `e` is a hex digit, `1foo` has
  // a suffix, and the extra hash after `r#"x"#` is punctuation. The `s` suffix keeps the text
  // after the zero byte.
  for (const std::string& source : std::initializer_list<std::string>{"\"\\x7f\\u{10FFFF}\\u{1_0}\\0\"", "b\"\\xff\\0\"", "c\"\\xff\\u{e9}\"", "\"a\\\n   \\\n b\"", "\"\\'\"", "'\\\"'",
        "r\"\\q\"", "\"nul\0inside\""s, "1foo \"x\"bar 'c'd", "0b1u8 0o7 0x1e3", "#\"x\"#", "r#\"x\"##", "'static '_"}) {
    SourceMap map;
    auto tokens = lex(source, map);
    // gtest evaluates the message only when the expectation fails, so `error()` is not called on a
    // result that lexed.
    EXPECT_TRUE(tokens.ok()) << source << ": " << tokens.error().message();
  }
}

}  // namespace
}  // namespace rillo
