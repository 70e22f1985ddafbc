#include "entry/parse_knobs.h"

#include "entry/knobs_tokens.h"
#include "quote/rust.h"

namespace rillo::entry {
namespace {

constexpr quote::Rust<"rillo"> DEFAULT_ROOT;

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
  }
  TokenStream prologue = body_prologue(item.take_body(), for_test, root, rillo::move(output));
  TokenStream epilogue = block_on_epilogue(builder_expression(config, root, start), end);
  TokenStream preamble = for_test ? test_preamble() : TokenStream();
  return rillo::move(item).into_tokens(rillo::move(preamble), rillo::move(prologue), rillo::move(epilogue));
}

}  // namespace rillo::entry
