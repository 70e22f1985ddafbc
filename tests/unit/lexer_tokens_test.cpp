#include <gtest/gtest.h>

#include "lexer/lexer.h"
#include "lexer_test_util.h"

namespace rillo {
namespace {

struct TokenCase {
  const char* source;
  const char* expected;  // describe() of the tokens
};

class LexTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(LexTokens, GivesRustcTokensAndSpans) {
  SourceMap map;
  auto tokens = lex(GetParam().source, map);
  ASSERT_TRUE(tokens.ok()) << tokens.error().message();
  EXPECT_EQ(testing::describe(*tokens, map), GetParam().expected) << GetParam().source;
}

INSTANTIATE_TEST_SUITE_P(
    Identifiers, LexTokens,
    ::testing::Values(
        TokenCase{"a _ r#fn", "ident a 1:1-1:2\nident _ 1:3-1:4\nident r#fn 1:5-1:9\n"},
        TokenCase{"true false self", "ident true 1:1-1:5\nident false 1:6-1:11\nident self 1:12-1:16\n"},
        // Columns count characters, not bytes.
        TokenCase{"straße 東京 x", "ident straße 1:1-1:7\nident 東京 1:8-1:10\nident x 1:11-1:12\n"},
        TokenCase{"br cr b c", "ident br 1:1-1:3\nident cr 1:4-1:6\nident b 1:7-1:8\nident c 1:9-1:10\n"},
        // Names in NFC, as rustc gives them; the span still counts the source's characters.
        TokenCase{"e\u0301x \u212b r#a\u0302\u0323 '\u1100\u1161\u11a8",
                  "ident \u00e9x 1:1-1:4\nident \u00c5 1:5-1:6\nident r#\u1ead 1:7-1:12\npunct ' joint 1:13-1:17\n"
                  "ident \uac01 1:13-1:17\n"}));

INSTANTIATE_TEST_SUITE_P(
    Lifetimes, LexTokens,
    ::testing::Values(
        // The quote is joint, and both tokens carry the whole lifetime's span.
        TokenCase{"'a", "punct ' joint 1:1-1:3\nident a 1:1-1:3\n"},
        TokenCase{"'r#fn", "punct ' joint 1:1-1:6\nident r#fn 1:1-1:6\n"},
        // A punctuation character before a lifetime stands alone.
        TokenCase{"&'static", "punct & alone 1:1-1:2\npunct ' joint 1:2-1:9\nident static 1:2-1:9\n"},
        TokenCase{"'l: loop", "punct ' joint 1:1-1:3\nident l 1:1-1:3\npunct : alone 1:3-1:4\nident loop 1:5-1:9\n"}));

INSTANTIATE_TEST_SUITE_P(
    Numbers, LexTokens,
    ::testing::Values(
        TokenCase{"0x1f_u8 1e10 1.0e-3f64", "literal 0x1f_u8 1:1-1:8\nliteral 1e10 1:9-1:13\nliteral 1.0e-3f64 1:14-1:23\n"},
        TokenCase{"1.", "literal 1. 1:1-1:3\n"},
        TokenCase{"1..2", "literal 1 1:1-1:2\npunct . joint 1:2-1:3\npunct . alone 1:3-1:4\nliteral 2 1:4-1:5\n"},
        TokenCase{"1.foo()",
                  "literal 1 1:1-1:2\npunct . alone 1:2-1:3\nident foo 1:3-1:6\ngroup () 1:6-1:8 open 1:6-1:7 close "
                  "1:7-1:8\n"},
        TokenCase{"t.0.1", "ident t 1:1-1:2\npunct . alone 1:2-1:3\nliteral 0.1 1:3-1:6\n"},
        TokenCase{"1.e3", "literal 1 1:1-1:2\npunct . alone 1:2-1:3\nident e3 1:3-1:5\n"},
        TokenCase{"0b1010 0o17 1_000i64", "literal 0b1010 1:1-1:7\nliteral 0o17 1:8-1:12\nliteral 1_000i64 1:13-1:21\n"},
        // A minus sign is punctuation, never part of the literal.
        TokenCase{"-1", "punct - alone 1:1-1:2\nliteral 1 1:2-1:3\n"}));

INSTANTIATE_TEST_SUITE_P(
    Quoted, LexTokens,
    ::testing::Values(
        TokenCase{R"('a' '\n' '\u{1F600}' b'\xff')",
                  "literal 'a' 1:1-1:4\nliteral '\\n' 1:5-1:9\nliteral '\\u{1F600}' 1:10-1:21\nliteral b'\\xff' 1:22-1:29\n"},
        TokenCase{R"("a\"b" "x"suffix)", "literal \"a\\\"b\" 1:1-1:7\nliteral \"x\"suffix 1:8-1:17\n"},
        // A line continuation and a newline inside a string: the span ends on the next line.
        TokenCase{"\"a\\\n   b\" x", "literal \"a\\\n   b\" 1:1-2:6\nident x 2:7-2:8\n"},
        TokenCase{R"##(r"\" r#"a"b"# br##"x"##)##",
                  "literal r\"\\\" 1:1-1:5\nliteral r#\"a\"b\"# 1:6-1:14\nliteral br##\"x\"## 1:15-1:24\n"},
        TokenCase{R"(c"\u{e9}" cr"x")", "literal c\"\\u{e9}\" 1:1-1:10\nliteral cr\"x\" 1:11-1:16\n"},
        // Extra closing hashes are punctuation of their own.
        TokenCase{R"(r#"x"##)", "literal r#\"x\"# 1:1-1:7\npunct # alone 1:7-1:8\n"}));

INSTANTIATE_TEST_SUITE_P(
    Punctuation, LexTokens,
    ::testing::Values(
        TokenCase{"a::b", "ident a 1:1-1:2\npunct : joint 1:2-1:3\npunct : alone 1:3-1:4\nident b 1:4-1:5\n"},
        TokenCase{">>=", "punct > joint 1:1-1:2\npunct > joint 1:2-1:3\npunct = alone 1:3-1:4\n"},
        // Whitespace and comments between characters make the first alone.
        TokenCase{"+ +/**/+//\n+", "punct + alone 1:1-1:2\npunct + alone 1:3-1:4\npunct + alone 1:8-1:9\npunct + alone 2:1-2:2\n"},
        // Before a delimiter, an identifier or a literal, a character is alone.
        TokenCase{"#[x]", "punct # alone 1:1-1:2\ngroup [] 1:2-1:5 open 1:2-1:3 close 1:4-1:5\n  ident x 1:3-1:4\n"},
        TokenCase{"!x-1", "punct ! alone 1:1-1:2\nident x 1:2-1:3\npunct - alone 1:3-1:4\nliteral 1 1:4-1:5\n"},
        TokenCase{"$x ~", "punct $ alone 1:1-1:2\nident x 1:2-1:3\npunct ~ alone 1:4-1:5\n"},
        // The last character of the input is alone.
        TokenCase{"a;", "ident a 1:1-1:2\npunct ; alone 1:2-1:3\n"}));

INSTANTIATE_TEST_SUITE_P(
    Groups, LexTokens,
    ::testing::Values(
        TokenCase{"()", "group () 1:1-1:3 open 1:1-1:2 close 1:2-1:3\n"},
        TokenCase{"{\n  [x]\n}",
                  "group {} 1:1-3:2 open 1:1-1:2 close 3:1-3:2\n  group [] 2:3-2:6 open 2:3-2:4 close 2:5-2:6\n    ident "
                  "x 2:4-2:5\n"}));

INSTANTIATE_TEST_SUITE_P(
    DocComments, LexTokens,
    ::testing::Values(
        // Every token of the attribute, delimiters included, has the comment's span.
        TokenCase{"/// hi \"x\"\nfn",
                  "punct # alone 1:1-1:11\ngroup [] 1:1-1:11 open 1:1-1:11 close 1:1-1:11\n  ident doc 1:1-1:11\n  punct = "
                  "alone 1:1-1:11\n  literal \" hi \\\"x\\\"\" 1:1-1:11\nident fn 2:1-2:3\n"},
        TokenCase{"//! in",
                  "punct # alone 1:1-1:7\npunct ! alone 1:1-1:7\ngroup [] 1:1-1:7 open 1:1-1:7 close 1:1-1:7\n  ident doc "
                  "1:1-1:7\n  punct = alone 1:1-1:7\n  literal \" in\" 1:1-1:7\n"},
        TokenCase{"/** a\n b */",
                  "punct # alone 1:1-2:6\ngroup [] 1:1-2:6 open 1:1-2:6 close 1:1-2:6\n  ident doc 1:1-2:6\n  punct = "
                  "alone 1:1-2:6\n  literal \" a\\n b \" 1:1-2:6\n"},
        // Characters escaped as Rust's escape_debug escapes them.
        TokenCase{"///'\t\\é\u0301\x01",
                  "punct # alone 1:1-1:10\ngroup [] 1:1-1:10 open 1:1-1:10 close 1:1-1:10\n  ident doc 1:1-1:10\n  punct "
                  "= alone 1:1-1:10\n  literal \"\\'\\t\\\\é\\u{301}\\u{1}\" 1:1-1:10\n"},
        // Not doc comments: four slashes, `/**/`, `/***/`; nested block comments.
        TokenCase{"//// a\n/**/ /***/ /* a /* b */ c */ x", "ident x 2:30-2:31\n"}));

INSTANTIATE_TEST_SUITE_P(
    SourceFiles, LexTokens,
    ::testing::Values(
        TokenCase{"#!/usr/bin/env run\nx", "ident x 2:1-2:2\n"},
        // `#![attr]` at the start is an inner attribute, not a shebang.
        TokenCase{"#! [a]", "punct # joint 1:1-1:2\npunct ! alone 1:2-1:3\ngroup [] 1:4-1:7 open 1:4-1:5 close 1:6-1:7\n  "
                            "ident a 1:5-1:6\n"},
        TokenCase{"\xef\xbb\xbfx", "ident x 1:1-1:2\n"},
        // `\r\n` reads as `\n`, inside literals too.
        TokenCase{"\"a\r\nb\"\r\nx", "literal \"a\nb\" 1:1-2:3\nident x 3:1-3:2\n"}));

TEST(LexAt, GivesEveryTokenTheOneSpan) {
  Span span = Span::from_handle(7);
  auto tokens = lex_at("::a::b (c)", span);
  ASSERT_TRUE(tokens.ok());
  ASSERT_EQ(tokens->size(), 7u);
  for (const TokenTree& tree : *tokens) EXPECT_EQ(tree.span(), span);
  const Group* group = (*tokens)[6].group();
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->span_open(), span);
  EXPECT_EQ(group->span_close(), span);
  EXPECT_EQ(group->stream()[0].span(), span);
  EXPECT_EQ((*tokens)[0].punct()->spacing, Spacing::Joint);
}

TEST(LexAt, ReportsErrorsAtTheSpan) {
  Span span = Span::from_handle(3);
  auto tokens = lex_at("a::(", span);
  ASSERT_FALSE(tokens.ok());
  EXPECT_EQ(tokens.error().start(), span);
  EXPECT_EQ(tokens.error().message(), "unclosed delimiter: `(`");
}

}  // namespace
}  // namespace rillo
