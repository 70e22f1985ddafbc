/*
 * Checks the token fragments that make up a runtime entry function: the builder expression, the
 * prologue that binds `body`, the epilogue that blocks on it, and the test attribute. Expectations
 * made with `dump` pin each token's text, its span handle after `@` (0 is the call site) and `~`
 * for joint spacing. Those made with `to_string` compare the printed text alone.
 */
#include <gtest/gtest.h>

#include "entry/knobs_tokens.h"
#include "entry_support.h"
#include "tokens/print.h"

namespace rillo::entry {
namespace {

using namespace entry_test;

const TokenStream RILLO_AT_5{id("rillo", 5)};

TEST(KnobsTokens, BuilderPathAtStartOptionCallsAtCallSite) {
  ResolvedConfig multi{RuntimeFlavor::MultiThread, 4, NONE, NONE};
  EXPECT_EQ(dump(builder_expression(multi, RILLO_AT_5, s(5))),
            "rillo@5 :~@5 :@5 runtime@5 :~@5 :@5 Builder@5 :~@5 :@5 new_multi_thread@5 (@5 ) "
            ".@0 worker_threads@0 (@0 4usize@0 )");
  // A `false` that was given still yields a `start_paused` call; only an absent option yields
  // none.
  ResolvedConfig paused{RuntimeFlavor::CurrentThread, NONE, false, NONE};
  EXPECT_EQ(to_string(builder_expression(paused, RILLO_AT_5, s(5))),
            "rillo::runtime::Builder::new_current_thread().start_paused(false)");
  // A root from the `crate` option keeps its own spans.
  TokenStream root{p(':', 7, Spacing::Joint), p(':', 7), id("a", 7)};
  // With no options set nothing lands at the call site: the root stays at 7 and the rest of the
  // path takes the start span 2.
  EXPECT_EQ(dump(builder_expression(FALLBACK_CONFIG, root, s(2))),
            ":~@7 :@7 a@7 :~@2 :@2 runtime@2 :~@2 :@2 Builder@2 :~@2 :@2 new_current_thread@2 (@2 )");
}

TEST(KnobsTokens, EpilogueAtEndButBodyAtCallSite) {
  TokenStream builder{id("B", 5)};
  EXPECT_EQ(to_string(block_on_epilogue(builder, s(9))),
            "#[allow(clippy::expect_used, clippy::diverging_sub_expression)] { return B.enable_all().build()"
            ".expect(\"Failed building the Runtime\").block_on(body); }");
  // `body` must carry the call-site span of the prologue's `let body`, or hygiene could keep the
  // name from resolving to it.
  EXPECT_EQ(dump(block_on_epilogue(builder, s(9))),
            "#@9 [@9 allow@9 (@9 clippy@9 :~@9 :@9 expect_used@9 ,@9 clippy@9 :~@9 :@9 "
            "diverging_sub_expression@9 ) ] {@9 return@9 B@5 .@9 enable_all@9 (@9 ) .@9 build@9 (@9 ) "
            ".@9 expect@9 (@9 \"Failed building the Runtime\"@9 ) .@9 block_on@9 (@9 body@0 ) ;@9 }");
}

TEST(KnobsTokens, TestPreambleAtCallSite) {
  EXPECT_EQ(dump(test_preamble()), "#@0 [@0 :~@0 :@0 core@0 :~@0 :@0 prelude@0 :~@0 :@0 v1@0 :~@0 :@0 test@0 ]");
}

TEST(KnobsTokens, PrologueBindsTheBodyAndForTestsPinsIt) {
  TokenStream body{g(Delimiter::Brace, {id("f", 3), p(';', 4), id("x", 6)}, 2)};
  EXPECT_EQ(dump(body_prologue(body, false, RILLO_AT_5, NONE)),
            "let@0 body@0 =@0 async@0 {@2 f@3 ;@4 x@6 } ;@0");

  // Without a declared output type the pinned binding names `()`.
  EXPECT_EQ(dump(body_prologue(body, true, RILLO_AT_5, NONE)),
            "let@0 body@0 =@0 async@0 {@2 f@3 ;@4 x@6 } ;@0 rillo@5 :~@0 :@0 pin@0 !@0 (@0 body@0 ) ;@0 "
            "let@0 body@0 :@0 :~@0 :@0 std@0 :~@0 :@0 pin@0 :~@0 :@0 Pin@0 <@0 &@0 mut@0 dyn@0 :~@0 :@0 std@0 "
            ":~@0 :@0 future@0 :~@0 :@0 Future@0 <@0 Output@0 =@0 (@0 ) >~@0 >@0 =@0 body@0 ;@0");

  // The type's own `>` has alone spacing, so it prints apart from the joint `>>` that closes
  // `Future` and `Pin`.
  TokenStream output{id("Result", 8), p('<', 9), g(Delimiter::Parenthesis, {}, 10), p('>', 11)};
  EXPECT_EQ(to_string(body_prologue(body, true, RILLO_AT_5, output)),
            "let body = async { f; x }; rillo::pin!(body); let body: ::std::pin::Pin < & mut dyn ::std::future::"
            "Future < Output = Result < () > >> = body;");
}

}  // namespace
}  // namespace rillo::entry
