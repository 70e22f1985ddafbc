#pragma once

#include "diag/macro_panic.h"

namespace rillo::select {

// The items behind `select!`'s branch bookkeeping. The first tree of `input`
// must be a group (any delimiter); each tree directly inside it is one branch.
// Returns, at the call site,
//   pub(super) enum Out<_0, …> { _0(_0), …, Disabled, }
//   pub(super) type Mask = u8;   // u8/u16/u32/u64: the narrowest that fits
// Panics with "unexpected macro input" when the input is empty or starts with
// anything but a group, and "up to 64 branches supported" past 64.
Expansion declare_output_enum(TokenStream input);

}  // namespace rillo::select
