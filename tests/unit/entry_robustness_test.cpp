/*
 * Feeds generated items and arguments to both drivers and checks the shape of what comes back.
 * `RandomTokens` builds the input from one seeded generator, so adding or removing a draw changes
 * the inputs that follow it. The test expands each item as `main` and as `test`, counts the errors
 * in the output, then parses the same item separately to decide what else must hold. An item that
 * does not parse must come back unchanged before the error; one that does must have statements
 * that match its body.
 */
#include <gtest/gtest.h>

#include <random>

#include "entry/drivers.h"
#include "entry/item_fn.h"
#include "entry_lexed.h"
#include "entry_support.h"

// Random items and arguments: no input makes a driver fail to answer, an
// expansion never holds more than one error and the error always comes last,
// and a parsed body's statements give back exactly the trees written.
namespace rillo::entry {
namespace {

using namespace entry_test;

class RandomTokens {
 public:
  explicit RandomTokens(unsigned seed) : rng_(seed) {}

  // Gives 0 to `n - 1`. `n` must not be 0, as the subtraction would wrap to the largest value.
  std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }

  // The length runs from 0 to `max_len` inclusive, so empty streams occur too.
  TokenStream stream(int depth, std::size_t max_len) {
    TokenStream out;
    std::size_t len = below(max_len + 1);
    for (std::size_t i = 0; i < len; ++i) out.push_back(tree(depth));
    return out;
  }

  TokenTree tree(int depth) {
    static const char* const WORDS[] = {"fn", "async", "pub", "crate", "main", "test", "x", "flavor",
                                        "worker_threads", "start_paused", "true", "let", "r#main", "Self"};
    static const char PUNCTS[] = {';', '#', '!', '=', ',', ':', '-', '>', '<', '.', '&'};
    static const char* const LITERALS[] = {"1", "0", "\"multi_thread\"", "\"current_thread\"", "4u8", "b\"x\"",
                                           "'c'", "1.5", "\"a b\""};
    // Handles run from 1 to 50, so no generated token sits at handle 0.
    Span span = s(static_cast<std::uint32_t>(1 + below(50)));
    // At depth 0 the group case is out of range, which is what ends the recursion between `tree`
    // and `stream`.
    switch (below(depth > 0 ? 5 : 4)) {
      case 0: {
        std::string word = WORDS[below(std::size(WORDS))];
        // `r#main` becomes the text `main` with the raw flag set, as the prefix is not part of an
        // identifier's text.
        bool raw = word.rfind("r#", 0) == 0;
        return Ident{raw ? word.substr(2) : word, raw, span};
      }
      case 1:
        return Punct{PUNCTS[below(std::size(PUNCTS))], below(2) ? Spacing::Joint : Spacing::Alone, span};
      case 2:
        return Literal{LITERALS[below(std::size(LITERALS))], span};
      // A case of its own makes `;` frequent enough to split bodies into several statements. The
      // case for other punctuation can also give a joint `;`.
      case 3:
        return Punct{';', Spacing::Alone, span};
      default: {
        static const Delimiter DELIMITERS[] = {Delimiter::Parenthesis, Delimiter::Brace, Delimiter::Bracket,
                                               Delimiter::None};
        return Group(DELIMITERS[below(4)], stream(depth - 1, 6), span);
      }
    }
  }

  // Mostly plausible functions, so that the later checks are reached too.
  TokenStream item() {
    TokenStream out;
    if (below(3) == 0) {
      out.push_back(Punct{'#', Spacing::Alone, s(1)});
      out.push_back(Group(Delimiter::Bracket, stream(2, 3), s(2)));
    }
    if (below(4) == 0) out.push_back(Ident{"pub", false, s(3)});
    if (below(4) != 0) out.push_back(Ident{"async", false, s(4)});
    // The parts a function needs are each left out one time in ten, so broken items turn up among
    // the plausible ones.
    if (below(10) != 0) out.push_back(Ident{"fn", false, s(5)});
    if (below(10) != 0) out.push_back(Ident{below(2) ? "main" : "t", false, s(6)});
    // Two times in three the parameter list is empty; otherwise it holds up to three random trees.
    if (below(10) != 0) out.push_back(Group(Delimiter::Parenthesis, below(3) ? TokenStream() : stream(1, 3), s(7)));
    TokenStream body;
    // An inner attribute is exactly three trees, `#`, `!` and a bracket group, a count the test
    // relies on when it skips them.
    if (below(3) == 0) {
      body.push_back(Punct{'#', Spacing::Joint, s(8)});
      body.push_back(Punct{'!', Spacing::Alone, s(9)});
      body.push_back(Group(Delimiter::Bracket, stream(1, 3), s(10)));
    }
    body.append(stream(3, 12));
    if (below(10) != 0) out.push_back(Group(Delimiter::Brace, std::move(body), s(11)));
    // Sometimes up to two trees follow the body.
    if (below(8) == 0) out.append(stream(1, 2));
    return out;
  }

 private:
  std::mt19937 rng_;
};

TEST(EntryRobustness, RandomInputsGetOneAnswerWithTheErrorLast) {
  RandomTokens random(20261220);
  int clean = 0, failed = 0, parsed_items = 0;
  for (int round = 0; round < 3000; ++round) {
    TokenStream item = random.item();
    TokenStream args = random.stream(2, 6);
    bool multi_thread_available = random.below(2) == 0;
    for (bool for_test : {false, true}) {
      TokenStream out = for_test ? entry::test(args, item, multi_thread_available)
                                 : entry::main(args, item, multi_thread_available);
      // The generator's word list does not contain `compile_error`, so whatever is counted here
      // was added by the driver.
      int errors = count_compile_errors(out);
      ASSERT_LE(errors, 1) << shape(item) << " / " << shape(args);
      if (errors == 1) {
        ASSERT_TRUE(trailing_error(out).has_value()) << shape(item) << " / " << shape(args);
      }
      // Counts expansions, two for each round, rather than items.
      ++(errors == 0 ? clean : failed);

      Result<ItemFn> parsed = ItemFn::parse(item);
      if (!parsed) {
        TokenStream rest;
        ASSERT_TRUE(trailing_error(out, &rest).has_value());
        ASSERT_EQ(rest, item);  // the unchanged item
        continue;
      }
      ++parsed_items;
      // The statements are the body's trees after its inner attributes, each
      // `;` re-created alone.
      const Group* braces = nullptr;
      // The last brace group at the top level is taken as the body, because a successful parse
      // leaves nothing after it.
      for (const TokenTree& tree : item) {
        if (tree.group() != nullptr && tree.group()->delimiter() == Delimiter::Brace) braces = tree.group();
      }
      ASSERT_NE(braces, nullptr);
      TokenStream joined;
      for (const TokenStream& statement : parsed->statements) {
        ASSERT_FALSE(statement.empty());
        joined.append(statement);
      }
      std::size_t skipped = 3 * parsed->inner_attributes.size();
      // With one inner attribute and nine further trees, the body has twelve and the statements
      // must add up to nine: nothing lost, nothing added.
      ASSERT_EQ(joined.size() + skipped, braces->stream().size());
      for (std::size_t i = 0; i < joined.size(); ++i) {
        const TokenTree& written = braces->stream()[i + skipped];
        if (const Punct* punct = written.punct(); punct != nullptr && punct->ch == ';') {
          // A joint `;` in the input comes back spaced alone, so the expected tree is rebuilt with
          // the same span. Those nested in groups are not touched and fall under the exact
          // comparison below.
          ASSERT_EQ(joined[i], TokenTree(Punct{';', Spacing::Alone, punct->span}));
        } else {
          ASSERT_EQ(joined[i], written);
        }
      }
    }
  }
  // Each path was reached, so the checks above did run.
  EXPECT_GT(clean, 0);
  EXPECT_GT(failed, 0);
  EXPECT_GT(parsed_items, 0);
}

}  // namespace
}  // namespace rillo::entry
