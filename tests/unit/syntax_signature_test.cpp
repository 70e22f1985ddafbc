/*
 * Checks the parser that reads a function signature up to, but not including, the body. Each test
 * lexes source text and reads it through a Cursor; parse_signature leaves the cursor at the first
 * token that isn't part of the signature, where parse_body_group can take over. Printing must give
 * back the tokens that were read, so that a function can be written out again, also after
 * remove_async. Refusals are tested by message and position, and overly deep types must end in an
 * error instead of exhausting the stack.
 */
#include <gtest/gtest.h>

#include "syntax/signature.h"
#include "syntax_test_support.h"

namespace rillo::syntax {
namespace {

using test::lex_test;
using test::rest_of;

struct SignatureCase {
  const char* source;  // a signature followed by what must be left over
  const char* rest;
  // Without the `r#` prefix: `fn r#main()` is listed as `main`.
  const char* name;
  // Concerns an `async` before the `fn` itself; one inside a bound, as in `F: async FnOnce() ->
  // u8`, does not count.
  bool is_async;
  // A receiver and a `...` count as well: `fn f(a: u8, ...)` has 2.
  std::size_t params;
  const char* return_type;  // null: none
};

// The end of the return type is the delicate point. In `-> impl Fn() -> u8 + Send {}` the `+ Send`
// still belongs to the type and the brace ends it, while in `-> <T as Tr>::Out where T: Tr {}` the
// `where` does. Braces in a const default such as `{ N + 1 }` or in a pattern such as `Foo { x, ..
// }` are not the body. A body isn't required either: `fn f()` is accepted alone, and a `;` is left
// unread.
TEST(SyntaxSignature, ReadsSignaturesUpToTheBody) {
  const SignatureCase cases[] = {
      {"fn main() {}", "{}", "main", false, 0, nullptr},
      {"async fn main() { f().await; }", "{ f().await; }", "main", true, 0, nullptr},
      {"const async unsafe extern \"C\" fn f() {}", "{}", "f", true, 0, nullptr},
      {"unsafe extern fn f() {}", "{}", "f", false, 0, nullptr},
      {"fn r#main() {}", "{}", "main", false, 0, nullptr},
      {"async fn t() -> Result<(), E> { Ok(()) }", "{ Ok(()) }", "t", true, 0, "Result<(), E>"},
      {"fn f() -> impl Fn() -> u8 + Send {}", "{}", "f", false, 0, "impl Fn() -> u8 + Send"},
      {"fn f() -> impl Future<Output = ()> + 'a + use<'a> {}", "{}", "f", false, 0,
       "impl Future<Output = ()> + 'a + use<'a>"},
      {"fn f() -> Box<dyn Error + Send + Sync> {}", "{}", "f", false, 0, "Box<dyn Error + Send + Sync>"},
      {"fn f() -> dyn Tr<T> {}", "{}", "f", false, 0, "dyn Tr<T>"},
      {"fn f() -> m!(x) {}", "{}", "f", false, 0, "m!(x)"},
      {"fn f() -> ! {}", "{}", "f", false, 0, "!"},
      {"fn f() -> <T as Tr>::Out where T: Tr {}", "{}", "f", false, 0, "<T as Tr>::Out"},
      {"fn f() -> [u8; N + 1] {}", "{}", "f", false, 0, "[u8; N + 1]"},
      {"fn f() -> for<'a> unsafe extern \"C\" fn(&'a u8, ...) -> &'a u8 {}", "{}", "f", false, 0,
       "for<'a> unsafe extern \"C\" fn(&'a u8, ...) -> &'a u8"},
      {"fn f() -> &'static mut *const [(u8,); 3] {}", "{}", "f", false, 0, "&'static mut *const [(u8,); 3]"},
      {"fn f<'a: 'b + 'c, 'b, T: ?Sized + Tr<'a> = u8, const N: usize = 3, const M: u8 = { N + 1 },>() {}", "{}",
       "f", false, 0, nullptr},
      {"fn f<#[cfg(x)] T, U: for<'a> Fn(&'a T) -> &'a T, V: ~const Tr + (?Sized)>() {}", "{}", "f", false, 0,
       nullptr},
      {"fn f<T>() where T: Clone + 'static, 'a: 'b, for<'c> &'c T: Tr, Vec<T>: Default, {}", "{}", "f", false, 0,
       nullptr},
      {"fn f() where {}", "{}", "f", false, 0, nullptr},
      {"fn f<F: async FnOnce() -> u8>() {}", "{}", "f", false, 0, nullptr},
      // Forms only nightly accepts: still never refused.
      {"fn f<T: [const] Tr + const Tr + ~const Tr + !Send>() where #[cfg(x)] T: Tr, T::f(..): Send {}", "{}", "f",
       false, 0, nullptr},
      {"fn f(x: unsafe<'a> &'a u8) -> Tr<N = 3, method(..): Send> {}", "{}", "f", false, 1, "Tr<N = 3, method(..): Send>"},
      {"fn f(self) {}", "{}", "f", false, 1, nullptr},
      {"fn f(mut self, &self, &'a mut self, self: Box<Self>, mut self: Pin<&mut Self>) {}", "{}", "f", false, 5,
       nullptr},
      {"fn f((a, b): (u8, u8), Foo { x, .. }: Foo, mut x: u8, _: u8, &(a, b): &(u8, u8),) {}", "{}", "f", false, 5,
       nullptr},
      {"fn f(#[cfg(x)] a: u8, #[a] #[b] S(x): S, a::B: a::B) {}", "{}", "f", false, 3, nullptr},
      {"unsafe extern \"C\" fn f(a: u8, ...) {}", "{}", "f", false, 2, nullptr},
      {"unsafe extern \"C\" fn f(a: u8, args: ...) {}", "{}", "f", false, 2, nullptr},
      {"fn f(x: impl Fn(u8) -> u8 + Send, y: &dyn Tr) -> u8 ;", ";", "f", false, 2, "u8"},
      {"fn f()", "", "f", false, 0, nullptr},
  };
  for (const SignatureCase& c : cases) {
    SCOPED_TRACE(c.source);
    TokenStream input = lex_test(c.source);
    TokenBuffer buffer(input);
    Cursor cursor(buffer);
    auto sig = parse_signature(cursor);
    ASSERT_TRUE(sig.ok()) << sig.error().message();
    EXPECT_EQ(to_string(rest_of(cursor)), to_string(lex_test(c.rest)));
    EXPECT_EQ(sig->name().text, c.name);
    EXPECT_EQ(sig->is_async(), c.is_async);
    EXPECT_EQ(sig->inputs.size(), c.params);
    EXPECT_EQ(sig->params_empty(), c.params == 0);
    // Without a `->` there is no type to return, so null has to be told apart from a type that was
    // written.
    if (c.return_type == nullptr) {
      EXPECT_EQ(sig->return_type(), nullptr);
    } else {
      ASSERT_NE(sig->return_type(), nullptr);
      EXPECT_EQ(to_string(sig->return_type()->tokens), to_string(lex_test(c.return_type)));
    }
    // Printing gives back the very tokens read, spans and spacing included.
    TokenStream printed;
    sig->to_tokens(printed);
    // A new cursor on the same buffer starts at the first token again, so this collects exactly
    // what parse_signature consumed.
    TokenStream expected = Cursor(buffer).tokens_until(cursor);
    EXPECT_EQ(printed, expected);
  }
}

TEST(SyntaxSignature, QueriesAndRemovingAsync) {
  TokenStream input = lex_test("pub async fn r#main(a: u8) -> u8 {}");
  TokenBuffer buffer(input);
  Cursor cursor(buffer);
  // The signature parser doesn't read a visibility, so it has to be stepped over first.
  cursor.bump();  // `pub`
  auto sig = parse_signature(cursor);
  ASSERT_TRUE(sig.ok());
  // Spans count from 1 with `pub` included: `async` is 2, `fn` 3 and the name 4. Indexes into
  // `input` count from 0 and take the parameter group as one tree, so the group is at 4, the two
  // tokens of `->` are at 5 and 6, and `u8` is at 7.
  EXPECT_EQ(sig->fn_span(), Span::from_handle(3));
  EXPECT_TRUE(sig->name().raw);
  EXPECT_EQ(sig->name().span, Span::from_handle(4));
  ASSERT_EQ(sig->inputs.size(), 1u);
  EXPECT_EQ(sig->inputs[0].kind, FnArg::Kind::Typed);
  EXPECT_EQ(sig->return_type()->tokens, TokenStream{input[7]});
  // Only the `async` token may go; the tokens that stay keep their spans, which the comparison
  // with `input` checks.
  sig->remove_async();
  EXPECT_FALSE(sig->is_async());
  TokenStream printed;
  sig->to_tokens(printed);
  // `fn`, the name, the parameter group, `-`, `>`, `u8`.
  TokenStream expected{input[2], input[3], input[4], input[5], input[6], input[7]};
  EXPECT_EQ(printed, expected);
  sig->remove_async();  // nothing left to remove
  TokenStream again;
  sig->to_tokens(again);
  EXPECT_EQ(again, expected);
}

TEST(SyntaxSignature, ParameterKinds) {
  TokenStream input = lex_test("fn f(&mut self, #[a] x: u8, ...) {}");
  TokenBuffer buffer(input);
  Cursor cursor(buffer);
  auto sig = parse_signature(cursor);
  ASSERT_TRUE(sig.ok()) << sig.error().message();
  // The variadic `...` is an input of its own. An attribute stays with its parameter's tokens,
  // while the comma after the parameter is not among them.
  ASSERT_EQ(sig->inputs.size(), 3u);
  EXPECT_EQ(sig->inputs[0].kind, FnArg::Kind::Receiver);
  EXPECT_EQ(sig->inputs[1].kind, FnArg::Kind::Typed);
  EXPECT_EQ(to_string(sig->inputs[1].tokens), to_string(lex_test("#[a] x: u8")));
  EXPECT_EQ(sig->inputs[2].kind, FnArg::Kind::Variadic);
}

// The number is the token the error must sit on, group delimiters counted too, and 0 goes with
// input that ends at top level. In `fn f() -> u8 where T {}` the `where` is 8 and `T` 9, so the
// `{` standing where a `:` is due is 10.
TEST(SyntaxSignature, FailuresNameTheTokenFoundInstead) {
  const test::Refusal cases[] = {
      {"struct S;", "expected `fn`", 1},
      {"async struct", "expected `fn`", 2},
      {"extern \"C\" { }", "expected `fn`", 3},
      {"impl X {}", "expected `fn`", 1},
      {"", "unexpected end of input, expected `fn`", 0},
      {"async", "unexpected end of input, expected `fn`", 0},
      {"fn () {}", "expected identifier", 2},
      {"fn 1() {}", "expected identifier", 2},
      {"fn match() {}", "expected identifier, found keyword `match`", 2},
      {"fn", "unexpected end of input, expected identifier", 0},
      {"fn f {}", "expected parentheses", 3},
      {"fn f<T> {}", "expected parentheses", 6},
      {"fn f", "unexpected end of input, expected parentheses", 0},
      {"fn f[] {}", "expected parentheses", 3},
      // Inside the parameter group, running out is reported at `)`.
      {"fn f(a) {}", "unexpected end of input, expected `:`", 5},
      {"fn f(: u8) {}", "expected pattern", 4},
      {"fn f(a: u8 b: u8) {}", "expected `,` or `)`", 7},
      {"fn f(a:) {}", "unexpected end of input, expected type", 6},
      {"fn f<T: struct>() {}", "expected `,` or `>`", 6},
      {"fn f() -> {}", "expected type", 7},
      {"fn f() -> u8 where T {}", "expected `:`", 10},
      {"fn f() -> *u8 {}", "expected `mut` or `const` keyword in raw pointer type", 8},
  };
  test::expect_refusals(cases, [](Cursor& cursor) { return parse_signature(cursor); });
}

TEST(SyntaxSignature, BodyGroup) {
  TokenStream input = lex_test("{ x } ;");
  TokenBuffer buffer(input);
  Cursor cursor(buffer);
  auto body = parse_body_group(cursor);
  ASSERT_TRUE(body.ok());
  EXPECT_EQ(body->span_open(), Span::from_handle(1));
  // The first call took the whole group, tokens 1 to 3, so this one meets the `;` and fails at 4.
  auto none = parse_body_group(cursor);
  ASSERT_FALSE(none.ok());
  EXPECT_EQ(none.error(), MacroError::at(Span::from_handle(4), "expected curly braces"));
}

TEST(SyntaxSignature, DeepTypesAreRefused) {
  // Far past MAX_NESTING, within the nesting the lexer reads (MAX_TOKEN_DEPTH).
  constexpr int DEPTH = 2000;
  // Each unit nests types in a different way: as a prefix, in a group, in angle brackets or as a
  // return type. A depth check missing from one of these ways would show here.
  for (const char* unit : {"&", "[", "(", "*const ", "Box<", "fn() -> ", "impl Fn() -> ", "<"}) {
    SCOPED_TRACE(unit);
    std::string source = "fn f() -> ";
    std::string closing;
    for (int i = 0; i < DEPTH; ++i) {
      source += unit;
      std::string_view u(unit);
      // Units such as `&` or `fn() -> ` need no closing part and add nothing.
      if (u == "[") closing += "]";
      if (u == "(") closing += ")";
      if (u == "Box<") closing += ">";
      if (u == "<") closing += " as T>::X";
    }
    source += "u8" + std::string(closing.rbegin(), closing.rend()) + " {}";
    // The closing part of `<` is several characters long and would come out backwards when
    // `closing` is reversed. This source is therefore built anew in reading order, which for a
    // depth of 2 gives `<<u8 as T>::X as T>::X`.
    if (std::string_view(unit) == "<") {
      source = "fn f() -> ";
      for (int i = 0; i < DEPTH; ++i) source += "<";
      source += "u8";
      for (int i = 0; i < DEPTH; ++i) source += " as T>::X";
      source += " {}";
    }
    TokenStream input = lex_test(source);
    TokenBuffer buffer(input);
    Cursor cursor(buffer);
    auto sig = parse_signature(cursor);
    ASSERT_FALSE(sig.ok());
    EXPECT_EQ(sig.error().message(), NESTING_MESSAGE);
  }
}

}  // namespace
}  // namespace rillo::syntax
