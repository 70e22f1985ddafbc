#include "entry/parse_knobs.h"

#include "entry/knobs_tokens.h"
#include "quote/builder.h"

namespace rillo::entry {

TokenStream parse_knobs(ItemFn item, bool for_test, ResolvedConfig config) {
  item.signature.remove_async();

  // The builder and the final block take the spans of the body's last
  // statement, so that an error about what the body returns points there.
  const Span start = item.last_start;
  const Span end = item.last_end;

  TokenStream root;
  if (config.crate_name) {
    config.crate_name->to_tokens(root);
  } else {
    quote::push_ident(root, "rillo", start);
  }

  TokenStream output;
  const TokenStream* output_type = nullptr;
  if (for_test && item.signature.return_type()) {
    item.signature.return_type()->to_tokens(output);
    output_type = &output;
  }
  TokenStream prologue = body_prologue(item.take_body(), for_test, root, output_type);
  TokenStream epilogue = block_on_epilogue(builder_expression(config, root, start), end);
  TokenStream preamble = for_test ? test_preamble() : TokenStream();
  return std::move(item).into_tokens(std::move(preamble), std::move(prologue), std::move(epilogue));
}

}  // namespace rillo::entry
