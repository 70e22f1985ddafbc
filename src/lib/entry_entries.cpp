#include "entry/drivers.h"
#include "lib/entries.h"

// The runtime-entry attributes. The `_rt` variants serve a runtime build that
// has only the current-thread runtime.
namespace rillo::entries {

TokenStream main(TokenStream args, TokenStream item) { return entry::main(rillo::move(args), rillo::move(item), true); }

TokenStream main_rt(TokenStream args, TokenStream item) {
  return entry::main(rillo::move(args), rillo::move(item), false);
}

TokenStream test(TokenStream args, TokenStream item) { return entry::test(rillo::move(args), rillo::move(item), true); }

TokenStream test_rt(TokenStream args, TokenStream item) {
  return entry::test(rillo::move(args), rillo::move(item), false);
}

}  // namespace rillo::entries
