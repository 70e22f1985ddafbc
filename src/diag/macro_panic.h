#pragma once

#include "base/str.h"
#include "diag/result.h"

namespace rillo {

// What a function-like macro answers: its tokens, or a panic that aborts the
// expansion with a message, which the compiler reports as the failure of that
// one invocation. A panic is the error of the Result; its spans are unused.
using Expansion = Result<TokenStream>;

inline MacroError macro_panic(Str message) { return MacroError::at(Span::call_site(), String(message)); }

}  // namespace rillo
