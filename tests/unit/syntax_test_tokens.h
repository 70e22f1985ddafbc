#pragma once

// Test inputs for the syntax tests written as text: every token gets the next
// span handle, starting at 1, in source order; a group's opening delimiter
// takes a handle, its closing delimiter the next one after its contents, and
// its whole span is OPEN + 1000. `$crate` is one identifier.

#include <string_view>

#include "numbered_tokens.h"
#include "tokens/print.h"
#include "tokens/token_stream.h"

namespace rillo::test_tokens {

inline Span s(std::uint32_t handle) { return Span::from_handle(handle); }

inline TokenStream toks(std::string_view src) { return test::numbered_tokens(src, 1000, true); }

}  // namespace rillo::test_tokens
