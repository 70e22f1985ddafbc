/*
 * Calls Configuration and the value parsers directly, with no attribute or driver around them. A
 * Lexed turns a short source into one literal, which goes to a setter or parser together with its
 * span. Setters check and store one option each, and build then settles the flavor and returns the
 * resolved options or an error.
 */
#include <gtest/gtest.h>

#include "entry/configuration.h"
#include "entry_lexed.h"

namespace rillo::entry {
namespace {

using namespace entry_test;

// The literal that `source` lexes to, and its text for messages about it.
syntax::Lit lit(const Lexed& lexed) {
  // Only the first token becomes the literal, so a longer source would be half read.
  EXPECT_EQ(lexed.tokens.size(), 1u) << lexed.source;
  return syntax::Lit(lexed.tokens[0]);
}

// Two values are refused before `3` is accepted. Had either refusal marked the option as set, `3`
// would fail as a repeat.
TEST(Configuration, FailedSetterStoresNothingAndBuildChangesNothing) {
  Configuration config(false, true);
  Lexed zero("0"), bad("\"x\""), three("3");
  EXPECT_EQ(config.set_worker_threads(lit(zero), zero.tokens[0].span()).error().message(),
            "`worker_threads` may not be 0.");
  EXPECT_EQ(config.set_worker_threads(lit(bad), bad.tokens[0].span()).error().message(),
            "Failed to parse value of `worker_threads` as integer.");
  ASSERT_TRUE(config.set_worker_threads(lit(three), three.tokens[0].span()).ok());
  // The second round fails if build moves the stored options out.
  for (int i = 0; i < 2; ++i) {
    Result<ResolvedConfig> built = config.build();
    ASSERT_TRUE(built.ok());
    EXPECT_EQ(built->flavor, RuntimeFlavor::MultiThread);
    EXPECT_EQ(built->worker_threads, 3u);
    EXPECT_FALSE(built->start_paused.has_value());
    EXPECT_FALSE(built->crate_name.has_value());
  }
  // Building does not clear the option either, so setting it again is still a repeat.
  MacroError again = config.set_worker_threads(lit(three), three.tokens[0].span()).error();
  EXPECT_EQ(again.message(), "`worker_threads` set multiple times.");
  EXPECT_EQ(three.text(again), "3");
}

// The first flag chooses `test` over `main`, the second says whether the multi-thread runtime is
// there. Only `main` has a default that depends on the second.
TEST(Configuration, DefaultsAndNames) {
  EXPECT_EQ(Configuration(true, true).macro_name(), "rillo::test");
  EXPECT_EQ(Configuration(true, false).macro_name(), "rillo::test");
  EXPECT_EQ(Configuration(false, false).macro_name(), "rillo::main");
  EXPECT_EQ(Configuration(true, false).build()->flavor, RuntimeFlavor::CurrentThread);
  EXPECT_EQ(Configuration(false, true).build()->flavor, RuntimeFlavor::MultiThread);
  // Without the multi-thread runtime `main` still defaults to it, and says so.
  Result<ResolvedConfig> unavailable = Configuration(false, false).build();
  ASSERT_FALSE(unavailable.ok());
  EXPECT_EQ(unavailable.error().start(), Span::call_site());

  Configuration paused(true, false);
  Lexed flavor("\"current_thread\""), yes("true");
  ASSERT_TRUE(paused.set_flavor(lit(flavor), flavor.tokens[0].span()).ok());
  ASSERT_TRUE(paused.set_start_paused(lit(yes), yes.tokens[0].span()).ok());
  Result<ResolvedConfig> built = paused.build();
  ASSERT_TRUE(built.ok());
  EXPECT_EQ(built->flavor, RuntimeFlavor::CurrentThread);
  EXPECT_EQ(built->start_paused, true);
  EXPECT_FALSE(built->worker_threads.has_value());
}

TEST(Configuration, CratePathTakesTheLiteralsSpanAtEveryDepth) {
  Configuration config(false, true);
  Lexed path("\"::a::b<c::D>\"");
  Span span = path.tokens[0].span();
  ASSERT_TRUE(config.set_crate_name(lit(path), span).ok());
  Result<ResolvedConfig> built = config.build();
  ASSERT_TRUE(built.ok());
  ASSERT_TRUE(built->crate_name.has_value());
  TokenStream tokens;
  built->crate_name->to_tokens(tokens);
  EXPECT_EQ(shape(tokens), shape("::a::b<c::D>"));
  // Angle brackets are punctuation and not a group, so this flat loop also reaches `c::D`.
  for (const TokenTree& tree : tokens) EXPECT_EQ(tree.span(), span);
  // The segments are `a` and `b<c::D>`; the path inside the brackets adds none.
  EXPECT_EQ(built->crate_name->segments.size(), 2u);
}

TEST(Configuration, ValueParsers) {
  Lexed hex("0x10"), suffixed("4u8"), raw("r#\"multi_thread\"#"), unclassified("c\"x\""), no("false");
  EXPECT_EQ(*parse_int(lit(hex), hex.tokens[0].span(), "n"), 16u);
  EXPECT_EQ(*parse_int(lit(suffixed), suffixed.tokens[0].span(), "n"), 4u);
  EXPECT_EQ(*parse_string(lit(raw), raw.tokens[0].span(), "s"), "multi_thread");
  // A literal of this kind is not refused: its source text comes back, prefix and quotes included.
  EXPECT_EQ(*parse_string(lit(unclassified), unclassified.tokens[0].span(), "s"), "c\"x\"");
  EXPECT_EQ(*parse_bool(lit(no), no.tokens[0].span(), "b"), false);
  EXPECT_EQ(parse_bool(lit(hex), hex.tokens[0].span(), "b").error().message(),
            "Failed to parse value of `b` as bool.");
  EXPECT_EQ(parse_path(lit(no), no.tokens[0].span(), "p").error().message(),
            "Failed to parse value of `p` as path.");
}

}  // namespace
}  // namespace rillo::entry
