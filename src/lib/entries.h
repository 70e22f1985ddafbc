#pragma once

#include "tokens/token_stream.h"

// The entry functions of the macro table.
namespace rillo::entries {

TokenStream main(TokenStream args, TokenStream item);
TokenStream main_rt(TokenStream args, TokenStream item);
TokenStream test(TokenStream args, TokenStream item);
TokenStream test_rt(TokenStream args, TokenStream item);

TokenStream main_fail(TokenStream args, TokenStream item);
TokenStream test_fail(TokenStream args, TokenStream item);

}  // namespace rillo::entries
