#include "lib/entries.h"
#include "select/clean_pattern.h"
#include "select/output_enum.h"

// The helpers of `select!`: the whole input in, the helper's result out.
namespace rillo::entries {

Expansion select_priv_declare_output_enum(TokenStream input) {
  return select::declare_output_enum(rillo::move(input));
}

Expansion select_priv_clean_pattern(TokenStream input) { return select::clean_pattern_macro(rillo::move(input)); }

}  // namespace rillo::entries
