#pragma once

#include "entry/resolved_config.h"
#include "entry/item_fn.h"
#include "tokens/token_stream.h"

namespace rillo::entry {

// The function without `async`, whose new body binds the old one as an async
// block to `body`, builds the configured runtime and blocks on it; tests also
// get the standard test attribute and the future pinned behind a trait object
// of the function's output type (`_` for one a `let` cannot name: with an
// `impl` in it, or `!`). Never fails. The item's parts are moved
// into the result.
TokenStream parse_knobs(ItemFn&& item, bool for_test, ResolvedConfig config);

}  // namespace rillo::entry
