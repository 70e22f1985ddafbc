#pragma once

#include "base/platform.h"
#include "base/option.h"

#include "entry/runtime_flavor.h"
#include "syntax/path.h"

namespace rillo::entry {

// The validated options of one runtime-entry attribute, as code generation
// reads them. `worker_threads` is present only with `MultiThread` and never 0;
// `start_paused` only with `CurrentThread`.
struct ResolvedConfig {
  RuntimeFlavor flavor = RuntimeFlavor::CurrentThread;
  Option<uint64_t> worker_threads;
  Option<bool> start_paused;
  Option<syntax::Path> crate_name;
};

// What an expansion whose checks failed is generated with: a current-thread
// runtime reached through the default path, no option calls.
inline constexpr ResolvedConfig FALLBACK_CONFIG{RuntimeFlavor::CurrentThread, NONE, NONE, NONE};

}  // namespace rillo::entry
