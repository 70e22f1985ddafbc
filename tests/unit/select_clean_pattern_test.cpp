#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pattern_text.h"
#include "select/clean_pattern.h"
#include "syntax/cursor.h"
#include "tokens/print.h"

namespace rillo::select {
namespace {

using testing::flatten;
using testing::tokens;

// The output must be the input's tokens, spans and delimiters included, with
// only `ref` and `mut` keywords and invisible delimiters left out.
void expect_subsequence_of_input(const TokenStream& input, const TokenStream& output) {
  std::vector<testing::Flat> in = flatten(input), out = flatten(output);
  std::size_t i = 0;
  for (const testing::Flat& token : out) {
    while (i < in.size() && !(in[i].text == token.text && in[i].span == token.span)) {
      EXPECT_TRUE(in[i].text == "ref" || in[i].text == "mut" || in[i].text == "<none" || in[i].text == "none>")
          << "dropped " << in[i].text;
      ++i;
    }
    ASSERT_LT(i, in.size()) << "not in the input: " << token.text << " @" << token.span;
    ++i;
  }
  for (; i < in.size(); ++i) {
    EXPECT_TRUE(in[i].text == "ref" || in[i].text == "mut" || in[i].text == "none>") << "dropped " << in[i].text;
  }
}

struct Case {
  const char* input;
  const char* output;
};

// The token texts in order, groups as their delimiters.
std::vector<std::string> texts(const TokenStream& stream) {
  std::vector<std::string> out;
  for (const testing::Flat& token : flatten(stream)) out.push_back(token.text);
  return out;
}

// One row per line of the cleaning table, and the edge cases around it.
const Case CLEANED[] = {
    // identifier patterns
    {"x", "x"},
    {"mut x", "x"},
    {"ref x", "x"},
    {"ref mut x", "x"},
    {"ref x @ Some(ref y)", "x @ Some(y)"},
    {"ref mut x @ Some(_)", "x @ Some(_)"},
    {"mut x @ 1..=5", "x @ 1..=5"},
    {"ref x @ (a, b)", "x @ (a, b)"},
    {"x @ (ref a)", "x @ (ref a)"},
    {"None", "None"},
    {"r#ref", "r#ref"},
    {"mut r#type", "r#type"},
    // reference patterns
    {"&mut x", "&x"},
    {"&ref x", "&x"},
    {"&&mut x", "&&x"},
    {"&&x", "&&x"},
    {"&mut (ref a, mut b)", "&(a, b)"},
    {"&mut ref z", "&z"},
    {"&(ref x)", "&(ref x)"},
    {"&box ref x", "&box ref x"},
    // tuple patterns
    {"(ref a, mut b, ..)", "(a, b, ..)"},
    {"(ref x,)", "(x,)"},
    {"()", "()"},
    {"(..)", "(..)"},
    {"(ref a, ref mut b, mut c)", "(a, b, c)"},
    // tuple struct patterns
    {"Some(ref mut v)", "Some(v)"},
    {"a::B(ref x, _)", "a::B(x, _)"},
    {"::std::option::Option::Some(ref x)", "::std::option::Option::Some(x)"},
    {"Self::X(mut y)", "Self::X(y)"},
    // struct patterns
    {"S { ref a, b: mut c, .. }", "S { a, b: c, .. }"},
    {"S { ref mut a, .. }", "S { a, .. }"},
    {"S { 0: ref x, 1: mut y }", "S { 0: x, 1: y }"},
    {"S { #[cfg(x)] ref a, #[allow(unused)] b: mut c }", "S { #[cfg(x)] a, #[allow(unused)] b: c }"},
    {"S { box ref a }", "S { box ref a }"},
    {"S { box mut a, ref b }", "S { box mut a, b }"},
    {"S { a: S { ref b, .. }, }", "S { a: S { b, .. }, }"},
    {"Foo::<u8> { ref x, .. }", "Foo::<u8> { x, .. }"},
    {"S {}", "S {}"},
    {"S { .. }", "S { .. }"},
    // slice patterns
    {"[ref first, ref rest @ ..]", "[first, rest @ ..]"},
    {"[mut x]", "[x]"},
    {"[.., ref last]", "[.., last]"},
    {"[(ref a), (1..)]", "[(ref a), (1..)]"},
    {"[]", "[]"},
    // or-patterns inside the kinds above
    {"Some(ref a | ref a)", "Some(a | a)"},
    {"(| ref a | mut b,)", "(| a | b,)"},
    {"(ref a | ref b,)", "(a | b,)"},
    {"[a | ref b, .., mut c | d]", "[a | b, .., c | d]"},
    {"S { f: ref a | mut a }", "S { f: a | a }"},
    {"Some((ref a, mut b) | (mut b, ref a))", "Some((a, b) | (b, a))"},
    // grouped patterns are left alone
    {"(ref x)", "(ref x)"},
    {"(ref a | ref b)", "(ref a | ref b)"},
    // box, macros, const blocks and the other opaque kinds
    {"box ref x", "box ref x"},
    {"box Some(ref mut v)", "box Some(ref mut v)"},
    {"Some(box ref x)", "Some(box ref x)"},
    {"m!(ref x)", "m!(ref x)"},
    {"Some(m![ref x])", "Some(m![ref x])"},
    {"const { N }", "const { N }"},
    {"Some(const { 1 + 1 })", "Some(const { 1 + 1 })"},
    {"1..=5", "1..=5"},
    {"'a'..='z'", "'a'..='z'"},
    {"-1", "-1"},
    {"-1.5..=-0.5", "-1.5..=-0.5"},
    {"..-128i8", "..-128i8"},
    {"0 ... 9", "0...9"},
    {"a::MIN..=a::MAX", "a::MIN..=a::MAX"},
    {"<T as Tr>::C", "<T as Tr>::C"},
    {"0 ..= <u8 as Max>::MAX", "0..=<u8 as Max>::MAX"},
    {"b\"bytes\"", "b\"bytes\""},
    {"true", "true"},
    {"_", "_"},
    {"..", ".."},
    {"Some(..=u16::MAX)", "Some(..=u16::MAX)"},
    {"c(p | q, ..rest)", "c(p | q, ..rest)"},
};

TEST(CleanPattern, CleansEachKindAsTheTableSays) {
  for (const Case& c : CLEANED) {
    TokenStream input = tokens(c.input);
    TokenStream output = clean_pattern_macro(input);
    EXPECT_EQ(texts(output), texts(tokens(c.output))) << c.input << " gave " << to_string(output);
    expect_subsequence_of_input(input, output);
  }
}

// Input that is not exactly one PatternNoTopAlt comes back token for token.
const char* const UNCHANGED[] = {
    "",
    "ref a | ref b",
    "| ref a",
    "a | b",
    "2|4",
    "x @ A(..) | B(..)",
    "ref x y",
    "[ref a, 1..]",
    "[..5]",
    "[..=5]",
    "&0..=5",
    "&ref mut",
    "ref",
    "mut",
    "mut (a, b)",
    "(a b)",
    "S { a, .., }",
    "S { .., a }",
    "S { ref a @ _ }",
    "S { a b }",
    "S(a,, b)",
    "...5",
    "1..=",
    "-x",
    "-\"s\"",
    "fn",
    "x @",
    "m!",
    "const N",
    ",",
    "{ a }",
    "a::",
};

TEST(CleanPattern, ReturnsWhatItCannotParseUnchanged) {
  for (const char* text : UNCHANGED) {
    TokenStream input = tokens(text);
    EXPECT_EQ(clean_pattern_macro(input), input) << text;
  }
}

TEST(CleanPattern, MultiCharacterOperatorsAreJointInsideAloneAfter) {
  // `[..,x]` reads `.` joint `.` joint `,`: the second dot ends the operator.
  TokenStream output = clean_pattern_macro(tokens("[..,ref x] "));
  auto flat = flatten(output);
  ASSERT_EQ(flat.size(), 6u);
  EXPECT_TRUE(flat[1].joint);
  EXPECT_FALSE(flat[2].joint);
  EXPECT_FALSE(flat[3].joint);

  // `Foo::<u8>{..}`: `::` joint then alone even before `<`; `>` alone.
  flat = flatten(clean_pattern_macro(tokens("<T>::A::<u8>{ref a,..}")));
  for (const auto& token : flat) {
    bool first_of_pair = (token.text == ":" || token.text == ".") && token.joint;
    EXPECT_TRUE(!token.joint || first_of_pair) << token.text;
  }
  // `&&x`: each `&` is its own pattern, so both are alone.
  flat = flatten(clean_pattern_macro(tokens("&&x")));
  ASSERT_EQ(flat.size(), 3u);
  EXPECT_FALSE(flat[0].joint);
  EXPECT_FALSE(flat[1].joint);
}

TEST(CleanPattern, LooksThroughInvisibleGroupsAndDropsThem) {
  const Span s7 = Span::from_handle(700);
  TokenStream inner = tokens("Some(ref mut v)");
  TokenStream input{Group(Delimiter::None, inner, s7)};
  TokenStream output = clean_pattern_macro(input);
  EXPECT_EQ(to_string(output), "Some(v)");
  ASSERT_EQ(output.size(), 2u);
  EXPECT_NE(output[1].group(), nullptr);
  expect_subsequence_of_input(input, output);

  // Nested and split invisible groups are transparent too, and an empty one
  // at the end is not left over.
  TokenStream split{Ident{"ref", false, Span::from_handle(1)},
                    Group(Delimiter::None, TokenStream{Ident{"x", false, Span::from_handle(2)},
                                                       Punct{'@', Spacing::Alone, Span::from_handle(3)}}),
                    Group(Delimiter::None, TokenStream{Group(Delimiter::None, tokens("(ref a, mut b)"))}),
                    Group(Delimiter::None, {})};
  EXPECT_EQ(to_string(clean_pattern_macro(split)), "x @ (a, b)");

  // Paths the parse read through invisible groups come back without them.
  TokenStream path{Group(Delimiter::None, tokens("a::B"), s7)};
  EXPECT_EQ(flatten(clean_pattern_macro(path)), flatten(tokens("a::B")));
  TokenStream bounds{Group(Delimiter::None, tokens("a::MIN")), Punct{'.', Spacing::Joint, s7},
                     Punct{'.', Spacing::Joint, s7}, Punct{'=', Spacing::Alone, s7},
                     Group(Delimiter::None, TokenStream{Group(Delimiter::None, tokens("<T as Tr>::MAX"))})};
  EXPECT_EQ(texts(clean_pattern_macro(bounds)), texts(tokens("a::MIN..=<T as Tr>::MAX")));
  for (const auto& token : flatten(clean_pattern_macro(bounds))) EXPECT_NE(token.text, "<none");

  // What does not parse keeps its invisible group.
  TokenStream bad{Group(Delimiter::None, tokens("ref a | ref b"), s7)};
  EXPECT_EQ(clean_pattern_macro(bad), bad);
}

TEST(CleanPattern, VerbatimKindsKeepTheirInvisibleGroups) {
  // A `box` pattern holding an invisible group keeps it; the one the parse
  // looked into around the whole pattern is dropped.
  TokenStream box{Ident{"box", false, Span::from_handle(1)},
                  Group(Delimiter::None, TokenStream{Ident{"ref", false, Span::from_handle(2)},
                                                     Ident{"x", false, Span::from_handle(3)}})};
  TokenStream input{Group(Delimiter::None, box)};
  TokenStream output = clean_pattern_macro(input);
  EXPECT_EQ(output, box);
}

TEST(CleanPattern, GroupsKeepTheirDelimiterAndAllThreeSpans) {
  TokenStream input = tokens("S { a: (ref x,), b: [mut y] }");
  TokenStream output = clean_pattern_macro(input);
  const Group* in_brace = input[1].group();
  const Group* out_brace = output[1].group();
  ASSERT_NE(out_brace, nullptr);
  EXPECT_EQ(out_brace->delimiter(), Delimiter::Brace);
  EXPECT_EQ(out_brace->span(), in_brace->span());
  EXPECT_EQ(out_brace->span_open(), in_brace->span_open());
  EXPECT_EQ(out_brace->span_close(), in_brace->span_close());
  expect_subsequence_of_input(input, output);
}

TEST(CleanPattern, PastTheBoundAPatternWithBindingModesGetsAMessageAndOneWithoutIsUnchanged) {
  // Groups nested 1000 deep (far past MAX_NESTING, within what the lexer
  // and the token model take), and chains without groups far longer.
  const struct {
    const char* open;
    const char* close;
    std::size_t depth;
  } cases[] = {{"(", ",)", 1000},      {"[", "]", 1000},     {"Some(", ")", 1000}, {"S { a: ", "}", 1000},
               {"&", "", 100000},      {"x @ ", "", 100000}, {"box ", "", 100000}, {"&mut ", "", 100000},
               {"(&", ",)", 1000},     {"(", ",)", syntax::MAX_NESTING + 1}};
  const std::string message = "this pattern is nested more than " + std::to_string(syntax::MAX_NESTING) +
                              " levels deep, too deep for `select!` to remove its `ref` and `mut`";
  for (const auto& c : cases) {
    for (const char* leaf : {"ref x", "x"}) {
      std::string text;
      for (std::size_t i = 0; i < c.depth; ++i) text += c.open;
      text += leaf;
      for (std::size_t i = 0; i < c.depth; ++i) text += c.close;
      TokenStream input = tokens(text);
      TokenStream output = clean_pattern_macro(input);
      if (std::string_view(leaf) == "x" && std::string_view(c.open) != "&mut ") {
        EXPECT_EQ(output, input) << c.open;
        continue;
      }
      // `compile_error!{"…"}` at the token where the bound was passed.
      ASSERT_EQ(output.size(), 8u) << c.open << leaf;
      ASSERT_NE(output[5].ident(), nullptr);
      EXPECT_EQ(output[5].ident()->text, "compile_error") << c.open;
      const Group* braces = output[7].group();
      ASSERT_NE(braces, nullptr);
      EXPECT_EQ(braces->stream()[0].literal()->text, "\"" + message + "\"") << c.open;
      EXPECT_NE(output[0].span(), Span::call_site()) << c.open;
    }
  }
  // Within the bound it is cleaned.
  std::string text;
  for (int i = 0; i < 100; ++i) text += "Some(&";
  text += "ref x";
  for (int i = 0; i < 100; ++i) text += ")";
  EXPECT_EQ(to_string(clean_pattern_macro(tokens(text))).find("ref"), std::string::npos);
}

TEST(CleanPattern, DeepGroupsInsideOpaqueTokensAreRefused) {
  // A macro's group, a `const` block and an attribute are kept whole, so
  // their depth is checked before they are copied.
  const struct {
    const char* before;
    char open, close;
    const char* after;
  } cases[] = {{"m!", '(', ')', ""}, {"const ", '{', '}', ""}, {"S { #[a] b, #", '[', ']', " c }"}};
  for (const auto& c : cases) {
    std::string text = std::string(c.before) + std::string(1000, c.open) + std::string(1000, c.close) + c.after;
    TokenStream input = tokens(text);
    EXPECT_EQ(clean_pattern_macro(input), input) << c.before;
  }
  // Within the bound the macro's tokens are kept and the rest is cleaned.
  std::string text = "Some(ref x, m!";
  for (int i = 0; i < 200; ++i) text += "(";
  for (int i = 0; i < 200; ++i) text += ")";
  text += ")";
  EXPECT_EQ(to_string(clean_pattern_macro(tokens(text))).substr(0, 10), "Some(x, m!");
}

}  // namespace
}  // namespace rillo::select
