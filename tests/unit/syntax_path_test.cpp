/*
 * Checks the parser for paths such as `Vec<Vec<u8>>` or `<T as Trait>::Item`. Source text is
 * lexed, put in a TokenBuffer and read through a Cursor, which parse_path moves along; what is
 * still ahead of the cursor shows where the path ended. Accepted paths are compared with the input
 * tokens themselves, refused ones by message and position. The last test builds its groups by
 * hand, because a group without delimiters can't be spelled in source text.
 */
#include <gtest/gtest.h>

#include "syntax/path.h"
#include "syntax_test_support.h"

namespace rillo::syntax {
namespace {

using test::lex_test;

// The defaults let a row stop after `segments` when its path has neither a leading `::` nor a
// start in angle brackets.
struct PathCase {
  const char* source;
  PathStyle style;
  const char* path;  // printed path
  const char* rest;  // printed tokens left after it
  // Names only, without arguments or the part in leading angle brackets: `<T as Trait>::Item` has
  // the single segment `Item`.
  std::vector<std::string> segments;
  bool leading_colon = false;
  bool qself = false;
};

// PathStyle decides what a `<` or `(` after a name means. In Type style `Vec<Vec<u8>>` and `Fn(A,
// B) -> C` are read whole. In Expr style `a<b>` and `a(b)` stop after `a`, since they could be a
// comparison and a call, but arguments after `::`, as in `f::<u8>`, are still read. In `HashMap<K,
// V, >= 1` the `>` closes the list although `=` follows it directly, and `= 1` is left over.
TEST(SyntaxPath, ReadsPathsAndKeepsTheirTokens) {
  const PathCase cases[] = {
      {"a", PathStyle::Type, "a", "", {"a"}},
      {"::std::vec::Vec<u8>", PathStyle::Type, "::std::vec::Vec<u8>", "", {"std", "vec", "Vec"}, true},
      {"Vec::<u8> x", PathStyle::Type, "Vec::<u8>", "x", {"Vec"}},
      {"Vec<Vec<u8>> {}", PathStyle::Type, "Vec<Vec<u8>>", "{}", {"Vec"}},
      {"HashMap<K, V, >= 1", PathStyle::Type, "HashMap<K, V, >", "= 1", {"HashMap"}},
      {"Fn(A, B) -> C + Send", PathStyle::Type, "Fn(A, B) -> C", "+ Send", {"Fn"}},
      {"FnMut::() {}", PathStyle::Type, "FnMut::()", "{}", {"FnMut"}},
      {"<T as Trait>::Item", PathStyle::Type, "<T as Trait>::Item", "", {"Item"}, false, true},
      {"<T>::f::<u8>()", PathStyle::Expr, "<T>::f::<u8>", "()", {"f"}, false, true},
      {"<Vec<T> as ::a::Tr<'a>>::X::Y", PathStyle::Type, "<Vec<T> as ::a::Tr<'a>>::X::Y", "", {"X", "Y"}, false, true},
      {"self::super::crate::Self", PathStyle::Type, "self::super::crate::Self", "", {"self", "super", "crate", "Self"}},
      {"r#type::x", PathStyle::Mod, "r#type::x", "", {"type", "x"}},
      {"a<b>", PathStyle::Expr, "a", "<b>", {"a"}},
      {"a::b<c>", PathStyle::Mod, "a::b", "<c>", {"a", "b"}},
      {"a(b)", PathStyle::Expr, "a", "(b)", {"a"}},
      {"Foo<'a, 'static, '_>", PathStyle::Type, "Foo<'a, 'static, '_>", "", {"Foo"}},
      {"Foo<3, -1, { N + 1 }, true, N, \"s\">", PathStyle::Type, "Foo<3, -1, { N + 1 }, true, N, \"s\">", "", {"Foo"}},
      {"Iterator<Item = u8>", PathStyle::Type, "Iterator<Item = u8>", "", {"Iterator"}},
      {"Tr<Item: Send + 'a, N = 3, C = { 1 }>", PathStyle::Type, "Tr<Item: Send + 'a, N = 3, C = { 1 }>", "", {"Tr"}},
      {"Lend<Item<'a> = &'a T>", PathStyle::Type, "Lend<Item<'a> = &'a T>", "", {"Lend"}},
      {"Tr<a::b, <X as Y>::Z>", PathStyle::Type, "Tr<a::b, <X as Y>::Z>", "", {"Tr"}},
      {"Box<dyn Fn() -> u8 + Send>", PathStyle::Type, "Box<dyn Fn() -> u8 + Send>", "", {"Box"}},
      {"Tr<method(..): Send>", PathStyle::Type, "Tr<method(..): Send>", "", {"Tr"}},
      {"Foo<[u8; 4], (u8,), &mut T, *const T, !, _>", PathStyle::Type,
       "Foo<[u8; 4], (u8,), &mut T, *const T, !, _>", "", {"Foo"}},
      {"$crate::x", PathStyle::Type, "$crate::x", "", {"$crate", "x"}},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.source);
    TokenStream input = lex_test(c.source);
    if (std::string_view(c.source).starts_with("$crate")) {
      // `$crate` reaches a macro as one identifier.
      TokenStream fixed{Ident{"$crate", false, Span::from_handle(1)}};
      // `$` and `crate` come from the lexer as tokens 0 and 1. The single identifier replaces
      // both, so copying resumes at index 2.
      for (std::size_t i = 2; i < input.size(); ++i) fixed.push_back(input[i]);
      input = fixed;
    }
    TokenBuffer buffer(input);
    Cursor cursor(buffer);
    auto path = parse_path(cursor, c.style);
    ASSERT_TRUE(path.ok()) << path.error().message();
    EXPECT_EQ(to_string(path->tokens), to_string(lex_test(c.path)));
    TokenStream rest;
    // Collects what lies ahead on a copy of the cursor; a path that ended too early or too late
    // shows up in this remainder.
    for (Cursor r = cursor; !r.eof(); r.bump()) rest.push_back(*r.peek());
    EXPECT_EQ(to_string(rest), to_string(lex_test(c.rest)));
    // The path's tokens are the input's own, spans and spacing included.
    for (std::size_t i = 0; i < path->tokens.size(); ++i) EXPECT_EQ(path->tokens[i], input[i]);
    std::vector<std::string> segments;
    for (const PathSegment& s : path->segments) segments.push_back(s.ident.text);
    EXPECT_EQ(segments, c.segments);
    EXPECT_EQ(path->leading_colon, c.leading_colon);
    EXPECT_EQ(path->qself, c.qself);
    // Printing is a second way to get the tokens out of a path, and it must agree with the stored
    // `tokens`.
    TokenStream printed;
    path->to_tokens(printed);
    EXPECT_EQ(printed, path->tokens);
  }
}

TEST(SyntaxPath, IdentQueries) {
  TokenStream input = lex_test("x");
  TokenBuffer buffer(input);
  Cursor cursor(buffer);
  auto path = parse_path(cursor, PathStyle::Type);
  ASSERT_TRUE(path.ok());
  ASSERT_NE(path->get_ident(), nullptr);
  EXPECT_EQ(path->get_ident()->text, "x");
  // Each source has one feature that makes it more than a bare name: a leading `::`, a second
  // segment, generic arguments, a `<T>` start or parentheses. get_ident must then give null and
  // not the name of some segment.
  for (const char* source : {"::x", "x::y", "x<u8>", "<T>::x", "Fn()"}) {
    TokenStream other = lex_test(source);
    TokenBuffer b(other);
    Cursor c(b);
    auto p = parse_path(c, PathStyle::Type);
    ASSERT_TRUE(p.ok()) << source;
    EXPECT_FALSE(p->is_ident()) << source;
    EXPECT_EQ(p->get_ident(), nullptr) << source;
  }
}

// The number is the token the error must sit on, counted from 1 with group delimiters included: in
// `a::fn` the colons are 2 and 3 and `fn` is 4, and in `Fn(u8 u8)` the `(` is 2 and the second
// `u8` 4. The rows with 0 are those where the tokens run out.
TEST(SyntaxPath, MalformedPathsFailAtTheOffendingToken) {
  const test::Refusal cases[] = {
      {"", "unexpected end of input, expected identifier", 0},
      {"1", "expected identifier", 1},
      {"struct", "expected identifier, found keyword `struct`", 1},
      {"a::fn", "expected identifier, found keyword `fn`", 4},
      {"a::", "unexpected end of input, expected identifier", 0},
      {"a::*", "expected identifier", 4},
      {"_", "expected identifier, found reserved identifier `_`", 1},
      {"Vec<u8", "unexpected end of input, expected `,` or `>`", 0},
      {"Vec<u8 u8>", "expected `,` or `>`", 4},
      {"Vec<struct>", "expected type, found keyword `struct`", 3},
      {"<T as Tr", "unexpected end of input, expected `>`", 0},
      {"<T>", "unexpected end of input, expected `::`", 0},
      {"<T>x", "expected `::`", 4},
      {"Fn(u8 u8)", "expected `,` or `)`", 4},
  };
  test::expect_refusals(cases, [](Cursor& cursor) { return parse_path(cursor, PathStyle::Type); });
}

// The brackets are balanced, so depth is the only reason to refuse this input.
TEST(SyntaxPath, DeepNestingIsRefusedNotOverflowed) {
  std::string source;
  for (int i = 0; i < 5000; ++i) source += "A<";
  source += "u8";
  for (int i = 0; i < 5000; ++i) source += ">";
  TokenStream input = lex_test(source);
  TokenBuffer buffer(input);
  Cursor cursor(buffer);
  auto path = parse_path(cursor, PathStyle::Type);
  ASSERT_FALSE(path.ok());
  EXPECT_EQ(path.error().message(), NESTING_MESSAGE);

  // Fifty levels must still parse, which keeps the limit from being set too low for real code.
  std::string shallow;
  for (int i = 0; i < 50; ++i) shallow += "A<";
  for (int i = 0; i < 50; ++i) shallow += ">";
  // `<>` occurs once, where the last `<` meets the first `>`, so the innermost type becomes
  // `A<u8>`.
  TokenStream ok_input = lex_test(shallow.replace(shallow.find("<>"), 2, "<u8>"));
  TokenBuffer ok_buffer(ok_input);
  Cursor ok_cursor(ok_buffer);
  EXPECT_TRUE(parse_path(ok_cursor, PathStyle::Type).ok());
}

}  // namespace
}  // namespace rillo::syntax

namespace rillo::syntax {
namespace {

// A fragment substituted by a declarative macro arrives in an invisible
// group; a node read over the whole group keeps it, one read over a part of
// it keeps the tokens it read.
TEST(SyntaxPath, InvisibleGroupsSurviveWhenReadWhole) {
  TokenStream inner = test::lex_test("a::b");
  TokenStream input{Group(Delimiter::None, inner), Punct{',', Spacing::Alone, Span::from_handle(9)}};
  TokenBuffer buffer(input);
  Cursor cursor(buffer);
  auto path = parse_path(cursor, PathStyle::Type);
  ASSERT_TRUE(path.ok());
  // The group itself is kept as the path's one token, while the segments `a` and `b` are read from
  // inside it. The cursor then stands at the comma, past the whole group.
  EXPECT_EQ(path->tokens, TokenStream{input[0]});
  EXPECT_EQ(path->segments.size(), 2u);
  EXPECT_TRUE(cursor.at_punct(','));

  // `x::` then a fragment holding `y z`: the path ends inside the fragment.
  TokenStream partial{Ident{"x", false, Span::from_handle(1)}, Punct{':', Spacing::Joint, Span::from_handle(2)},
                      Punct{':', Spacing::Alone, Span::from_handle(3)},
                      Group(Delimiter::None, TokenStream{Ident{"y", false, Span::from_handle(4)},
                                                         Ident{"z", false, Span::from_handle(5)}})};
  TokenBuffer partial_buffer(partial);
  Cursor partial_cursor(partial_buffer);
  // `z` stays unread in the group, so the path can't keep that group. Its four tokens are `x`, the
  // two colons and `y`.
  auto cut = parse_path(partial_cursor, PathStyle::Type);
  ASSERT_TRUE(cut.ok());
  EXPECT_EQ(to_string(cut->tokens), "x::y");
  EXPECT_EQ(cut->tokens.size(), 4u);

  // A fragment nested in a fragment, read whole, both kept.
  TokenStream nested{Group(Delimiter::None, TokenStream{Group(Delimiter::None, test::lex_test("Vec<u8>"))})};
  TokenBuffer nested_buffer(nested);
  Cursor nested_cursor(nested_buffer);
  auto whole = parse_path(nested_cursor, PathStyle::Type);
  ASSERT_TRUE(whole.ok());
  EXPECT_EQ(whole->tokens, nested);
}

}  // namespace
}  // namespace rillo::syntax
