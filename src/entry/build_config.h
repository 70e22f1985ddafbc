#pragma once

#include "base/string.h"
#include "base/str.h"
#include "base/vec.h"

#include "diag/result.h"
#include "entry/configuration.h"
#include "entry/item_fn.h"
#include "syntax/meta.h"

namespace rillo::entry {

// Feeds the options of a runtime-entry attribute, in order, to a
// Configuration and resolves it; the function must be `async`. The first
// error found is the one returned.
Result<ResolvedConfig> build_config(const ItemFn& function, Vec<syntax::Meta> arguments, bool for_test,
                                    bool multi_thread_available);

}  // namespace rillo::entry
