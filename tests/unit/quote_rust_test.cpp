/*
 * Checks that the quoting template `Rust<"...">` builds the same trees as the lexer and fills its
 * `$` holes correctly. `tokens` renders the text at one span and splices the arguments in,
 * `append_to` does so behind trees already in a stream, and `tokens_with_room` must agree with
 * `tokens` for each room tried. The expected strings are in the format of `dump`: text@handle, `~`
 * after joint punctuation, and a group's handle at its opening delimiter. Refused texts go
 * straight to `rust_text::parse`, whose `error` can be compared at run time.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "entry_support.h"
#include "lexer/lexer.h"
#include "quote/rust.h"
#include "tokens/print.h"

namespace rillo::quote {
namespace {

using entry_test::dump;
using entry_test::id;
using entry_test::s;

// The text rendered at span 3 gives exactly the trees the lexer reads from
// it at that span: spacing, delimiters and every group's three spans.
template <rust_text::Text T>
void expect_as_lexed() {
  constexpr Rust<T> TEXT;
  Result<TokenStream> lexed = lex_at(T.view(), s(3));
  // Must end the test on a lexer error, because `*lexed` on the wrong alternative stops the whole
  // process.
  ASSERT_TRUE(lexed.ok()) << T.view();
  EXPECT_EQ(TEXT.tokens(s(3)), *lexed) << T.view() << "\n  rendered: " << dump(TEXT.tokens(s(3)))
                                         << "\n  lexed:    " << dump(*lexed);
}

TEST(QuoteRust, ReadsItsVocabularyAsTheLexerDoes) {
  expect_as_lexed<"">();
  expect_as_lexed<"::a::b<C>::d()">();
  expect_as_lexed<"x >>= y; a->b => c ..= d != e">();
  // Each pair differs only in the space after `<`: directly before `&` or `>` it is joint, before
  // a space it is alone.
  expect_as_lexed<"Pin<&mut dyn F> Pin< &mut dyn F> Out<> Out< >">();
  expect_as_lexed<"#[allow(a::b, c)] #![x] { let v: ::std::X<Y = ()>> = v; }">();
  // Delimiters inside a string literal must not open groups, and `""` is still one token.
  expect_as_lexed<"m!(\"a b ( [\") \"\" [{([])}]">();
  expect_as_lexed<"\n\t_0(_1), _10 @ ? ~ ^ % * / + - | &&">();
}

TEST(QuoteRust, HolesKeepTheirSpansAndFillInOrderOfFirstUse) {
  constexpr Rust<"$b.f($a, $b) { $a }"> TEXT;
  const TokenStream a{id("x", 7), entry_test::p(':', 7, Spacing::Joint), entry_test::p(':', 7), id("y", 7)};
  const Ident b = id("z", 8);
  // `$b` appears first in the text, so `b` is the first argument although `a` is named first in
  // the code. `$a` is used twice but passed once. Tokens of the text take handle 1, while spliced
  // ones keep 7 and 8.
  EXPECT_EQ(dump(TEXT.tokens(s(1), b, a)), "z@8 .@1 f@1 (@1 x@7 :~@7 :@7 y@7 ,@1 z@8 ) {@1 x@7 :~@7 :@7 y@7 }");
  // Punctuation before a hole is alone, whatever fills it.
  constexpr Rust<"a::$b"> PATH;
  EXPECT_EQ(dump(PATH.tokens(s(1), TokenStream{entry_test::p(':', 2, Spacing::Joint), entry_test::p(':', 2)})),
            "a@1 :~@1 :@1 :~@2 :@2");
  // Empty streams and single trees of every kind.
  constexpr Rust<"[$stream] $ident $literal $group;"> KINDS;
  EXPECT_EQ(dump(KINDS.tokens(s(2), TokenStream{}, id("i", 4), Literal{"1u8", s(5)},
                              Group(Delimiter::Brace, TokenStream{id("g", 6)}, s(9)))),
            "[@2 ] i@4 1u8@5 {@9 g@6 } ;@2");
  EXPECT_EQ(to_string(KINDS.tokens(s(2), a, b, Literal{"\"s\"", s(5)}, Group(Delimiter::Parenthesis, {}))),
            "[x::y] z \"s\"();");
}

TEST(QuoteRust, MovesOnlyRvaluesAndCopiesIntoEarlierUses) {
  // A hole first in a group may take the argument's storage over: an lvalue
  // must come out unchanged, an rvalue must still fill every use.
  constexpr Rust<"{ $x tail } ($x)"> TWICE;
  constexpr Rust<"{ $x tail }"> ONCE;
  TokenStream lvalue{id("a", 4), Group(Delimiter::Bracket, TokenStream{id("b", 5)}, s(6))};
  const TokenStream before = lvalue;
  // The second round would show an argument that the first had emptied or changed.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(dump(ONCE.tokens(s(1), lvalue)), "{@1 a@4 [@6 b@5 ] tail@1 }");
    EXPECT_EQ(dump(TWICE.tokens(s(1), lvalue)), "{@1 a@4 [@6 b@5 ] tail@1 } (@1 a@4 [@6 b@5 ] )");
    EXPECT_EQ(lvalue, before);
  }
  // `TokenStream(before)` is a temporary copy, so the template gets an rvalue and `before` stays
  // whole for the next check. With two uses of `$x`, moving at the first would leave the second
  // empty.
  EXPECT_EQ(dump(TWICE.tokens(s(1), TokenStream(before))), "{@1 a@4 [@6 b@5 ] tail@1 } (@1 a@4 [@6 b@5 ] )");
  EXPECT_EQ(dump(ONCE.tokens(s(1), TokenStream(before))), "{@1 a@4 [@6 b@5 ] tail@1 }");
  constexpr Rust<"$n($n) $n"> THRICE;
  EXPECT_EQ(dump(THRICE.tokens(s(1), id("n", 2))), "n@2 (@1 n@2 ) n@2");
}

TEST(QuoteRust, RoomForMoreTreesChangesNoTree) {
  // Whether the first hole takes its argument's storage over or not.
  constexpr Rust<"$x tail ($y)"> TEXT;
  const TokenStream x{id("a", 4), Group(Delimiter::Bracket, TokenStream{id("b", 5)}, s(6))};
  for (std::size_t room : {0, 1, 5}) {
    // The left side passes an rvalue and the right an lvalue, so room and storage reuse are both
    // compared with plain copying.
    EXPECT_EQ(TEXT.tokens_with_room(room, s(1), TokenStream(x), id("c", 7)), TEXT.tokens(s(1), x, id("c", 7)));
    TokenStream out = TEXT.tokens_with_room(room, s(1), x, TokenStream{});
    // The result must still accept further trees at its end, whatever room was asked for.
    out.push_back(id("more", 8));
    EXPECT_EQ(dump(out), "a@4 [@6 b@5 ] tail@1 (@1 ) more@8");
  }
  // Only top-level trees count: `#`, the bracket group, the brace group, `d`, two `:` and `e` make
  // 7.
  static_assert(Rust<"#[a] { b; c } d::e">::size() == 7);
  static_assert(Rust<"">::size() == 0);
}

TEST(QuoteRust, AppendsAfterWhatIsThere) {
  constexpr Rust<"= $v;"> ASSIGN;
  TokenStream out{id("x", 1)};
  ASSIGN.append_to(out, s(2), id("y", 3));
  // An empty stream leaves nothing between `=` and `;`, and each call uses its own span, here 4
  // after 2.
  ASSIGN.append_to(out, s(4), TokenStream{});
  EXPECT_EQ(dump(out), "x@1 =@2 y@3 ;@2 =@4 ;@4");
}

TEST(QuoteRust, RefusesTextOutsideItsVocabulary) {
  const std::pair<const char*, const char*> cases[] = {
      {"a(b]", "quote::Rust: unbalanced delimiters"},
      {"a)", "quote::Rust: unbalanced delimiters"},
      {"{a", "quote::Rust: unclosed delimiter"},
      {"$ x", "quote::Rust: `$` must be followed by the hole's name"},
      {"\"a\\\"b\"", "quote::Rust: string literals hold no escapes or line breaks"},
      {"\"a", "quote::Rust: unterminated string literal"},
      {"'a", "quote::Rust: a character outside the vocabulary"},
      {"r#type", "quote::Rust: raw identifiers and prefixed literals are outside the vocabulary"},
      {"b\"x\"", "quote::Rust: raw identifiers and prefixed literals are outside the vocabulary"},
      {"\"x\"usize", "quote::Rust: literal suffixes are outside the vocabulary"},
      {"a // b", "quote::Rust: comments are outside the vocabulary"},
      {"a /* b */", "quote::Rust: comments are outside the vocabulary"},
      {"1", "quote::Rust: a character outside the vocabulary"},
      {"a\\b", "quote::Rust: a character outside the vocabulary"},
      {"(((((((((((((((())))))))))))))))", "quote::Rust: groups nest too deep"},
  };
  for (auto [text, message] : cases) {
    const char* error = rust_text::parse(text).error;
    // A null `error` means the text was accepted. It is replaced by "nothing" because a
    // std::string cannot be built from a null pointer.
    EXPECT_EQ(std::string(error != nullptr ? error : "nothing"), message) << text;
  }
  std::string holes;
  // Counts from 0 to 32 inclusive, giving 33 holes. The names must differ, since a repeated name
  // is the same hole.
  for (int i = 0; i <= 32; ++i) holes += "$h" + std::to_string(i) + " ";
  EXPECT_STREQ(rust_text::parse(holes).error, "quote::Rust: too many holes");
  EXPECT_EQ(rust_text::parse("a ( $b ) { \"c\" }").error, nullptr);
}

}  // namespace
}  // namespace rillo::quote
