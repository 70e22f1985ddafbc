#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "bridge/call.h"
#include "bridge/decode.h"
#include "bridge/encode.h"
#include "lib/macro_table.h"
#include "numbered_tokens.h"
#include "tokens/print.h"

// Identifiers that rustc's lexer recovers from an error (after reporting
// it) reach the macros like any other: through the C ABI every macro takes
// them and hands them back as they came, span included.
namespace rillo::bridge {
namespace {

// Placeholders of the test text and the identifiers rustc makes instead.
const std::map<std::string, Ident> RECOVERED = {
    {"RAW_CRATE", {"crate", true, {}}}, {"RAW_SELF", {"self", true, {}}},   {"RAW_SUPER", {"super", true, {}}},
    {"RAW_SELF_TYPE", {"Self", true, {}}}, {"RAW_UNDERSCORE", {"_", true, {}}}, {"DIGIT_A", {"1a", false, {}}},
    {"EMOJI", {"a\U0001F980b", false, {}}},
};

// `source` lexed, each placeholder replaced (its span kept).
TokenStream with_recovered(const TokenStream& stream) {
  TokenStream out;
  for (const TokenTree& tree : stream) {
    if (const Group* group = tree.group()) {
      out.push_back(Group(group->delimiter(), with_recovered(group->stream()), group->span(), group->span_open(),
                          group->span_close()));
    } else if (const Ident* ident = tree.ident(); ident != nullptr && RECOVERED.count(ident->text) != 0) {
      Ident recovered = RECOVERED.at(ident->text);
      recovered.span = ident->span;
      out.push_back(recovered);
    } else {
      out.push_back(tree);
    }
  }
  return out;
}

TokenStream lex(std::string_view source) { return with_recovered(test::numbered_tokens(source, 0, false)); }

void idents(const TokenStream& stream, std::vector<Ident>& out) {
  for (const TokenTree& tree : stream) {
    if (const Group* group = tree.group()) idents(group->stream(), out);
    if (const Ident* ident = tree.ident()) out.push_back(*ident);
  }
}

bool is_recovered(const Ident& ident) {
  for (const auto& [placeholder, recovered] : RECOVERED) {
    if (ident.text == recovered.text && ident.raw == recovered.raw) return true;
  }
  return false;
}

bool holds(const TokenStream& stream, const Ident& wanted) {
  std::vector<Ident> all;
  idents(stream, all);
  for (const Ident& ident : all) {
    if (ident == wanted) return true;
  }
  return false;
}

TEST(BridgeRecovered, EveryMacroTakesThemAndHandsThemBack) {
  const struct {
    const char* macro;
    const char* args;
    const char* input;
    bool error;  // the answer carries a compile error of its own
  } cases[] = {
      {"main", "flavor = \"current_thread\"", "pub async fn run(RAW_CRATE: u8) {}", false},
      {"test", "", "async fn t<'DIGIT_A>(_x: &'DIGIT_A u8) {}", false},
      {"main", "flavor = \"current_thread\"", "pub async fn step() { let RAW_SELF = 1;; }", false},
      {"test_rt", "", "async fn t() -> RAW_SELF_TYPE { EMOJI;; RAW_SUPER }", false},
      {"main", "flavor = RAW_SUPER", "async fn main() { RAW_UNDERSCORE }", true},
      {"main_rt", "crate = \"r\", worker_threads = EMOJI", "async fn run(EMOJI: RAW_CRATE) {}", true},
      {"select_priv_declare_output_enum", "", "(RAW_CRATE EMOJI 'DIGIT_A)", false},
      {"select_priv_clean_pattern", "", "S { a: ref RAW_SELF, b: mut EMOJI, .. }", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.macro) + "(" + c.args + ") " + c.input);
    const TokenStream args = lex(c.args);
    const TokenStream input = lex(c.input);
    String a, i;
    encode(args, a);
    encode(input, i);
    const MacroDecl* decl = find_macro(c.macro);
    ASSERT_NE(decl, nullptr);
    RilloBuffer out;
    // Every group back tree by tree, so that the answer decodes here.
    RilloStatus status = call_macro(*decl, a, i, &out, Reuse::No);
    const std::string answer(reinterpret_cast<const char*>(out.data), out.len);
    rillo_buffer_free(out);
    ASSERT_EQ(status, RILLO_OK) << answer;
    Result<TokenStream> output = decode(answer);
    ASSERT_TRUE(output.ok()) << output.error().message();
    EXPECT_EQ(to_string(*output).find("compile_error") != std::string::npos, c.error) << to_string(*output);
    // Those of the item come back (the output enum's branches are not
    // copied), with their spans.
    if (std::string_view(c.macro) == "select_priv_declare_output_enum") continue;
    std::vector<Ident> given;
    idents(input, given);
    for (const Ident& ident : given) {
      if (!is_recovered(ident)) continue;
      EXPECT_TRUE(holds(*output, ident)) << (ident.raw ? "r#" : "") << ident.text << " in " << to_string(*output);
    }
  }
}

}  // namespace
}  // namespace rillo::bridge
