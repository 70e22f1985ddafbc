#include "entry/parse_knobs.h"

#include "entry/knobs_tokens.h"
#include "quote/rust.h"
#include "tokens/tree_walk.h"

namespace rillo::entry {
namespace {

constexpr quote::Rust<"rillo"> DEFAULT_ROOT;

// A type that cannot stand in a `let` (an `impl Trait` anywhere in it, or
// `!`), which the pinned binding then leaves to inference as `_`.
bool unnameable_in_let(const TokenStream& type) {
  const TokenStream* only = &type;
  while (only->size() == 1 && only->front().group() != nullptr &&
         only->front().group()->delimiter() == Delimiter::None) {
    only = &only->front().group()->stream();
  }
  if (only->size() == 1 && is_punct(only->front(), '!')) return true;
  TreeWalk walk(type);
  while (TreeWalk::Step step = walk.next()) {
    if (step.tree == nullptr) continue;
    if (const Group* group = step.tree->group()) {
      walk.enter(*group);
    } else if (const Ident* ident = step.tree->ident(); ident != nullptr && !ident->raw && ident->text == "impl") {
      return true;
    }
  }
  return false;
}

}  // namespace

TokenStream parse_knobs(ItemFn&& item, bool for_test, ResolvedConfig config) {
  item.signature.remove_async();

  // The builder and the final block take the spans of the body's last
  // statement, so that an error about what the body returns points there.
  const Span start = item.last_start;
  const Span end = item.last_end;

  TokenStream root;
  if (config.crate_name) {
    config.crate_name->to_tokens(root);
  } else {
    root = DEFAULT_ROOT.tokens(start);
  }

  Option<TokenStream> output;
  if (for_test && item.signature.return_type()) {
    item.signature.return_type()->to_tokens(output.emplace());
    if (unnameable_in_let(*output)) *output = TokenStream{Ident{"_", false, Span::call_site()}};
  }
  TokenStream prologue = body_prologue(item.take_body(), for_test, root, rillo::move(output));
  TokenStream epilogue = block_on_epilogue(builder_expression(config, root, start), end);
  TokenStream preamble = for_test ? test_preamble() : TokenStream();
  return rillo::move(item).into_tokens(rillo::move(preamble), rillo::move(prologue), rillo::move(epilogue));
}

}  // namespace rillo::entry
