#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "lexer/lexer.h"
#include "read_file.h"
#include "tokens/print.h"

namespace rillo {
namespace {

using rillo::test::read_file;

// Every corpus file is Rust that users wrote: it must lex without an error,
// and printing the tokens and lexing the text again gives the same tokens.
TEST(LexCorpus, EveryFileLexes) {
  std::filesystem::path root = RILLO_CORPUS_DIR;
  ASSERT_TRUE(std::filesystem::is_directory(root)) << "no corpus at " << root;
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".rs") continue;
    ++files;
    SourceMap map;
    auto tokens = lex(read_file(entry.path()), map);
    ASSERT_TRUE(tokens.ok()) << entry.path() << ": " << tokens.error().message();
    EXPECT_FALSE(tokens->empty()) << entry.path();
    auto again = lex_at(to_string(*tokens), Span::call_site());
    ASSERT_TRUE(again.ok()) << entry.path() << ": " << again.error().message();
    auto plain = lex_at(read_file(entry.path()), Span::call_site());
    ASSERT_TRUE(plain.ok());
    EXPECT_TRUE(*again == *plain) << entry.path() << " does not print back to the same tokens";
  }
  EXPECT_GT(files, 0);
}

// Printing lexed tokens and lexing the text again gives the same tokens,
// spacing included.
TEST(LexRoundTrip, PrintedTokensReadBack) {
  for (const char* source : {"0xFF .0", "1 .0", "1. .x", "1. ..2", "0..5", "0 ..=5", "0o17 .-1", "1 .!x", "1.0.max(2)", "x.0.1", "a? .b", "f(a, ..Default::default())",
                             "x? ;", "& &a", "a = -1", "'a: loop {}", "#[doc = \"x\"] fn f() {}", "a::b::<c>"}) {
    auto tokens = lex_at(source, Span::call_site());
    ASSERT_TRUE(tokens.ok()) << source;
    std::string printed = to_string(*tokens);
    auto again = lex_at(printed, Span::call_site());
    ASSERT_TRUE(again.ok()) << source << " printed as " << printed << ": " << again.error().message();
    EXPECT_TRUE(*again == *tokens) << source << " printed as " << printed;
  }
}

// Arbitrary bytes and deep nesting end in tokens or an error, never a crash.
TEST(LexRobustness, RandomInputNeverCrashes) {
  std::mt19937 random(12345);
  const std::string alphabet = "()[]{}'\"#!/*\\rbcx0_.e+-\n \r\x80\xc3\xa9";
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) text += alphabet[random() % alphabet.size()];
    SourceMap map;
    auto tokens = lex(text, map);
    if (!tokens.ok()) {
      EXPECT_NE(map.find(tokens.error().start()), nullptr) << "error span not registered for: " << text;
    }
  }
}

TEST(LexRobustness, DeepNestingWithinTheLimit) {
  std::string text = std::string(1024, '[') + std::string(1024, ']');
  SourceMap map;
  auto tokens = lex(text, map);
  ASSERT_TRUE(tokens.ok()) << tokens.error().message();
  EXPECT_EQ(tokens->size(), 1u);
  auto unclosed = lex(std::string(100000, '{'), map);
  ASSERT_FALSE(unclosed.ok());
}

}  // namespace
}  // namespace rillo
