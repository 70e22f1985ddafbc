#pragma once

#include "base/platform.h"
#include "base/str.h"

#include "diag/result.h"
#include "tokens/span.h"

namespace rillo::entry {

// The runtime a generated entry function builds.
enum class RuntimeFlavor : uint8_t { CurrentThread = 0, MultiThread = 1 };

// The flavour named by the value of a `flavor` option (compared exactly, case
// included), or an error at `span` that explains why the text names none. Old
// and mistaken names get a hint.
Result<RuntimeFlavor> runtime_flavor_from_str(Str text, Span span);

}  // namespace rillo::entry
