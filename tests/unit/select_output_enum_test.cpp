/*
 * Feeds hand-built token streams to declare_output_enum and checks the expansion in three ways: as
 * printed text, token by token, and by its error message. Inputs come from branches or are spelled
 * out with id and p. The result then goes through declared, which expects success, or through
 * panic_message, which turns a failure into a string that can be compared. The tests pin the
 * branch count, the choice of mask type and the limit of 64.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "diag/macro_panic.h"
#include "pattern_text.h"
#include "select/output_enum.h"
#include "tokens/print.h"

namespace rillo::select {
namespace {

Span s(std::uint32_t h) { return Span::from_handle(h); }
Ident id(std::string text, std::uint32_t h = 1) { return Ident{std::move(text), false, s(h)}; }
Punct p(char ch, Spacing spacing = Spacing::Alone) { return Punct{ch, spacing, s(7)}; }

// A group of `n` underscore tokens with the given delimiter.
TokenStream branches(std::size_t n, Delimiter delimiter = Delimiter::Parenthesis) {
  std::string text;
  // The space keeps the underscores apart: without it, n = 3 would give `___`, which is one
  // identifier and so one branch.
  for (std::size_t i = 0; i < n; ++i) text += "_ ";
  // The three group spans are nonzero handles, so one copied from the input to the output would
  // fail the call-site checks below.
  return TokenStream{Group(delimiter, testing::tokens(text), s(3), s(4), s(5))};
}

std::string panic_message(TokenStream input) {
  Expansion out = declare_output_enum(std::move(input));
  // An expansion that succeeds gives "no panic", so a case that should fail shows up as a plain
  // string mismatch.
  return out ? "no panic" : std::string(out.error().message());
}

// The enum and mask of a call that must not panic.
TokenStream declared(TokenStream input) {
  Expansion out = declare_output_enum(std::move(input));
  // ASSERT_TRUE cannot be used in a function that returns a value. The check is recorded as failed
  // and the caller goes on with an empty stream.
  EXPECT_TRUE(out.ok()) << out.error().message();
  return out ? std::move(out).value() : TokenStream();
}

// The identifier after `type Mask =`.
std::string mask_of(const TokenStream& out) {
  // The bound is written as a sum because `out.size() - 3` would wrap round for a stream of fewer
  // than three trees.
  for (std::size_t i = 0; i + 3 < out.size(); ++i) {
    if (is_keyword(out[i], "Mask")) return out[i + 2].ident()->text;
  }
  return "";
}

TEST(DeclareOutputEnum, PrintsTheEnumAndTheMask) {
  EXPECT_EQ(to_string(declared(branches(3))),
            "pub(super) enum Out < _0, _1, _2 > { _0(_0), _1(_1), _2(_2), Disabled, } pub(super) type Mask = u8;");
  EXPECT_EQ(to_string(declared(branches(0))),
            "pub(super) enum Out < > { Disabled, } pub(super) type Mask = u8;");
}

TEST(DeclareOutputEnum, EveryTokenIsAtTheCallSiteAndAlone) {
  // Twelve branches are enough to reach two-digit names and to move the mask past u8.
  TokenStream out = declared(branches(12));
  std::size_t tokens = 0;
  // The lambda calls itself for nested groups, so it needs a named std::function type instead of
  // `auto`.
  std::function<void(const TokenStream&)> walk = [&](const TokenStream& stream) {
    for (const TokenTree& tree : stream) {
      ++tokens;
      if (const Group* group = tree.group()) {
        EXPECT_NE(group->delimiter(), Delimiter::None);
        EXPECT_TRUE(group->span_open().is_call_site() && group->span_close().is_call_site());
        walk(group->stream());
      }
      if (const Punct* punct = tree.punct()) {
        EXPECT_EQ(punct->spacing, Spacing::Alone);
      }
      if (const Ident* ident = tree.ident()) {
        EXPECT_FALSE(ident->raw);
      }
      EXPECT_TRUE(tree.span().is_call_site());
    }
  };
  walk(out);
  // pub (super) enum Out < 12 names, 11 commas > {12 × (name (name) ,) Disabled ,}
  // pub (super) type Mask = u16 ;
  EXPECT_EQ(tokens, 2u + 1 + 2 + 1 + 12 + 11 + 1 + 1 + 12 * 4 + 2 + 2 + 1 + 5);
  // Five trees come before the names and each name is followed by a comma, so name k sits at 5 +
  // 2k; index 25 is name 10.
  ASSERT_NE(out[25].ident(), nullptr);
  EXPECT_EQ(out[25].ident()->text, "_10");  // names are decimal, no padding
}

TEST(DeclareOutputEnum, MaskTypeByBranchCount) {
  // The counts sit on both sides of each step: 8 still fits u8 and 9 needs u16, and likewise at
  // 16/17 and 32/33.
  const std::pair<std::size_t, const char*> cases[] = {{0, "u8"},   {1, "u8"},   {8, "u8"},   {9, "u16"},
                                                       {16, "u16"}, {17, "u32"}, {32, "u32"}, {33, "u64"},
                                                       {64, "u64"}};
  for (auto [count, mask] : cases) EXPECT_EQ(mask_of(declared(branches(count))), mask) << count;
}

TEST(DeclareOutputEnum, CountsTopLevelTreesOfAnyDelimiter) {
  for (Delimiter d : {Delimiter::Parenthesis, Delimiter::Brace, Delimiter::Bracket, Delimiter::None}) {
    // Thirty characters reach just past the closing `>`, so a third name would change the compared
    // text.
    EXPECT_EQ(to_string(declared(branches(2, d))).substr(0, 30), "pub(super) enum Out < _0, _1 >");
  }
  // ((a b) c): a nested group is one branch; (a::b): each character is one.
  TokenStream nested{Group(Delimiter::Parenthesis, TokenStream{Group(Delimiter::Parenthesis, {id("a"), id("b")}), id("c")})};
  EXPECT_NE(to_string(declared(nested)).find("Out < _0, _1 >"), std::string::npos);
  TokenStream path{Group(Delimiter::Parenthesis, {id("a"), p(':', Spacing::Joint), p(':'), id("b")})};
  EXPECT_NE(to_string(declared(path)).find("Out < _0, _1, _2, _3 >"), std::string::npos);
  // Trees after the group are never looked at.
  TokenStream extra{branches(2).front(), id("extra"), Literal{"1", s(9)}};
  EXPECT_NE(to_string(declared(extra)).find("Out < _0, _1 >"), std::string::npos);
}

TEST(DeclareOutputEnum, PanicsOnInputItCannotTake) {
  EXPECT_EQ(panic_message({}), "unexpected macro input");
  TokenStream group_after_ident{id("_"), id("_"), branches(1).front()};
  EXPECT_EQ(panic_message(group_after_ident), "unexpected macro input");
  EXPECT_EQ(panic_message(TokenStream{p(','), branches(1).front()}), "unexpected macro input");
  EXPECT_EQ(panic_message(TokenStream{Literal{"1", s(1)}}), "unexpected macro input");
  // 65 is the first count over the limit.
  EXPECT_EQ(panic_message(branches(65)), "up to 64 branches supported");
  EXPECT_EQ(panic_message(branches(100000)), "up to 64 branches supported");
  // The input's shape is checked before its count.
  TokenStream big_after_ident{id("x"), branches(100).front()};
  EXPECT_EQ(panic_message(big_after_ident), "unexpected macro input");
}

}  // namespace
}  // namespace rillo::select
