#pragma once

#include "diag/macro_error.h"
#include "tokens/token_stream.h"

// One expansion of a runtime-entry attribute from end to end. An item that is
// not a function comes back unchanged; a function whose checks or arguments
// fail is still rewritten, with the fallback configuration. Either way the
// one error found comes last.
namespace rillo::entry {

// `#[rillo::main]` and `#[rillo::main_rt]`.
TokenStream main(TokenStream args, TokenStream item, bool multi_thread_available);

// `#[rillo::test]` and `#[rillo::test_rt]`.
TokenStream test(TokenStream args, TokenStream item, bool multi_thread_available);

// `tokens` followed by the error's compile-error invocation.
TokenStream token_stream_with_error(TokenStream tokens, MacroError error);

}  // namespace rillo::entry
