#pragma once

#include "diag/macro_panic.h"

// The entry functions of the macro table.
namespace rillo::entries {

TokenStream main(TokenStream args, TokenStream item);
TokenStream main_rt(TokenStream args, TokenStream item);
TokenStream test(TokenStream args, TokenStream item);
TokenStream test_rt(TokenStream args, TokenStream item);

TokenStream main_fail(TokenStream args, TokenStream item);
TokenStream test_fail(TokenStream args, TokenStream item);

// The helpers of `select!`: declare_output_enum and clean_pattern_macro.
Expansion select_priv_declare_output_enum(TokenStream input);
Expansion select_priv_clean_pattern(TokenStream input);

}  // namespace rillo::entries
