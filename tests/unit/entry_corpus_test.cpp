#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "tokens/string_literal.h"
#include "entry/drivers.h"
#include "entry_lexed.h"
#include "read_file.h"
#include "tokens/print.h"

// Every annotated function of the shared corpus expands without an error of
// ours, except those whose options are wrong on purpose or out of date.
namespace rillo::entry {
namespace {

using namespace entry_test;

const std::filesystem::path CORPUS = RILLO_CORPUS_DIR;

using rillo::test::read_file;

// The items of one corpus file, by the line ranges of the index.
std::vector<std::pair<std::string, std::string>> corpus_items(const std::string& folder) {
  std::vector<std::pair<std::string, std::string>> items;
  if (!std::filesystem::exists(CORPUS / "index")) return items;
  std::map<std::string, std::vector<std::string>> lines_of;
  for (const auto& entry : std::filesystem::directory_iterator(CORPUS / "index")) {
    std::ifstream index(entry.path());
    std::string row;
    while (std::getline(index, row)) {
      if (row.empty() || row[0] == '#') continue;
      std::istringstream fields(row);
      std::string file, first, last;
      std::getline(fields, file, '\t');
      std::getline(fields, first, '\t');
      std::getline(fields, last, '\t');
      if (file.rfind(folder + "/", 0) != 0) continue;
      auto& lines = lines_of[file];
      if (lines.empty()) {
        std::istringstream text(read_file(CORPUS / file));
        for (std::string line; std::getline(text, line);) lines.push_back(line);
      }
      std::string item;
      for (std::size_t n = std::stoul(first); n <= std::stoul(last) && n <= lines.size(); ++n) {
        item += lines[n - 1] + "\n";
      }
      items.emplace_back(file + ":" + first, item);
    }
  }
  return items;
}

// Expands one item; returns the message of its error, or "". The expansion
// is appended to `expanded` as source text.
std::string expand_item(const std::string& where, const std::string& source, bool wrapped, std::string& expanded) {
  Lexed lexed(source);
  std::optional<Annotated> annotated = take_entry_attribute(lexed.tokens);
  if (!annotated && wrapped) {
    // `#[other(rillo::test)]`: the other attribute hands the item on to ours.
    for (std::size_t i = 0; i + 1 < lexed.tokens.size() && !annotated; i += 2) {
      const Group* brackets = lexed.tokens[i + 1].group();
      if (brackets == nullptr || brackets->stream().size() != 2) continue;
      const Group* inner = brackets->stream()[1].group();
      if (inner == nullptr) continue;
      TokenStream unwrapped;
      for (std::size_t k = 0; k < lexed.tokens.size(); ++k) {
        if (k == i + 1) {
          unwrapped.push_back(Group(Delimiter::Bracket, inner->stream(), brackets->span()));
        } else {
          unwrapped.push_back(lexed.tokens[k]);
        }
      }
      annotated = take_entry_attribute(unwrapped);
    }
  }
  if (!annotated) {
    ADD_FAILURE() << where << ": no entry attribute";
    return "";
  }
  TokenStream out = annotated->macro == "main" ? entry::main(annotated->args, annotated->item, true)
                                               : entry::test(annotated->args, annotated->item, true);
  EXPECT_LE(count_compile_errors(out), 1) << where;
  expanded += "// " + where + "\n" + to_string(out) + "\n";
  std::optional<TrailingError> error = trailing_error(out);
  return error ? error->literal : "";
}

TEST(EntryCorpus, EveryItemExpandsWithoutAnErrorOfOurs) {
  const std::string renamed = string_literal_text("Attribute `core_threads` is renamed to `worker_threads`");
  std::size_t expanded = 0, refused = 0;
  std::string text;
  for (const char* folder : {"entry", "entry-doctest", "entry-wrapped"}) {
    for (const auto& [where, source] : corpus_items(folder)) {
      std::string message = expand_item(where, source, std::string(folder) == "entry-wrapped", text);
      ++expanded;
      if (source.find("core_threads") != std::string::npos) {
        EXPECT_EQ(message, renamed) << where;
        ++refused;
        continue;
      }
      EXPECT_EQ(message, "") << where << "\n" << source;
    }
  }
  ASSERT_GT(expanded, 0) << "no corpus at " << CORPUS;
  EXPECT_GE(expanded, 2643u);  // the whole index was read
  EXPECT_EQ(refused, 2u);

  // rustc's own parser must accept every expansion (names are not resolved:
  // the items use other crates). Needs a nightly rustc; skipped without one.
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "rillo_entry_corpus_expanded.rs";
  std::ofstream(file) << text;
  std::string command = "rustc +nightly --edition 2024 -Zunpretty=normal -o /dev/null " + file.string() + " 2>&1";
  if (std::system("rustc +nightly --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "no nightly rustc";
  FILE* pipe = popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char chunk[4096];
  while (std::size_t n = fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
  EXPECT_EQ(pclose(pipe), 0) << output.substr(0, 4000);
}

}  // namespace
}  // namespace rillo::entry
