#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "lexer/lexer.h"
#include "read_file.h"
#include "syntax/signature.h"
#include "tokens/print.h"

namespace rillo::syntax {
namespace {

using rillo::test::read_file;

// Outer attributes (doc comments arrive as such) and a visibility, skipped by
// hand: they are another parser's business.
void skip_attributes_and_visibility(Cursor& cursor) {
  while (cursor.at_punct('#')) {
    cursor.bump();
    if (cursor.at_punct('!')) cursor.bump();
    cursor.bump();
  }
  if (cursor.at_keyword("pub")) {
    cursor.bump();
    if (cursor.at_group(Delimiter::Parenthesis)) cursor.bump();
  }
}

struct FileStats {
  int items = 0;
};

// Every item of the file is a function whose signature parses, prints back
// token for token with the same spans, and is followed by its body.
void check_file(const std::filesystem::path& path, FileStats& stats) {
  SCOPED_TRACE(path.string());
  SourceMap map;
  auto tokens = lex(read_file(path), map);
  ASSERT_TRUE(tokens.ok()) << tokens.error().message();
  TokenBuffer buffer(*tokens);
  Cursor cursor(buffer);
  while (!cursor.eof()) {
    skip_attributes_and_visibility(cursor);
    Cursor start = cursor;
    auto sig = parse_signature(cursor);
    if (!sig.ok()) {
      const SourceRange* at = map.find(sig.error().start());
      FAIL() << "line " << (at != nullptr ? at->line : 0) << ": " << sig.error().message();
    }
    TokenStream printed;
    sig->to_tokens(printed);
    ASSERT_EQ(printed, start.tokens_until(cursor)) << to_string(printed);
    ASSERT_TRUE(parse_body_group(cursor).ok()) << "after " << to_string(printed);
    ++stats.items;
  }
}

// Every `fn` with a name anywhere inside the trees of `cursor`'s scope: nested
// functions, trait and impl methods of the bodies. Returns how many.
int check_nested_functions(Cursor cursor, const SourceMap& map) {
  int found = 0;
  while (!cursor.eof()) {
    const TokenTree* next = cursor.peek_nth(1);
    if (cursor.at_keyword("fn") && next != nullptr && next->ident() != nullptr) {
      Cursor start = cursor;
      auto sig = parse_signature(cursor);
      if (!sig.ok()) {
        const SourceRange* at = map.find(sig.error().start());
        ADD_FAILURE() << "line " << (at != nullptr ? at->line : 0) << ": " << sig.error().message();
        return found;
      }
      TokenStream printed;
      sig->to_tokens(printed);
      EXPECT_EQ(printed, start.tokens_until(cursor)) << to_string(printed);
      ++found;
      continue;
    }
    if (cursor.at_any_group() != nullptr) found += check_nested_functions(cursor.enter_group(), map);
    cursor.bump();
  }
  return found;
}

TEST(SyntaxCorpus, NestedFunctionsAndMethodsParse) {
  std::filesystem::path root = RILLO_CORPUS_DIR;
  ASSERT_TRUE(std::filesystem::is_directory(root)) << "no corpus at " << root;
  int found = 0;
  for (const char* dir : {"entry", "entry-doctest", "entry-wrapped"}) {
    if (!std::filesystem::exists(root / dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(root / dir)) {
      if (entry.path().extension() != ".rs") continue;
      SCOPED_TRACE(entry.path().string());
      SourceMap map;
      auto tokens = lex(read_file(entry.path()), map);
      ASSERT_TRUE(tokens.ok());
      TokenBuffer buffer(*tokens);
      found += check_nested_functions(Cursor(buffer), map);
    }
  }
  RecordProperty("functions", found);
}

TEST(SyntaxCorpus, EverySignatureParsesAndPrintsBack) {
  std::filesystem::path root = RILLO_CORPUS_DIR;
  ASSERT_TRUE(std::filesystem::is_directory(root)) << "no corpus at " << root;
  FileStats stats;
  for (const char* dir : {"entry", "entry-doctest", "entry-wrapped"}) {
    if (!std::filesystem::exists(root / dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(root / dir)) {
      if (entry.path().extension() == ".rs") check_file(entry.path(), stats);
    }
  }
  // The README counts 2643 items in entry/ alone; a split that went wrong
  // would find far fewer.
  EXPECT_GE(stats.items, 2643);
  RecordProperty("items", stats.items);
}

}  // namespace
}  // namespace rillo::syntax

namespace rillo::syntax {
namespace {

// Hand-written signatures covering what the real corpus rarely shows (a
// project file: not named `Corpus`, so it runs without the corpus too).
TEST(SyntaxSignature, HandWrittenSignatures) {
  std::filesystem::path path = RILLO_SOURCE_DIR "/tests/syntax/signatures.rs";
  FileStats stats;
  check_file(path, stats);
  std::istringstream text(read_file(path));
  int expected = 0;
  for (std::string line; std::getline(text, line);)
    if (line.find("fn ") != std::string::npos && line.find('(') != std::string::npos && line[0] != ' ' &&
        line[0] != '/')
      ++expected;
  EXPECT_EQ(stats.items, expected);
  EXPECT_GE(stats.items, 40);
}

}  // namespace
}  // namespace rillo::syntax
