#include <gtest/gtest.h>

#include "syntax/ty.h"
#include "syntax_test_support.h"

namespace rillo::syntax {
namespace {

using test::lex_test;
using test::rest_of;

struct TypeCase {
  const char* source;
  const char* type;  // where the type must end
  const char* rest;
};

TEST(SyntaxType, EndsExactlyWhereTheTypeEnds) {
  const TypeCase cases[] = {
      {"u8 {}", "u8", "{}"},
      {"impl Fn() -> T {}", "impl Fn() -> T", "{}"},
      {"impl Fn() -> T + Send where", "impl Fn() -> T + Send", "where"},
      {"dyn Trait<T> { x }", "dyn Trait<T>", "{ x }"},
      {"dyn for<'a> Tr<'a> + 'static + Send, x", "dyn for<'a> Tr<'a> + 'static + Send", ", x"},
      {"&dyn A + B", "&dyn A", "+ B"},
      {"&'a mut &&T,", "&'a mut &&T", ","},
      {"*const *mut u8 =", "*const *mut u8", "="},
      {"(u8, (u16,), ()) {}", "(u8, (u16,), ())", "{}"},
      {"[[u8; 4]; N * 2] ;", "[[u8; 4]; N * 2]", ";"},
      {"[T] >", "[T]", ">"},
      {"! {}", "!", "{}"},
      {"_ ,", "_", ","},
      {"<T as Iterator>::Item {}", "<T as Iterator>::Item", "{}"},
      {"<T>::Assoc<'a, u8> where", "<T>::Assoc<'a, u8>", "where"},
      {"m!(a b) {}", "m!(a b)", "{}"},
      {"a::m![x] {}", "a::m![x]", "{}"},
      {"m!{x} {}", "m!{x}", "{}"},
      {"m != x", "m", "!= x"},
      {"for<'a> fn(&'a u8) -> &'a u8 {}", "for<'a> fn(&'a u8) -> &'a u8", "{}"},
      {"unsafe extern \"C\" fn(x: u8, _: u8, ...) {}", "unsafe extern \"C\" fn(x: u8, _: u8, ...)", "{}"},
      {"extern fn() -> fn() -> u8 + Send", "extern fn() -> fn() -> u8", "+ Send"},
      {"fn(mut a: u8, &b: u8, &&c: u8, r#d: u8, #[x] _: u8) {}", "fn(mut a: u8, &b: u8, &&c: u8, r#d: u8, #[x] _: u8)", "{}"},
      {"fn(&u8, &mut u8, a::B) {}", "fn(&u8, &mut u8, a::B)", "{}"},
      {"impl Sized + use<'a, T, Self> {}", "impl Sized + use<'a, T, Self>", "{}"},
      {"impl ?Sized + (Tr) + for<'a> Fn(&'a u8) {}", "impl ?Sized + (Tr) + for<'a> Fn(&'a u8)", "{}"},
      {"Box<dyn Error + Send + Sync + 'static> {}", "Box<dyn Error + Send + Sync + 'static>", "{}"},
      {"Pin<Box<dyn Future<Output = T> + Send + '_>> {}", "Pin<Box<dyn Future<Output = T> + Send + '_>>", "{}"},
      {"Foo<{ N }, 3, -1> {}", "Foo<{ N }, 3, -1>", "{}"},
      {"(dyn A + B) {}", "(dyn A + B)", "{}"},
      {"Error + Send {}", "Error + Send", "{}"},  // a bare trait object, as older editions write it
      // Bare trait objects the compiler parses only to refuse them later.
      {"?Sized + Send {}", "?Sized + Send", "{}"},
      {"'a + Send {}", "'a + Send", "{}"},
      {"const Tr, x", "const Tr", ", x"},
      {"async Fn() {}", "async Fn()", "{}"},
  };
  for (const TypeCase& c : cases) {
    SCOPED_TRACE(c.source);
    TokenStream input = lex_test(c.source);
    TokenBuffer buffer(input);
    Cursor cursor(buffer);
    auto type = parse_type(cursor);
    ASSERT_TRUE(type.ok()) << type.error().message();
    EXPECT_EQ(to_string(type->tokens), to_string(lex_test(c.type)));
    EXPECT_EQ(to_string(rest_of(cursor)), to_string(lex_test(c.rest)));
    EXPECT_EQ(type->tokens, Cursor(buffer).tokens_until(cursor));  // the input's own tokens
  }
}

TEST(SyntaxType, MalformedTypes) {
  const test::Refusal cases[] = {
      {"", "unexpected end of input, expected type", 0},
      {",", "expected type", 1},
      {"struct", "expected type, found keyword `struct`", 1},
      {"&", "unexpected end of input, expected type", 0},
      {"*u8", "expected `mut` or `const` keyword in raw pointer type", 2},
      {"(u8 u8)", "expected `,` or `)`", 3},
      {"[u8;]", "unexpected end of input, expected expression", 4},
      {"[u8 u8]", "unexpected token", 3},
      {"fn", "unexpected end of input, expected parentheses", 0},
      {"extern \"C\" u8", "expected `fn`", 3},
      {"for<'a>", "unexpected end of input, expected type", 0},
      {"for<'a> <T>::X", "expected type", 6},
      {"impl ~Tr", "expected `const`", 3},
  };
  test::expect_refusals(cases, [](Cursor& cursor) { return parse_type(cursor); });
  // A lone `'`, which only a macro makes: source text has it only in a
  // lifetime or a character literal.
  TokenStream quote{Punct{'\'', Spacing::Joint, Span::from_handle(1)}};
  TokenBuffer buffer(quote);
  Cursor cursor(buffer);
  auto result = parse_type(cursor);
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().message(), "expected type");
  EXPECT_EQ(result.error().start(), Span::from_handle(1));
}

}  // namespace
}  // namespace rillo::syntax

namespace rillo::syntax {
namespace {

// `src` with each top-level `$` replaced by an invisible group holding `fragment`, as a
// declarative macro substitutes a `$t:ty`.
TokenStream with_fragment(const char* src, const char* fragment) {
  TokenStream out;
  for (const TokenTree& tree : test::lex_test(src)) {
    if (is_punct(tree, '$')) {
      out.push_back(Group(Delimiter::None, test::lex_test(fragment)));
    } else {
      out.push_back(tree);
    }
  }
  return out;
}

TEST(SyntaxType, SubstitutedTypesAreOneUnit) {
  struct Case {
    const char* source;
    const char* fragment;
    const char* rest;
  };
  const Case cases[] = {
      {"& $ ,", "dyn A + B", ","},      // `&` binds the whole fragment, not just `dyn A`
      {"*const $ ,", "dyn A + Send", ","},
      {"$ {}", "impl Fn() -> u8 + Send", "{}"},
      {"Vec<$> {}", "u8", "{}"},
      {"fn() -> $ {}", "dyn A + B", "{}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    TokenStream input = with_fragment(c.source, c.fragment);
    TokenBuffer buffer(input);
    Cursor cursor(buffer);
    auto type = parse_type(cursor);
    ASSERT_TRUE(type.ok()) << type.error().message();
    EXPECT_EQ(to_string(rest_of(cursor)), to_string(lex_test(c.rest)));
    // The fragment prints back as the invisible group it came in.
    TokenStream expected;
    for (const TokenTree& tree : input)
      if (&tree - &input[0] < static_cast<std::ptrdiff_t>(input.size() - lex_test(c.rest).size())) expected.push_back(tree);
    EXPECT_EQ(type->tokens, expected);
  }

  // A fragment that is not exactly one type reads as the tokens it holds.
  TokenStream tuple{Group(Delimiter::Parenthesis, with_fragment("$", "u8, u16"))};
  TokenBuffer buffer(tuple);
  Cursor cursor(buffer);
  auto type = parse_type(cursor);
  ASSERT_TRUE(type.ok()) << type.error().message();
  EXPECT_TRUE(cursor.eof());
}

// Fragments inside fragments, as macros that pass a `$t:ty` on produce:
// whether each is one type is decided once, so the work stays linear in the
// nesting, whether they are types (`& & u8`) or not (`< < x`, never closed).
TEST(SyntaxType, NestedFragmentsAreDecidedOnce) {
  for (char lead : {'&', '<'}) {
    SCOPED_TRACE(lead);
    TokenStream nested{Ident{lead == '&' ? "u8" : "x", false, Span()}};
    for (int i = 0; i < 100; ++i) {
      TokenStream outer{Punct{lead, Spacing::Alone, Span()}};
      outer.push_back(Group(Delimiter::None, std::move(nested)));
      nested = std::move(outer);
    }
    TokenBuffer buffer(nested);
    Cursor cursor(buffer);
    auto type = parse_type(cursor);
    if (lead == '&') {
      ASSERT_TRUE(type.ok()) << type.error().message();
      EXPECT_TRUE(cursor.eof());
    } else {
      ASSERT_FALSE(type.ok());
      EXPECT_EQ(type.error().message(), "unexpected end of input, expected `>`");
    }
  }
}

}  // namespace
}  // namespace rillo::syntax
