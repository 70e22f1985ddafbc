/*
 * Checks the pattern parser on token streams lexed from short texts. The parse helper wraps a
 * stream in a buffer and a cursor, reads one pattern and demands that nothing is left over; print
 * turns the tree back into tokens, and the two streams are compared by text and span. The tests go
 * from single kinds of pattern through struct fields, refusals and nesting bounds to a directory
 * of corpus files, where the pattern cleaner runs on the same input too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "pattern_text.h"
#include "select/clean_pattern.h"
#include "syntax/pattern.h"
#include "tokens/print.h"

namespace rillo::syntax {
namespace {

using testing::flatten;
using testing::tokens;

// Parses `text` as one PatternNoTopAlt taking the whole input.
Result<Pat> parse(const TokenStream& input) {
  TokenBuffer buffer(input);
  Cursor cursor(buffer);
  Result<Pat> pat = parse_pattern_no_top_alt(cursor);
  if (!pat) return pat;
  // For `a | b` the parser stops after `a`, and the `|` left in the cursor becomes the error.
  RILLO_TRY(expect_end(cursor));
  return pat;
}

TokenStream print(const Pat& pat) {
  TokenStream out;
  pat.to_tokens(out);
  return out;
}

// Text and spans of every token, spacing aside.
std::vector<std::pair<std::string, std::uint32_t>> texts_and_spans(const TokenStream& stream) {
  std::vector<std::pair<std::string, std::uint32_t>> out;
  // The joint flag is dropped here, so a printed pattern that differs in spacing alone still
  // compares equal.
  for (const auto& token : flatten(stream)) out.emplace_back(token.text, token.span);
  return out;
}

// Checks the node's kind and that it prints back to the same tokens. A parse that fails ends this
// call alone, so the later rows of the test still run.
template <class Kind>
void expect_kind(const char* text) {
  TokenStream input = tokens(text);
  Result<Pat> pat = parse(input);
  ASSERT_TRUE(pat.ok()) << text << ": " << pat.error().message();
  EXPECT_NE(pat->get<Kind>(), nullptr) << text << " is node #" << static_cast<int>(pat->kind());
  EXPECT_EQ(texts_and_spans(print(*pat)), texts_and_spans(input)) << text;
}

TEST(Pattern, EachKindIsRecognisedAndPrintsBackAsWritten) {
  expect_kind<PatIdent>("x");
  expect_kind<PatIdent>("ref mut x @ Some(_)");
  expect_kind<PatIdent>("EXPECTED_VALUE");
  expect_kind<PatIdent>("r#type");
  expect_kind<PatReference>("&mut x");
  expect_kind<PatReference>("&&x");
  expect_kind<PatReference>("&0...9");
  // The comma makes `(x,)` a tuple, while `(x)` is a parenthesised pattern; `()` and `(..)` are
  // tuples without one.
  expect_kind<PatTuple>("(x,)");
  expect_kind<PatTuple>("()");
  expect_kind<PatTuple>("(..)");
  expect_kind<PatTuple>("(1, .., y, z)");
  expect_kind<PatParen>("(x)");
  expect_kind<PatParen>("(a..)");
  expect_kind<PatParen>("(a | b)");
  expect_kind<PatTupleStruct>("Some(value)");
  expect_kind<PatTupleStruct>("self::E::V(r#mut)");
  expect_kind<PatTupleStruct>("<T as Tr>::V(x)");
  expect_kind<PatStruct>("Message::ChangeColor { 0: red, 1: green, 2: _ }");
  expect_kind<PatStruct>("Point {..}");
  expect_kind<PatStruct>("S { #[a] x, #[b] .. }");
  expect_kind<PatStruct>("Foo::<u8> { x, .. }");
  expect_kind<PatSlice>("[head, tail @ ..]");
  expect_kind<PatSlice>("[(a..), ..]");
  expect_kind<PatSlice>("[1..=2, _]");
  expect_kind<PatLit>("-1");
  expect_kind<PatLit>("-1.5");
  expect_kind<PatLit>("b\"ab\"");
  expect_kind<PatLit>("'c'");
  expect_kind<PatLit>("false");
  expect_kind<PatRange>("'a'..='z'");
  expect_kind<PatRange>("1..");
  expect_kind<PatRange>("..=10");
  expect_kind<PatRange>("..10");
  expect_kind<PatRange>("0...9");
  expect_kind<PatRange>("-5..-1");
  expect_kind<PatRange>("TROPOSPHERE_MIN..=TROPOSPHERE_MAX");
  expect_kind<PatRange>("0 ..= <u8 as MaxValue>::MAX");
  expect_kind<PatRange>("..f64::NEG_INFINITY");
  expect_kind<PatPath>("a::B");
  expect_kind<PatPath>("<T as Tr>::C");
  expect_kind<PatPath>("Self::X");
  expect_kind<PatPath>("::std::X");
  expect_kind<PatPath>("Self");
  expect_kind<PatWild>("_");
  expect_kind<PatRest>("..");
  expect_kind<PatMacro>("m!(x)");
  expect_kind<PatMacro>("a::m! { x }");
  expect_kind<PatConst>("const { N }");
  expect_kind<PatVerbatim>("box x");
  expect_kind<PatVerbatim>("box ref mut x");
}

TEST(Pattern, StructFieldsKeepMembersAttributesAndShorthands) {
  Result<Pat> pat = parse(tokens("S { #[cfg(a)] ref a, 0: b, box c, .. }"));
  ASSERT_TRUE(pat.ok());
  const PatStruct& s = *pat->get<PatStruct>();
  // `ref a`, `0: b` and `box c` are the three fields; the `..` is held in `rest` and not counted.
  ASSERT_EQ(s.fields.size(), 3u);
  EXPECT_EQ(to_string(s.fields[0].attrs), "#[cfg(a)]");
  EXPECT_FALSE(s.fields[0].member.has_value());
  EXPECT_NE(s.fields[0].pat->get<PatIdent>(), nullptr);
  EXPECT_TRUE(s.fields[1].member.has_value());
  EXPECT_NE(s.fields[2].pat->get<PatVerbatim>(), nullptr);
  EXPECT_TRUE(s.rest.has_value());
}

TEST(Pattern, LeadingBarIsKeptInsideGroups) {
  Result<Pat> pat = parse(tokens("(| a,)"));
  ASSERT_TRUE(pat.ok());
  // The comma makes this a tuple, and the leading bar alone gives an or-pattern, though it has a
  // single case.
  const PatOr* alternatives = pat->get<PatTuple>()->elems.elems[0].get<PatOr>();
  ASSERT_NE(alternatives, nullptr);
  EXPECT_TRUE(alternatives->leading_vert.has_value());
  EXPECT_EQ(alternatives->cases.size(), 1u);
}

TEST(Pattern, RefusalsCarryASpan) {
  // An open range standing directly in a slice is refused, while `[(a..), ..]` in the kinds above
  // is taken.
  TokenStream input = tokens("[ref a, 1..]");
  Result<Pat> pat = parse(input);
  ASSERT_FALSE(pat.ok());
  EXPECT_FALSE(pat.error().start().is_call_site());
  // Leftover tokens are reported at the first one.
  input = tokens("a | b");
  pat = parse(input);
  ASSERT_FALSE(pat.ok());
  EXPECT_EQ(pat.error().message(), "unexpected token");
  EXPECT_EQ(pat.error().start(), input[1].span());
  pat = parse({});
  ASSERT_FALSE(pat.ok());
  EXPECT_EQ(pat.error().message(), "unexpected end of input, expected pattern");
}

TEST(Pattern, NestingBeyondTheBoundIsRefused) {
  std::string ok, deep;
  for (int i = 0; i < MAX_NESTING - 1; ++i) ok += "&";
  for (int i = 0; i < MAX_NESTING + 1; ++i) deep += "&";
  // MAX_NESTING - 1 references around `x` make MAX_NESTING patterns in all, which still parse;
  // `deep` has two more and is refused.
  EXPECT_TRUE(parse(tokens(ok + "x")).ok());
  Result<Pat> pat = parse(tokens(deep + "x"));
  ASSERT_FALSE(pat.ok());
  EXPECT_EQ(pat.error().message(), NESTING_MESSAGE);
  // Very long chains end the same way, well within the stack.
  std::string chain;
  // Each `a @ ` nests one more pattern without opening a group, so the token stream stays flat.
  for (int i = 0; i < 200000; ++i) chain += "a @ ";
  EXPECT_FALSE(parse(tokens(chain + "b")).ok());
}

TEST(Pattern, PathsShareTheNestingBoundOfThePatternsAroundThem) {
  // nested(2, 1) gives `Some(Some(a::B::<Vec<u8> >))`; the space keeps the closing angle brackets
  // apart.
  auto nested = [](int patterns, int generics) {
    std::string text;
    for (int i = 0; i < patterns; ++i) text += "Some(";
    text += "a::B::<";
    for (int i = 0; i < generics; ++i) text += "Vec<";
    text += "u8";
    for (int i = 0; i < generics; ++i) text += "> ";
    text += ">";
    for (int i = 0; i < patterns; ++i) text += ")";
    return tokens(text);
  };
  EXPECT_TRUE(parse(nested(150, 50)).ok());
  EXPECT_TRUE(parse(nested(1, 200)).ok());
  // Neither 150 is too much by itself, as the 150 and 200 accepted above show; their sum is what
  // passes the bound.
  Result<Pat> pat = parse(nested(150, 150));
  ASSERT_FALSE(pat.ok());
  EXPECT_EQ(pat.error().message(), NESTING_MESSAGE);
}

// The corpus lines that are not one PatternNoTopAlt: top-level alternatives.
const std::set<std::string> NOT_ONE_PATTERN = {
    "2|4", "A | B | C", "p | q", "x @ A(..) | B(..)", "&A(x) | B(x)", "c(p, ..rest) | c(q, ..rest)",
};

TEST(Pattern, EveryCorpusPatternParsesAndCleansToAFixedPoint) {
  std::size_t lines = 0;
  for (const auto& entry : std::filesystem::directory_iterator(RILLO_CORPUS_DIR "/patterns")) {
    std::ifstream file(entry.path());
    std::string line;
    std::getline(file, line);  // the source and license
    while (std::getline(file, line)) {
      if (line.empty()) continue;
      ++lines;
      TokenStream input = tokens(line);
      Result<Pat> pat = parse(input);
      // One pattern is read and the `|` after it is left over, so the parse fails and the cleaner
      // hands the input back.
      if (NOT_ONE_PATTERN.count(line) != 0) {
        EXPECT_FALSE(pat.ok()) << line;
        EXPECT_EQ(select::clean_pattern_macro(input), input) << line;
        continue;
      }
      ASSERT_TRUE(pat.ok()) << entry.path().filename() << ": " << line << ": " << pat.error().message();
      EXPECT_EQ(texts_and_spans(print(*pat)), texts_and_spans(input)) << line;
      // Cleaning the output again must change nothing, so the first pass may leave no binding mode
      // that a second would remove.
      TokenStream once = select::clean_pattern_macro(input);
      TokenStream twice = select::clean_pattern_macro(once);
      EXPECT_EQ(twice, once) << line;
    }
  }
  // Keeps the test from passing on an empty corpus, where the loop would check nothing.
  EXPECT_GT(lines, 250u);
}

}  // namespace
}  // namespace rillo::syntax
