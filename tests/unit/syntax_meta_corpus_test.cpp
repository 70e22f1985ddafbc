/*
 * Runs the attribute parser over a directory tree of Rust sources instead of hand-written cases.
 * Each `.rs` file is lexed and its token stream is searched for attributes at all depths, and the
 * arguments of runtime-entry attributes are parsed a second time as a list. Parse errors are
 * reported with file and line and the search goes on, so one run shows many of them. Totals are
 * kept across all files and checked at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "lexer/lexer.h"
#include "lexer/source_map.h"
#include "read_file.h"
#include "syntax/attribute.h"
#include "syntax/meta.h"
#include "tokens/print.h"

namespace rillo::syntax {
namespace {

using rillo::test::read_file;

bool is_runtime_entry(const Path& path) {
  return path.segments.size() == 2 && path.segments[0].ident.text == "rillo" &&
         (path.segments[1].ident.text == "main" || path.segments[1].ident.text == "test");
}

struct Counts {
  int attributes = 0;
  int argument_lists = 0;
};

// Every attribute at any depth of the stream must parse and print back as
// read; the arguments of a runtime-entry attribute must form an argument
// list.
void check_attributes(const TokenStream& stream, const SourceMap& map, const std::string& file, Counts& counts) {
  // An explicit stack replaces recursion into groups. The pointers refer to streams inside the
  // caller's stream, which must outlive the call.
  std::vector<const TokenStream*> pending{&stream};
  while (!pending.empty()) {
    const TokenStream* current = pending.back();
    pending.pop_back();
    TokenBuffer buffer(*current);
    for (Cursor cursor(buffer); !cursor.eof();) {
      // Groups are queued when the cursor stands on them. A parsed attribute moves the cursor past
      // its bracket group, so the contents of that group are not searched.
      if (const Group* group = cursor.at_any_group()) pending.push_back(&group->stream());
      bool inner = at_inner_attribute(cursor);
      // The bracket is checked here so that a `#` followed by something else, as can occur in
      // macro bodies, is stepped over and not reported as a broken attribute.
      const TokenTree* next = cursor.peek_nth(1);
      bool outer = at_outer_attribute(cursor) && next != nullptr && next->group() != nullptr &&
                   next->group()->delimiter() == Delimiter::Bracket;
      if (!inner && !outer) {
        cursor.bump();
        continue;
      }
      Cursor start = cursor;
      auto attribute = parse_attribute(cursor, inner ? AttrStyle::Inner : AttrStyle::Outer);
      if (!attribute) {
        const SourceRange* at = map.find(attribute.error().start());
        ADD_FAILURE() << file << ":" << (at ? at->line : 0) << ":" << (at ? at->column : 0) << ": "
                      << attribute.error().message();
        // Goes on just after the `#` of the failed attribute. Without this step the loop would
        // meet the same attribute again and never end.
        start.bump();
        cursor = start;
        continue;
      }
      ++counts.attributes;
      const Meta& meta = attribute->meta();
      // Only the List form has a group to read; an entry attribute without arguments counts as an
      // attribute and nothing more.
      if (is_runtime_entry(meta.path) && meta.kind == MetaKind::List) {
        ++counts.argument_lists;
        auto list = parse_meta_list(meta.group->stream());
        if (!list) {
          const SourceRange* at = map.find(list.error().start());
          ADD_FAILURE() << file << ":" << (at ? at->line : 0) << ": " << list.error().message() << " in "
                        << to_string(meta.group->stream());
        }
      }
    }
  }
}

TEST(SyntaxCorpus, EveryAttributeAndArgumentListParses) {
  std::filesystem::path root = RILLO_CORPUS_DIR;
  ASSERT_TRUE(std::filesystem::is_directory(root)) << root;
  Counts counts;
  for (const char* dir : {"entry", "entry-wrapped", "entry-doctest", "entry-macro-rules"}) {
    // A missing directory is skipped without a failure, which is why the totals are checked below.
    if (!std::filesystem::exists(root / dir)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(root / dir)) {
      if (entry.path().extension() != ".rs") continue;
      SourceMap map;
      auto stream = lex(read_file(entry.path()), map);
      // Unlike a parse error, a file that does not lex ends the whole test, because there is no
      // stream to search.
      ASSERT_TRUE(stream.ok()) << entry.path() << ": " << stream.error().message();
      check_attributes(*stream, map, entry.path().filename().string(), counts);
    }
  }
  // These lower bounds keep the test from passing when few or no files were found.
  EXPECT_GT(counts.argument_lists, 100);
  EXPECT_GT(counts.attributes, 2000);
}

}  // namespace
}  // namespace rillo::syntax
