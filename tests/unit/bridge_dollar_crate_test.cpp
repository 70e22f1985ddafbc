#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bridge/decode.h"
#include "bridge/encode.h"
#include "lib/entries.h"
#include "pattern_text.h"
#include "syntax_test_support.h"
#include "tokens/print.h"

// `$crate`, which items written by `macro_rules!` carry, reaches the core as
// one identifier: every macro takes it where a path segment may stand and
// hands it back with its own span (the compiler's side can only give back
// the input's own `$crate`).
namespace rillo::bridge {
namespace {

// `$ crate` of the test lexer as the one identifier the compiler sends.
TokenStream with_dollar_crate(const TokenStream& stream) {
  TokenStream out;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const TokenTree& tree = stream[i];
    const Punct* dollar = tree.punct();
    const Ident* next = i + 1 < stream.size() ? stream[i + 1].ident() : nullptr;
    if (dollar != nullptr && dollar->ch == '$' && next != nullptr && next->text == "crate") {
      out.push_back(Ident{"$crate", false, dollar->span});
      ++i;
    } else if (const Group* group = tree.group()) {
      out.push_back(Group(group->delimiter(), with_dollar_crate(group->stream()), group->span(), group->span_open(),
                          group->span_close()));
    } else {
      out.push_back(tree);
    }
  }
  return out;
}

TokenStream lex(std::string_view source) { return with_dollar_crate(syntax::test::lex_test(source)); }

// The token texts in order, groups as their delimiters (spacing aside).
std::vector<std::string> texts(const TokenStream& stream) {
  std::vector<std::string> out;
  for (const testing::Flat& token : testing::flatten(stream)) out.push_back(token.text);
  return out;
}

void collect(const TokenStream& stream, std::vector<std::uint32_t>& dollar_crates, bool& compile_error) {
  for (const TokenTree& tree : stream) {
    if (const Group* group = tree.group()) {
      collect(group->stream(), dollar_crates, compile_error);
    } else if (const Ident* ident = tree.ident()) {
      if (ident->text == "$crate") dollar_crates.push_back(ident->span.handle());
      if (ident->text == "compile_error") compile_error = true;
    }
  }
}

// The `$crate` spans of a stream, each once, and whether it holds an error.
std::pair<std::vector<std::uint32_t>, bool> dollar_crates(const TokenStream& stream) {
  std::vector<std::uint32_t> spans;
  bool compile_error = false;
  collect(stream, spans, compile_error);
  std::sort(spans.begin(), spans.end());
  spans.erase(std::unique(spans.begin(), spans.end()), spans.end());
  return {spans, compile_error};
}

TEST(BridgeDollarCrate, CrossesAsOneIdentifier) {
  const TokenStream input = lex("$crate::f($crate)");
  String encoded;
  encode(input, encoded);
  Result<TokenStream> decoded = decode(encoded);
  ASSERT_TRUE(decoded.ok()) << decoded.error().message();
  EXPECT_EQ(*decoded, input);
}

// In the signature (return and parameter types), at the body's top level
// and as the first token of the last statement, whose span the runtime's
// builder path takes: expanded without an error, each `$crate` kept.
TEST(BridgeDollarCrate, EntryAttributesTakeItInSignatureAndBody) {
  struct Case {
    const char* name;
    TokenStream (*entry)(TokenStream, TokenStream);
    const char* args;
    const char* item;
  };
  const Case cases[] = {
      {"test, last statement", entries::test, "", "async fn t() { let x = 1; $crate::f(x); }"},
      {"test, tail and return type", entries::test, "", "async fn t() -> $crate::R { $crate::R::new() }"},
      {"main, parameter types", entries::main, "",
       "async fn run(a: $crate::A, b: &<$crate::B as $crate::T>::X) -> Vec<$crate::C> { $crate::g(a, b) }"},
      {"main_rt, nested and top level", entries::main_rt, "flavor = \"current_thread\"",
       "async fn run() { { $crate::f(); } $crate::h::<$crate::X>() }"},
      {"test_rt, pattern parameter", entries::test_rt, "", "async fn t() { let $crate::S { a, .. } = $crate::s(); }"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TokenStream item = lex(c.item);
    auto [in_spans, in_error] = dollar_crates(item);
    ASSERT_FALSE(in_spans.empty());
    TokenStream output = c.entry(lex(c.args), item);
    auto [out_spans, out_error] = dollar_crates(output);
    EXPECT_FALSE(out_error) << to_string(output);
    EXPECT_EQ(out_spans, in_spans) << to_string(output);
  }
}

// Patterns that start with or hold a `$crate` path are cleaned like any
// other (a `crate = "…"` string is not a path segment: see the UI cases).
TEST(BridgeDollarCrate, PatternsWithItAreCleaned) {
  const std::pair<const char*, const char*> cases[] = {
      {"$crate::E::A(ref x, mut y)", "$crate::E::A(x, y)"},
      {"$crate::S { ref a, b: mut c, .. }", "$crate::S { a, b: c, .. }"},
      {"(<$crate::T>::C, ref z)", "(<$crate::T>::C, z)"},
      {"Some($crate::C..=$crate::D)", "Some($crate::C..=$crate::D)"},
      {"$crate::E::B", "$crate::E::B"},
  };
  for (const auto& [source, cleaned] : cases) {
    SCOPED_TRACE(source);
    TokenStream output = *entries::select_priv_clean_pattern(lex(source));
    EXPECT_EQ(texts(output), texts(lex(cleaned))) << to_string(output);
    EXPECT_EQ(dollar_crates(output).first, dollar_crates(lex(source)).first);
  }
}

}  // namespace
}  // namespace rillo::bridge
