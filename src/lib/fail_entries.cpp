#include "diag/macro_error.h"
#include "lib/entries.h"

// The attributes of a runtime build without a runtime: a fixed error at the
// call site in place of the item, whose tokens and arguments go unread.
namespace rillo::entries {

TokenStream main_fail(TokenStream, TokenStream) {
  return MacroError::at(Span::call_site(), "The #[rillo::main] macro requires rt or rt-multi-thread.")
      .as_compile_error();
}

TokenStream test_fail(TokenStream, TokenStream) {
  return MacroError::at(Span::call_site(), "The #[rillo::test] macro requires rt or rt-multi-thread.")
      .as_compile_error();
}

}  // namespace rillo::entries
