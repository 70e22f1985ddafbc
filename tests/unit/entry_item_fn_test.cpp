/*
 * Exercises the parsing of a function item into attributes, visibility, signature and body
 * statements, and the way back to tokens. Most tests lex a source string, parse its tokens and
 * compare the parts in one of two ways: by `shape`, which ignores spans and spacing, or by
 * `lexed.text`, which maps spans back to the source they cover. The body can leave the item
 * through `take_body`, or be replaced through `into_tokens`, which consumes the item. Further
 * tests cover the parse that moves the body out of its input, the errors, and invisible groups.
 */
#include <gtest/gtest.h>

#include "entry/item_fn.h"
#include "entry_lexed.h"
#include "entry_support.h"

namespace rillo::entry {
namespace {

using namespace entry_test;

std::string printed(const syntax::Attribute& attribute) {
  TokenStream tokens;
  attribute.to_tokens(tokens);
  return shape(tokens);
}

// Only a `;` at the top level of the body ends a statement, so `if x { y(); } z` stays in one
// piece, and `a;;` gives `a;` and a lone `;`. Inner attributes are recognized just at the start:
// after `a;`, the same `#![allow(dead_code)]` belongs to the next statement.
TEST(ItemFn, BodyIsSplitIntoStatementsAfterTheInnerAttributes) {
  const struct {
    const char* body;
    std::vector<const char*> inner;
    std::vector<const char*> statements;
  } cases[] = {
      {"{}", {}, {}},
      {"{ #![allow(dead_code)] #![doc = \"d\"] }", {"#![allow(dead_code)]", "#![doc = \"d\"]"}, {}},
      {"{ #![allow(dead_code)] let a = f(x); if a { g(); } a }",
       {"#![allow(dead_code)]"},
       {"let a = f(x);", "if a { g(); } a"}},
      {"{ a; b }", {}, {"a;", "b"}},
      {"{ a;; }", {}, {"a;", ";"}},
      {"{ ; }", {}, {";"}},
      {"{ if x { y(); } z }", {}, {"if x { y(); } z"}},
      {"{ let v = { 1; 2 }; v }", {}, {"let v = { 1; 2 };", "v"}},
      {"{ a; #![allow(dead_code)] b }", {}, {"a;", "#![allow(dead_code)] b"}},
      {"{ #[inline] x }", {}, {"#[inline] x"}},
      {"{ let s = [0; 3]; match s { _ => {} } }", {}, {"let s = [0; 3];", "match s { _ => {} }"}},
  };
  for (const auto& c : cases) {
    Lexed lexed(std::string("fn f() ") + c.body);
    Result<ItemFn> item = ItemFn::parse(lexed.tokens);
    ASSERT_TRUE(item.ok()) << c.body << ": " << item.error().message();
    // The sizes are asserted before the loops, which would otherwise index past the end of the
    // shorter list.
    ASSERT_EQ(item->inner_attributes.size(), c.inner.size()) << c.body;
    for (std::size_t i = 0; i < c.inner.size(); ++i) EXPECT_EQ(printed(item->inner_attributes[i]), shape(c.inner[i]));
    ASSERT_EQ(item->statements.size(), c.statements.size()) << c.body;
    for (std::size_t i = 0; i < c.statements.size(); ++i) {
      EXPECT_EQ(shape(item->statements[i]), shape(c.statements[i])) << c.body;
    }
  }
}

TEST(ItemFn, PartsKeepTheirTokensAndSpans) {
  // The doc comment counts as an outer attribute, `#[doc = " doc"]`, with the space after the
  // slashes kept in its text. Together with `#[cfg(test)]` that makes the two expected below.
  Lexed lexed("/// doc\n#[cfg(test)] pub(crate) async unsafe extern \"C\" fn f<T: Copy>(t: T) -> u8 where T: Send "
              "{ #![allow(x)] t; 1 }");
  Result<ItemFn> item = ItemFn::parse(lexed.tokens);
  ASSERT_TRUE(item.ok()) << item.error().message();
  ASSERT_EQ(item->outer_attributes.size(), 2u);
  TokenStream visibility;
  item->visibility.to_tokens(visibility);
  // Reading from the first token's span to the last one's gives the source between them with its
  // original spacing, which shows that the parts kept their spans.
  EXPECT_EQ(lexed.text(visibility.front().span(), visibility.back().span()), "pub(crate)");
  TokenStream signature;
  item->signature.to_tokens(signature);
  EXPECT_EQ(lexed.text(signature.front().span(), signature.back().span()),
            "async unsafe extern \"C\" fn f<T: Copy>(t: T) -> u8 where T: Send");
  EXPECT_EQ(lexed.text(item->brace_span.whole), "{ #![allow(x)] t; 1 }");
  EXPECT_EQ(lexed.text(item->brace_span.open), "{");
  EXPECT_EQ(lexed.text(item->brace_span.close), "}");

  std::vector<std::string> all;
  for (const syntax::Attribute* attribute : item->attrs()) all.push_back(printed(*attribute));
  // Outer attributes come first, then the inner ones, which still have their `!` here.
  EXPECT_EQ(all, (std::vector<std::string>{shape("#[doc = \" doc\"]"), shape("#[cfg(test)]"), shape("#![allow(x)]")}));

  // The body comes back as a single brace group at the original span. The inner attribute was
  // split off by the parse, so it is absent from the group.
  TokenStream body = item->take_body();
  ASSERT_EQ(body.size(), 1u);
  EXPECT_EQ(body[0].group()->span(), item->brace_span.whole);
  EXPECT_EQ(shape(body), shape("{ t; 1 }"));
}

TEST(ItemFn, IntoTokensLiftsInnerAttributesAndPrintsNoStatement) {
  Lexed lexed("pub fn f() { #![allow(dead_code)] x }");
  Result<ItemFn> item = ItemFn::parse(lexed.tokens);
  ASSERT_TRUE(item.ok());
  // Copied beforehand, because `into_tokens` is called on the moved-out item.
  Span braces = item->brace_span.whole;
  TokenStream out = std::move(item).value().into_tokens({}, {}, {});
  // The inner attribute loses its `!` and moves in front of `pub`. The statement `x` is not
  // printed: what stands between the braces comes from the arguments, all empty here.
  EXPECT_EQ(shape(out), shape("#[allow(dead_code)] pub fn f() {}"));
  EXPECT_EQ(out.back().span(), braces);
  EXPECT_EQ(lexed.text(out[0].span()), "#");

  Lexed other("#[a] fn g() { y }");
  Result<ItemFn> again = ItemFn::parse(other.tokens);
  ASSERT_TRUE(again.ok());
  TokenStream pre{id("P", 0)}, pro{id("Q", 0)}, epi{id("R", 0)};
  // The first argument goes before the attributes, the other two inside the braces in that order,
  // in place of the statement `y`.
  EXPECT_EQ(shape(std::move(again).value().into_tokens(pre, pro, epi)), shape("P #[a] fn g() { Q R }"));
}

// Taking the body moves its trees into the statements: the same item as a
// copying parse, the body emptied in the given stream on success only.
TEST(ItemFn, TakingTheBodyMovesItsTreesAndOnlyOnSuccess) {
  for (const char* source : {"fn f() {}", "#[a] async fn f(x: u8) { #![b] let a = [x]; g(a); { a } }",
                             "fn f() { a;; b }"}) {
    Lexed lexed(source);
    // A separate copy, since this parse empties the body in the stream it is given. `lexed.tokens`
    // stays intact for the copying parse and for the comparison after a failure.
    TokenStream taken = lexed.tokens;
    Result<ItemFn> copied = ItemFn::parse(lexed.tokens);
    Result<ItemFn> moved = ItemFn::parse_taking_body(taken);
    ASSERT_TRUE(copied.ok() && moved.ok()) << source;
    EXPECT_EQ(moved->statements, copied->statements) << source;
    EXPECT_EQ(moved->inner_attributes.size(), copied->inner_attributes.size()) << source;
    ASSERT_TRUE(taken.back().group() != nullptr);
    EXPECT_TRUE(taken.back().group()->stream().empty()) << source;

    TokenStream statements;
    // Joined from the copying parse: the statements put end to end must equal the contents of the
    // body that the other item gives back. Inner attributes are in neither.
    for (const TokenStream& statement : copied->statements) statements.append(statement);
    TokenStream body = moved->take_body();
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0].group()->stream(), statements) << source;
    EXPECT_EQ(body[0].span(), copied->brace_span.whole) << source;
    EXPECT_TRUE(moved->statements.empty());
  }
  // Each source has a brace group but fails to parse, so a body emptied too early would show up as
  // a difference from the original tokens.
  for (const char* source : {"fn f() { a } b", "fn f() -> { a }", "fn f() { a } { b }"}) {
    Lexed lexed(source);
    TokenStream taken = lexed.tokens;
    EXPECT_FALSE(ItemFn::parse_taking_body(taken).ok()) << source;
    EXPECT_EQ(taken, lexed.tokens) << source;
  }
}

TEST(ItemFn, ErrorsOfItemsThatAreNoUsableFunction) {
  const struct {
    const char* source;
    const char* message;
    const char* blamed;
  } cases[] = {
      {"struct S;", "expected `fn`", "struct"},
      {"impl S {}", "expected `fn`", "impl"},
      {"pub static X: u8 = 1;", "expected `fn`", "static"},
      {"mod m {}", "expected `fn`", "mod"},
      {"fn 1() {}", "expected identifier", "1"},
      {"fn match() {}", "expected identifier, found keyword `match`", "match"},
      {"fn f {}", "expected parentheses", "{"},
      {"fn f();", "expected curly braces", ";"},
      {"fn f() -> u8;", "expected curly braces", ";"},
      {"fn f() [x]", "expected curly braces", "["},
      {"fn f() {} fn g() {}", "unexpected token", "fn"},
      {"fn f() {};", "unexpected token", ";"},
      {"fn f()", "unexpected end of input, expected curly braces", "<call site>"},
      {"fn", "unexpected end of input, expected identifier", "<call site>"},
      {"", "unexpected end of input, expected `fn`", "<call site>"},
  };
  for (const auto& c : cases) {
    Lexed lexed(c.source);
    Result<ItemFn> item = ItemFn::parse(lexed.tokens);
    ASSERT_FALSE(item.ok()) << c.source;
    EXPECT_EQ(item.error().message(), c.message) << c.source;
    // An error at a group blames its opening delimiter alone, as in `fn f {}` with `{`. Leftover
    // tokens are blamed at the first one, and input that ends too soon has no token to point at,
    // hence the call site.
    EXPECT_EQ(lexed.text(item.error()), c.blamed) << c.source;
  }
}

TEST(ItemFn, InvisibleGroupsAroundTheBodyAndInside) {
  // A body substituted by a declarative macro arrives in an invisible group;
  // a fragment inside the body stays one tree.
  Lexed lexed("fn f() {}");
  TokenStream fragment{id("a", 0), p('+', 0), id("b", 0)};
  TokenStream body{g(Delimiter::None, fragment, 0), p('*', 0), id("c", 0)};
  // Keeps `fn`, `f` and `()` from the lexed source and puts the wrapped brace group in place of
  // the fourth tree, `{}`.
  TokenStream tokens{lexed.tokens[0], lexed.tokens[1], lexed.tokens[2],
                     g(Delimiter::None, TokenStream{Group(Delimiter::Brace, body, s(0))}, 0)};
  Result<ItemFn> item = ItemFn::parse(tokens);
  ASSERT_TRUE(item.ok()) << item.error().message();
  ASSERT_EQ(item->statements.size(), 1u);
  // The three trees are the fragment, `*` and `c`. Flattened there would be five, and `a + b * c`
  // would multiply before adding.
  ASSERT_EQ(item->statements[0].size(), 3u);
  EXPECT_NE(item->statements[0][0].group(), nullptr);
}

}  // namespace
}  // namespace rillo::entry
