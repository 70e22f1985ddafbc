/*
 * Checks how the text of a string literal, such as `crate::rt`, is read as a path. Tokens made
 * from that text have no place of their own in the source, so parse_path_in_string is given the
 * literal's span, and the tests expect it on the resulting tokens and on the errors alike.
 */
#include <gtest/gtest.h>

#include "syntax/path_in_string.h"
#include "tokens/print.h"

namespace rillo::syntax {
namespace {

const Span LIT = Span::from_handle(42);

// Every tree at any depth, group delimiters included, carries `span`.
bool all_spans_are(const TokenStream& stream, Span span) {
  for (const TokenTree& tree : stream) {
    if (const Group* group = tree.group()) {
      // A group carries three spans besides those of its content, and an error could point at one
      // of them.
      if (group->span() != span || group->span_open() != span || group->span_close() != span) return false;
      if (!all_spans_are(group->stream(), span)) return false;
    } else if (tree.span() != span) {
      return false;
    }
  }
  return true;
}

TEST(PathInString, AcceptsOnePathAsWrittenInAType) {
  for (const char* value : {"rillo", "::rillo", "crate::rt", "self::a::b", "super::x", "a::b<T, U>",
                            "a::<T>::b", "r#try::x", "Vec<Box<dyn Fn(u8) -> u8>>", "  ::rillo  "}) {
    auto path = parse_path_in_string(value, LIT);
    ASSERT_TRUE(path.ok()) << value << ": " << path.error().message();
    EXPECT_TRUE(all_spans_are(path->tokens, LIT)) << value;
    TokenStream printed;
    path->to_tokens(printed);
    EXPECT_FALSE(printed.empty());
  }
  auto path = parse_path_in_string("::rillo", LIT);
  EXPECT_TRUE(path->leading_colon);
  ASSERT_EQ(path->segments.size(), 1u);
  EXPECT_EQ(path->segments[0].ident.text, "rillo");
  EXPECT_EQ(to_string(path->tokens), "::rillo");
}

TEST(PathInString, RefusesAnythingElseAtTheLiteral) {
  for (const char* value : {"", "a b", "a::", "a,", "1", "\"a\"", "a::b c", "(a)", "a; b", "fn", "'x", "a::b::",
                            "\"unterminated"}) {
    auto path = parse_path_in_string(value, LIT);
    ASSERT_FALSE(path.ok()) << value;
    // The unterminated string can't even be split into tokens, yet its error must point at the
    // literal like the others.
    EXPECT_EQ(path.error().start(), LIT) << value;
    EXPECT_EQ(path.error().end(), LIT) << value;
  }
}

}  // namespace
}  // namespace rillo::syntax
