#pragma once

#include "base/str.h"

#include "bridge/c_api.h"
#include "lib/macro_table.h"

namespace rillo::bridge {

// Decodes the streams, runs `entry` (the kind says which of its functions),
// encodes the result into `out`, and turns every failure (bad input, a
// function-like macro's panic, no memory for the answer) into a status with
// a message in `out`. With `reuse`, a group of the input that comes back
// unchanged is encoded as a reference to it (wire::ORIGINAL); the bridge's
// own test entries go without, so that every group crosses tree by tree.
enum class Reuse : bool { No, InputGroups };
RilloStatus call_macro(const MacroDecl& entry, Str args, Str input,
                       RilloBuffer* out, Reuse reuse = Reuse::InputGroups) noexcept;

// A failure status with `message` in `out`.
RilloStatus fail(RilloStatus status, Str message, RilloBuffer* out) noexcept;

}  // namespace rillo::bridge
