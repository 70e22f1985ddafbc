#pragma once

#include <cstdint>
#include <optional>

#include "entry/runtime_flavor.h"
#include "syntax/path.h"

namespace rillo::entry {

// The validated options of one runtime-entry attribute, as code generation
// reads them. `worker_threads` is present only with `MultiThread` and never 0;
// `start_paused` only with `CurrentThread`.
struct ResolvedConfig {
  RuntimeFlavor flavor = RuntimeFlavor::CurrentThread;
  std::optional<std::uint64_t> worker_threads;
  std::optional<bool> start_paused;
  std::optional<syntax::Path> crate_name;
};

// What an expansion whose checks failed is generated with: a current-thread
// runtime reached through the default path, no option calls.
inline const ResolvedConfig FALLBACK_CONFIG{RuntimeFlavor::CurrentThread, std::nullopt, std::nullopt, std::nullopt};

}  // namespace rillo::entry
