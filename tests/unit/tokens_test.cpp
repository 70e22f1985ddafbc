/*
 * Exercises the token model from end to end: groups and their spans, streams built from quoted
 * Rust, printing back to text, walking nested trees, copying and splitting streams, and keyword
 * lookup. Most expectations are token streams built by hand or exact printed strings, so a change
 * in spacing or span rules shows up here directly.
 */
#include <gtest/gtest.h>

#include "lexer/lexer.h"
#include "quote/rust.h"
#include "tokens/print.h"
#include "tokens/string_literal.h"
#include "tokens/token_stream.h"
#include "tokens/tree_walk.h"
#include "tokens/vocabulary.h"

namespace rillo {
namespace {

Span s(std::uint32_t h) { return Span::from_handle(h); }

TEST(Group, SettingTheSpanSetsWholeOpenAndClose) {
  Group group(Delimiter::Parenthesis, {}, s(1), s(2), s(3));
  EXPECT_EQ(group.span_open(), s(2));
  EXPECT_EQ(group.span_close(), s(3));
  // The group starts with three different spans so that a setter which missed one of them would
  // leave 2 or 3 behind.
  group.set_span(s(7));
  EXPECT_EQ(group.span(), s(7));
  EXPECT_EQ(group.span_open(), s(7));
  EXPECT_EQ(group.span_close(), s(7));
}

TEST(Builder, OperatorsArePushedAsJointChains) {
  // The last character of an operator is Alone and those before it are Joint, so `>>=` becomes
  // Joint, Joint, Alone. Ending each operator on Alone also keeps `::` from running into the `>>=`
  // appended after it.
  TokenStream out = quote::Rust<"::">().tokens(s(1));
  quote::Rust<">>=">().append_to(out, s(2));
  quote::Rust<";">().append_to(out, Span::call_site());
  const TokenStream expected{Punct{':', Spacing::Joint, s(1)}, Punct{':', Spacing::Alone, s(1)},
                             Punct{'>', Spacing::Joint, s(2)}, Punct{'>', Spacing::Joint, s(2)},
                             Punct{'=', Spacing::Alone, s(2)}, Punct{';', Spacing::Alone, Span::call_site()}};
  EXPECT_EQ(out, expected);
}

TEST(Builder, LiteralsIdentsAndGroups) {
  const TokenStream inner{Literal{"4usize", Span::call_site()}, Literal{string_literal_text("a \"q\" \\ \n"), s(5)}};
  // Only tokens written in the template take the call's span: `f` and the parentheses get 3, while
  // the interpolated literals keep the call site and 5.
  TokenStream out = quote::Rust<"f($inner)">().tokens(s(3), inner);
  const TokenStream expected{
      Ident{"f", false, s(3)},
      Group(Delimiter::Parenthesis,
            TokenStream{Literal{"4usize", Span::call_site()}, Literal{R"("a \"q\" \\ \n")", s(5)}}, s(3))};
  EXPECT_EQ(out, expected);
  EXPECT_EQ(out[1].group()->span_open(), s(3));
  EXPECT_EQ(out[1].group()->span_close(), s(3));
}

TEST(Print, ReadableSpacing) {
  // The interpolated identifier is raw, so it must print with its `r#` prefix; a bare `type` would
  // read back as a keyword.
  TokenStream out = quote::Rust<"#[allow(clippy::x, y)] fn f() $raw { let x: ::std = a.b(); r }">().tokens(
      Span::call_site(), Ident{"type", true, s(1)});
  EXPECT_EQ(to_string(out), "#[allow(clippy::x, y)] fn f() r#type { let x: ::std = a.b(); r }");
}

TEST(Print, InvisibleGroupsPrintTheirContents) {
  TokenStream inner{Ident{"a", false, s(1)}};
  // A None group has no delimiters to print, so only the spaces around its contents separate them
  // from `x` and `y`.
  TokenStream out{Ident{"x", false, s(1)}, Group(Delimiter::None, inner), Ident{"y", false, s(1)}};
  EXPECT_EQ(to_string(out), "x a y");
}

// Every tree in source order; the end of each stream entered, with its group
// and mark; the trees of a group not entered are passed over.
TEST(TreeWalk, VisitsInSourceOrderAndEndsEachStreamEntered) {
  Result<TokenStream> tokens = lex_at("a (b [c] {d}) . e", Span::call_site());
  ASSERT_TRUE(tokens.ok());
  TokenStream stream = std::move(*tokens);
  stream.push_back(Group(Delimiter::None, TokenStream{Ident{"f", false, s(1)}}));
  std::string seen;
  // The mark 7 belongs to the top stream and comes back in its end step, seen as `end7top`. Marks
  // given to enter() come back the same way when that group's stream ends.
  TreeWalk walk(stream, 7);
  while (TreeWalk::Step step = walk.next()) {
    // An end step has no tree but still counts as true, so the loop carries on; `left` is the
    // group just finished, or null for the top stream.
    if (step.tree == nullptr) {
      seen += "end" + std::to_string(step.mark) + (step.left == nullptr ? "top" : to_string(*step.left)) + " ";
      continue;
    }
    const TokenTree* next = walk.following();
    // A `|` records that no sibling follows in the current stream: `f@1|` is the invisible group,
    // last at the top level, and `f@2|` the identifier inside it.
    seen += to_string(*step.tree) + "@" + std::to_string(walk.depth()) + (next == nullptr ? "|" : "") + " ";
    const Group* group = step.tree->group();
    // The mark is the depth of the group itself, read before entering: the parentheses at depth 1
    // end as `end1`, the braces inside them at depth 2 as `end2`. Brackets are never entered, so
    // `c` gets no step of its own.
    if (group != nullptr && group->delimiter() != Delimiter::Bracket) walk.enter(*group, walk.depth());
  }
  EXPECT_EQ(seen,
            "a@1 (b[c] { d })@1 b@2 [c]@2 { d }@2| d@3| end2{ d } end1(b[c] { d }) .@1 e@1 f@1| f@2| end1f end7top ");
  EXPECT_FALSE(walk.next());
}

TEST(TokenStream, CopyIsDeepAndEqualityIsStructural) {
  TokenStream a{Group(Delimiter::Brace, TokenStream{Ident{"x", false, s(1)}}, s(2))};
  TokenStream b = a;
  EXPECT_EQ(a, b);
  // The edit reaches through a nested group, so a copy that shared inner streams would change `a`
  // as well.
  b[0].group()->stream()[0].ident()->text = "y";
  EXPECT_NE(a, b);
  EXPECT_EQ(a[0].group()->stream()[0].ident()->text, "x");
}

TEST(TokenStream, TakeFromSplitsAtTheIndex) {
  const TokenStream whole{Ident{"a", false, s(1)}, Punct{'+', Spacing::Alone, s(2)},
                          Group(Delimiter::Parenthesis, TokenStream{Literal{"1", s(3)}}, s(4)),
                          Ident{"long_enough_to_be_on_the_heap", true, s(5)}};
  // Both ends are valid split points: 0 moves everything to the tail, and size() leaves the tail
  // empty. With first = 1, `a` stays in head and the other three trees move.
  for (std::size_t first = 0; first <= whole.size(); ++first) {
    TokenStream head = whole;
    const TokenStream tail = head.take_from(first);
    ASSERT_EQ(head.size(), first);
    ASSERT_EQ(tail.size(), whole.size() - first);
    for (std::size_t i = 0; i < whole.size(); ++i) EXPECT_EQ(i < first ? head[i] : tail[i - first], whole[i]);
  }
}

}  // namespace
}  // namespace rillo

namespace rillo {
namespace {

TEST(Print, KeywordsStayApartFromTheGroupOrPathThatFollows) {
  const char* cases[] = {
      "let (a, b) = f(x);",
      "if !ready { return (1, 2); }",
      "let body: &mut dyn ::std::future::Future<Output = ()> = body;",
      "impl ::core::fmt::Debug for X {}",
  };
  for (const char* text : cases) {
    Result<TokenStream> tokens = lex_at(text, Span::call_site());
    ASSERT_TRUE(tokens.ok()) << text;
    std::string printed = to_string(*tokens);
    // Each text is searched for every glued pair, not only the one it contains, so new texts can
    // be added without new checks.
    EXPECT_EQ(printed.find("let("), std::string::npos) << printed;
    EXPECT_EQ(printed.find("if!"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("return("), std::string::npos) << printed;
    EXPECT_EQ(printed.find("dyn::"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("impl::"), std::string::npos) << printed;
    // Reading the text back gives the same tokens.
    Result<TokenStream> again = lex_at(printed, Span::call_site());
    ASSERT_TRUE(again.ok()) << printed;
    EXPECT_EQ(*again, *tokens) << printed;
  }
  // A raw identifier is no keyword: its call hugs it.
  EXPECT_EQ(to_string(*lex_at("r#let(x)", Span::call_site())), "r#let(x)");
}

// The keyword lookup is a binary search: every listed word, the first and
// the last included, finds its own roles, and words that sort before, after
// or between the listed ones (prefixes and extensions of them too) find none.
TEST(Vocabulary, KeywordRolesFindEveryListedWordAndNoOther) {
  // Zero roles means the word is not listed, which is why the misses below, contextual words such
  // as `union` among them, all expect 0.
  for (const Keyword& keyword : KEYWORDS) EXPECT_EQ(keyword_roles(keyword.spelling), keyword.roles) << keyword.spelling;
  for (const char* word : {"", "!", "$", "$crat", "$crate_", "A", "Selff", "__", "a", "ab", "asyncx", "matc",
                           "matchx", "r#match", "x", "yiel", "yieldd", "z", "~", "union", "macro_rules", "gen"}) {
    EXPECT_EQ(keyword_roles(word), 0) << word;
  }
  EXPECT_TRUE(is_reserved_word("match") && !is_reserved_word("union"));
  // `fn` is reserved yet no path segment, so this predicate has to test a particular role and not
  // just that the word is listed.
  EXPECT_TRUE(is_path_segment_keyword("super") && !is_path_segment_keyword("fn"));
  EXPECT_TRUE(is_expr_keyword("yield") && !is_expr_keyword("where"));
}

}  // namespace
}  // namespace rillo
