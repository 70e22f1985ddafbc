/*
 * Makes the benchmark inputs, either read from a data file or grown by repeating fragments of Rust
 * source, and lexes and counts them. function_with_body measures its own fragments with tokens_of
 * and count_tokens to learn how much one round adds. Text that does not lex, or a data file
 * without its marker line, ends the program instead of giving a wrong input to time.
 */
#include "inputs.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "lexer/lexer.h"

namespace rillo::bench {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TokenStream tokens_of(std::string_view source) {
  SourceMap map;
  Result<TokenStream> tokens = lex(source, map);
  if (!tokens) {
    std::fprintf(stderr, "bench input does not lex: %s\n", tokens.error().message().c_str());
    std::abort();
  }
  return std::move(*tokens);
}

// `f(a)` counts 3: the name, the group and the tree inside it. The recursion goes one call deeper
// for each level of nesting.
std::size_t count_tokens(const TokenStream& stream) {
  std::size_t count = 0;
  for (const TokenTree& tree : stream) {
    ++count;
    if (const Group* group = tree.group()) count += count_tokens(group->stream());
  }
  return count;
}

std::string small_function() { return "async fn it_works() {}"; }

std::string typical_function() {
  std::string text = read_file(RILLO_BENCH_DATA_DIR "/typical_test.rs");
  // Drop the attribution line and the invoking attribute.
  std::size_t at = text.find("#[rillo::test]\n");
  if (at == std::string::npos) {
    std::fprintf(stderr, "bench/data/typical_test.rs lacks its #[rillo::test] line\n");
    std::abort();
  }
  // 15 is the length of the marker with its newline, so the text starts right after that line.
  return text.substr(at + 15);
}

namespace {

// Statements of a real test's shape, about 20 tokens each.
constexpr std::string_view STATEMENTS[] = {
    "let v = fetch(1).await; assert_eq!(v, 1, \"first value\");\n",
    "let items: Vec<u64> = (0..8u64).map(|x| x * 2).collect();\n",
    "if items.len() > 3 { println!(\"large: {}\", items.len()); } else { return; }\n",
    "let resp = client.get(\"/health\").send().await.unwrap(); assert!(resp.ok());\n",
};

}  // namespace

std::string function_with_body(std::size_t tokens) {
  std::string text = "async fn large_body() {\n";
  std::size_t per_round = 0;
  for (std::string_view statement : STATEMENTS) per_round += count_tokens(tokens_of(statement));
  // Only whole rounds are added, so the body can exceed the request: if a round had 80 tokens,
  // asking for 1000 would give 13 rounds, or 1040. A request of 0 leaves the body empty.
  for (std::size_t n = 0; n < tokens; n += per_round) {
    for (std::string_view statement : STATEMENTS) text += statement;
  }
  text += "}\n";
  return text;
}

std::string function_with_params(std::size_t params) {
  std::string text = "async fn many_params(";
  for (std::size_t i = 0; i < params; ++i) {
    text += "p" + std::to_string(i) + ": Option<&'static str>, ";
  }
  // The body names `p0`, which is declared only when `params` is at least 1.
  text += ") { assert!(p0.is_none()); }\n";
  return text;
}

std::string tuple_pattern(std::size_t tokens) {
  // About 14 tokens per round.
  std::string text = "(";
  for (std::size_t n = 0; n < tokens; n += 14) {
    text += "ref a, mut b, Some(ref mut c), S { ref d, .. }, ";
  }
  text += ")";
  return text;
}

std::string branch_group(std::size_t branches) {
  std::string text = "(";
  // Three branches give `(_ _ _)` and none give `()`. Without the spaces the underscores would run
  // together into one identifier.
  for (std::size_t i = 0; i < branches; ++i) text += i == 0 ? "_" : " _";
  text += ")";
  return text;
}

}  // namespace rillo::bench
