#include <gtest/gtest.h>

#include <string>

#include "bridge/encode.h"
#include "bridge/input_groups.h"
#include "bridge/wire.h"

namespace rillo::bridge {
namespace {

Span s(std::uint32_t h) { return Span::from_handle(h); }
TokenTree ident(const char* text, std::uint32_t h) { return Ident{text, false, s(h)}; }

std::string encoded(const TokenStream& stream) {
  String out;
  encode(stream, out);
  return out;
}

// `output` encoded against the groups of `input`.
std::string reusing(const TokenStream& input, const TokenStream& output) {
  std::string in = encoded(input);
  InputGroups groups;
  groups.add(in);
  String out;
  encode(output, out, &groups);
  return out;
}

std::string original(std::uint32_t handle) {
  String out;
  encode(TokenStream{Punct{'#', Spacing::Alone, s(handle)}}, out);  // tag, char, span
  out[0] = static_cast<char>(wire::ORIGINAL);
  out.erase(1, 1);
  return out;
}

// `f(a [b])`: the parenthesis group has span 2 (open 3, close 4), the
// bracket group span 6.
TokenStream call() {
  TokenStream bracket{ident("b", 7)};
  TokenStream parens{ident("a", 5), Group(Delimiter::Bracket, bracket, s(6), s(8), s(9))};
  return TokenStream{ident("f", 1), Group(Delimiter::Parenthesis, parens, s(2), s(3), s(4))};
}

TEST(BridgeReuse, UnchangedGroupCrossesAsAReference) {
  TokenStream input = call();
  EXPECT_EQ(reusing(input, input), encoded(TokenStream{ident("f", 1)}) + original(2));
  // Spans of the delimiters are not compared: the compiler's side gives a
  // new group its whole span only, so the reference loses nothing.
  TokenStream rebuilt{ident("f", 1), Group(Delimiter::Parenthesis, input[1].group()->stream(), s(2))};
  EXPECT_EQ(reusing(input, rebuilt), encoded(TokenStream{ident("f", 1)}) + original(2));
}

TEST(BridgeReuse, ChangedGroupIsWrittenOutAroundItsUnchangedParts) {
  TokenStream input = call();
  TokenStream output = input;
  (*output[1].group()).stream()[0] = ident("z", 5);
  const std::string out = reusing(input, output);
  const std::string prefix = encoded(TokenStream{ident("f", 1)});
  std::string header;  // GROUP, delimiter, spans 2 3 4, then `z`
  header += static_cast<char>(wire::GROUP);
  header += static_cast<char>(Delimiter::Parenthesis);
  header += "\x02\x03\x04";
  EXPECT_EQ(out, prefix + header + encoded(TokenStream{ident("z", 5)}) + original(6) + std::string(1, '\0'));
}

TEST(BridgeReuse, DifferencesAnywhereDefeatTheReference) {
  TokenStream input = call();
  auto with_inner = [&](TokenStream inner) {
    TokenStream out = input;
    TokenStream& parens = out[1].group()->stream();
    parens[1] = Group(Delimiter::Bracket, std::move(inner), s(6), s(8), s(9));
    return out;
  };
  const TokenStream cases[] = {
      with_inner(TokenStream{ident("c", 7)}),                                // text
      with_inner(TokenStream{ident("b", 70)}),                               // span
      with_inner(TokenStream{Ident{"b", true, s(7)}}),                       // raw
      with_inner(TokenStream{ident("b", 7), ident("b", 7)}),                 // a tree more
      with_inner(TokenStream{}),                                             // a tree less
      with_inner(TokenStream{Literal{"b", s(7)}}),                           // kind
      with_inner(TokenStream{Group(Delimiter::Brace, TokenStream{}, s(7))}),  // kind
  };
  for (const TokenStream& output : cases) {
    EXPECT_EQ(reusing(input, output), encoded(output));
  }
  TokenStream other_delimiter = input;
  TokenStream& parens = other_delimiter[1].group()->stream();
  parens[1] = Group(Delimiter::Brace, TokenStream{ident("b", 7)}, s(6));
  // The outer group differs in its second tree; the inner one is not an input group.
  EXPECT_EQ(reusing(input, other_delimiter), encoded(other_delimiter));
}

TEST(BridgeReuse, AmbiguousOrCallSiteHandlesAreNeverReferenced) {
  TokenStream twice{Group(Delimiter::Brace, TokenStream{ident("x", 1)}, s(5)),
                    Group(Delimiter::Brace, TokenStream{ident("y", 2)}, s(5))};
  EXPECT_EQ(reusing(twice, twice), encoded(twice));
  TokenStream call_site{Group(Delimiter::Brace, TokenStream{ident("x", 1)}, s(0))};
  EXPECT_EQ(reusing(call_site, call_site), encoded(call_site));
}

TEST(BridgeReuse, ComparisonsStopOnceTheyHaveReadTwiceTheInput) {
  TokenStream body;
  for (std::uint32_t i = 0; i < 100; ++i) body.push_back(ident("t", 10 + i));
  TokenStream input{Group(Delimiter::Brace, body, s(1))};
  TokenStream output;
  for (int i = 0; i < 5; ++i) output.push_back(input[0]);
  std::string out = reusing(input, output);
  // Two references fit the budget; the rest is written out.
  EXPECT_EQ(out.substr(0, 2 * original(1).size()), original(1) + original(1));
  EXPECT_EQ(out.substr(2 * original(1).size()), encoded(TokenStream{input[0], input[0], input[0]}));
}

}  // namespace
}  // namespace rillo::bridge
