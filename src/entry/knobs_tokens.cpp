/*
 * Builds the token pieces of a rewritten entry function by filling the `$` holes of quote
 * templates, in the order the holes stand. The prologue binds the old body to a variable named
 * `body`, and the epilogue refers to that variable by name, so the two have to land in the same
 * block, prologue first. The builder expression is made separately and handed to the epilogue,
 * which finishes the runtime and blocks on `body`.
 */
#include "entry/knobs_tokens.h"

#include "base/string.h"

#include "quote/rust.h"

namespace rillo::entry {
namespace {

constexpr Span CALL_SITE = Span::call_site();

// The last two holes take whole method calls or empty streams. Four workers give
// `.worker_threads(4usize)`, and an absent option leaves no trace in the chain.
constexpr quote::Rust<"$root::runtime::Builder::$constructor() $worker_threads $start_paused"> BUILDER;
constexpr quote::Rust<".worker_threads($count)"> WORKER_THREADS;
constexpr quote::Rust<".start_paused($paused)"> START_PAUSED;

// The `allow` stands on the block because a crate that turns these lints on would otherwise be
// warned about an `expect` it did not write.
constexpr quote::Rust<R"(
  #[allow(clippy::expect_used, clippy::diverging_sub_expression)]
  { return $builder.enable_all().build().expect("Failed building the Runtime").block_on($body); }
)"> BLOCK_ON;

constexpr quote::Rust<"#[::core::prelude::v1::test]"> TEST_ATTRIBUTE;

constexpr quote::Rust<"let body = async $body;"> BIND_BODY;
// For a test, the future also pinned behind a trait object; the space in
// `Pin< &mut` keeps the `<` alone.
constexpr quote::Rust<R"(
  let body = async $body;
  $root::pin!(body);
  let body: ::std::pin::Pin< &mut dyn ::std::future::Future<Output = $output>> = body;
)"> BIND_AND_PIN_BODY;

}  // namespace

TokenStream builder_expression(const ResolvedConfig& config, const TokenStream& root, Span start) {
  Ident constructor{config.flavor == RuntimeFlavor::CurrentThread ? "new_current_thread" : "new_multi_thread", false,
                    start};
  TokenStream worker_threads;
  // The `usize` suffix fixes the literal's type, so 4 is printed as `4usize`.
  if (config.worker_threads) {
    worker_threads =
        WORKER_THREADS.tokens(CALL_SITE, Literal{to_string(*config.worker_threads) + "usize", CALL_SITE});
  }
  TokenStream start_paused;
  // Tests presence, not the value: an explicit `false` still prints `.start_paused(false)`.
  if (config.start_paused) {
    start_paused = START_PAUSED.tokens(CALL_SITE, Ident{*config.start_paused ? "true" : "false", false, CALL_SITE});
  }
  return BUILDER.tokens(start, root, rillo::move(constructor), rillo::move(worker_threads), rillo::move(start_paused));
}

// `body` is passed in at the call site, unlike the template around it, so that it resolves to the
// binding that the prologue makes there.
TokenStream block_on_epilogue(TokenStream builder, Span end) {
  return BLOCK_ON.tokens(end, rillo::move(builder), Ident{"body", false, CALL_SITE});
}

TokenStream test_preamble() { return TEST_ATTRIBUTE.tokens(CALL_SITE); }

TokenStream body_prologue(TokenStream body, bool for_test, const TokenStream& root,
                          Option<TokenStream> output) {
  // Room for the epilogue that follows it in the new body.
  constexpr size_t ROOM = BLOCK_ON.size();
  if (!for_test) return BIND_BODY.tokens_with_room(ROOM, CALL_SITE, rillo::move(body));
  if (output) return BIND_AND_PIN_BODY.tokens_with_room(ROOM, CALL_SITE, rillo::move(body), root, rillo::move(*output));
  // Without a declared return type the output is the unit type, printed as an empty parenthesis
  // group.
  return BIND_AND_PIN_BODY.tokens_with_room(ROOM, CALL_SITE, rillo::move(body), root,
                                            Group(Delimiter::Parenthesis, {}, CALL_SITE));
}

}  // namespace rillo::entry
