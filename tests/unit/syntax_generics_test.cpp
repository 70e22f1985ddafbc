/*
 * Tests where a generic parameter list and a where clause end, and how malformed ones are refused.
 * In the accepting tests each source is lexed, parsed from its first token and split in two: the
 * tokens the parser took and the ones the cursor has left. Both halves are compared with the
 * expected text, so taking one token too many or too few fails. The refusing tests give the
 * message and the position of the error, and the last test covers input nested too deeply.
 */
#include <gtest/gtest.h>

#include "syntax/generics.h"
#include "syntax_test_support.h"

namespace rillo::syntax {
namespace {

using test::lex_test;
using test::rest_of;

// One source and its expected split: `generics` is the part the parser takes and `rest` is what it
// leaves. In the where-clause test `generics` holds the clause, and an empty string means that
// there is none.
struct GenericsCase {
  const char* source;
  const char* generics;
  const char* rest;
};

// The hard part is finding the right `>`. In `Vec<u8>,>` the first one closes the type argument,
// in `-> &'a u8` it belongs to the arrow, and in `IntoIter = I>>` only the second ends the list.
TEST(SyntaxGenerics, ParametersEndAtTheirClosingAngle) {
  const GenericsCase cases[] = {
      {"(x)", "", "(x)"},
      {"<>()", "<>", "()"},
      {"<'a, 'b: 'a + 'c +, T>()", "<'a, 'b: 'a + 'c +, T>", "()"},
      {"<T: ?Sized + Clone + 'static = Vec<u8>,>()", "<T: ?Sized + Clone + 'static = Vec<u8>,>", "()"},
      {"<T:, U: = u8>()", "<T:, U: = u8>", "()"},
      {"<const N: usize = 3, const M: i8 = -1, const B: bool = { true }, const P: u8 = N>()",
       "<const N: usize = 3, const M: i8 = -1, const B: bool = { true }, const P: u8 = N>", "()"},
      {"<#[cfg(x)] 'a, #[a] #[b] T, #[c] const N: u8>()", "<#[cfg(x)] 'a, #[a] #[b] T, #[c] const N: u8>", "()"},
      {"<F: for<'a> Fn(&'a u8) -> &'a u8 + Send>()", "<F: for<'a> Fn(&'a u8) -> &'a u8 + Send>", "()"},
      {"<T: ~const Tr + const Tr + [const] Tr + async Fn() + (?Sized)>()",
       "<T: ~const Tr + const Tr + [const] Tr + async Fn() + (?Sized)>", "()"},
      {"<I: Iterator<Item: Copy> + IntoIterator<IntoIter = I>>()", "<I: Iterator<Item: Copy> + IntoIterator<IntoIter = I>>",
       "()"},
  };
  for (const GenericsCase& c : cases) {
    SCOPED_TRACE(c.source);
    TokenStream input = lex_test(c.source);
    TokenBuffer buffer(input);
    Cursor cursor(buffer);
    auto generics = parse_generics(cursor);
    ASSERT_TRUE(generics.ok()) << generics.error().message();
    EXPECT_EQ(to_string(generics->tokens), to_string(lex_test(c.generics)));
    // Only a source with no `<` at all counts as empty. `<>` does not, because its two angle
    // tokens are kept.
    EXPECT_EQ(generics->empty(), std::string_view(c.generics).empty());
    EXPECT_EQ(to_string(rest_of(cursor)), to_string(lex_test(c.rest)));
    // A fresh cursor on the same buffer marks the start, so this compares the stored tokens with
    // exactly the stretch the parser moved over, not just with its printed form.
    EXPECT_EQ(generics->tokens, Cursor(buffer).tokens_until(cursor));
  }
}

// The clause has no closing token of its own, so it must stop in front of a `{`, `;` or `=` and
// leave that token unread.
TEST(SyntaxGenerics, WhereClausesEndBeforeTheBody) {
  const GenericsCase cases[] = {
      {"{}", "", "{}"},
      {"where {}", "where", "{}"},
      {"where T: Clone, {}", "where T: Clone,", "{}"},
      {"where T: Clone + 'static, 'a: 'b + 'c, U: {}", "where T: Clone + 'static, 'a: 'b + 'c, U:", "{}"},
      {"where for<'a> &'a T: Tr<'a>, Vec<T>: Default ;", "where for<'a> &'a T: Tr<'a>, Vec<T>: Default", ";"},
      {"where <T as Tr>::X: Copy, [T; 2]: Copy, (): Copy, fn(): Copy {}",
       "where <T as Tr>::X: Copy, [T; 2]: Copy, (): Copy, fn(): Copy", "{}"},
      {"where T: for<'a> Fn(&'a u8) -> impl Sized + Send {}", "where T: for<'a> Fn(&'a u8) -> impl Sized + Send", "{}"},
      {"where T::Assoc: Send, Self: Sized = x", "where T::Assoc: Send, Self: Sized", "= x"},
      {"where #[cfg(x)] T: Copy {}", "where #[cfg(x)] T: Copy", "{}"},
  };
  for (const GenericsCase& c : cases) {
    SCOPED_TRACE(c.source);
    TokenStream input = lex_test(c.source);
    TokenBuffer buffer(input);
    Cursor cursor(buffer);
    auto clause = parse_where_clause(cursor);
    ASSERT_TRUE(clause.ok()) << clause.error().message();
    if (std::string_view(c.generics).empty()) {
      // No clause is a success without a value, not an error. `where {}` is different: it has a
      // value, holding just the keyword.
      EXPECT_FALSE(clause->has_value());
    } else {
      ASSERT_TRUE(clause->has_value());
      EXPECT_EQ(to_string((*clause)->tokens), to_string(lex_test(c.generics)));
    }
    EXPECT_EQ(to_string(rest_of(cursor)), to_string(lex_test(c.rest)));
  }
}

TEST(SyntaxGenerics, MalformedParametersAndPredicates) {
  // The number is the position of the offending token, counted from 1, or 0 where the input ran
  // out. A lifetime counts as two tokens, the quote and the name, so in `<T: for<'a> 'a>` the
  // second quote is token 9.
  const test::Refusal params[] = {
      {"<", "unexpected end of input, expected identifier", 0},
      {"<T", "unexpected end of input, expected `,` or `>`", 0},
      {"<T U>", "expected `,` or `>`", 3},
      {"<fn>", "expected identifier, found keyword `fn`", 2},
      {"<const>", "expected identifier", 3},
      {"<const N>", "expected `:`", 4},
      {"<const N: >", "expected type", 5},
      {"<T = >", "expected type", 4},
      {"<#T>", "expected `[`", 3},
      {"<T: ~Tr>", "expected `const`", 5},
      {"<T: for<'a> 'a>", "expected a trait bound", 9},
  };
  test::expect_refusals(params, [](Cursor& cursor) { return parse_generics(cursor); });
  const test::Refusal predicates[] = {
      {"where T {}", "expected `:`", 3},
      {"where 'a {}", "expected `:`", 4},
      {"where T: Tr<, {}", "expected type", 6},
  };
  test::expect_refusals(predicates, [](Cursor& cursor) { return parse_where_clause(cursor); });
}

// Nesting of 2000 levels must come back as an ordinary error with the nesting message. Two shapes
// are tried, since bounds can nest through parentheses as well as through `for<...>` binders.
TEST(SyntaxGenerics, DeepBoundsAreRefused) {
  std::string source = "<T: ";
  for (int i = 0; i < 2000; ++i) source += "(";
  source += "Tr";
  // The parentheses have to balance, because they become nested groups when the source is lexed.
  for (int i = 0; i < 2000; ++i) source += ")";
  source += ">";
  TokenStream input = lex_test(source);
  TokenBuffer buffer(input);
  Cursor cursor(buffer);
  auto generics = parse_generics(cursor);
  ASSERT_FALSE(generics.ok());
  EXPECT_EQ(generics.error().message(), NESTING_MESSAGE);

  // Each binder has a parameter whose bound opens the next binder. Angle brackets are plain
  // punctuation to the lexer, so they may stay open, and the depth must be refused before the
  // parser gets to the missing end.
  std::string hrtb = "<T: ";
  for (int i = 0; i < 2000; ++i) hrtb += "for<'a, F: ";
  TokenStream deep = lex_test(hrtb);
  TokenBuffer deep_buffer(deep);
  Cursor deep_cursor(deep_buffer);
  auto refused = parse_generics(deep_cursor);
  ASSERT_FALSE(refused.ok());
  EXPECT_EQ(refused.error().message(), NESTING_MESSAGE);
}

}  // namespace
}  // namespace rillo::syntax
