/*
 * Builds the output enum and mask alias of `select!` from a branch count alone: the trees in the
 * input's first group are counted, never read. The loop writes the type parameters and the
 * variants side by side, and the item template then takes both lists over by move. With no
 * branches the enum has just `Disabled` and the mask is `u8`.
 */
#include "select/output_enum.h"

#include "base/string.h"
#include "base/str.h"

#include "diag/macro_panic.h"
#include "quote/rust.h"

namespace rillo::select {
namespace {

constexpr Span CALL_SITE = Span::call_site();

constexpr quote::Rust<R"(
  pub(super) enum Out<$params> { $variants Disabled, }
  pub(super) type Mask = $mask;
)"> ITEMS;
constexpr quote::Rust<"$name($name),"> VARIANT;

// Expects at most 64, which the caller has checked; 8 branches give `u8`, 9 give `u16`.
Str mask_type(size_t branches) {
  if (branches <= 8) return "u8";
  if (branches <= 16) return "u16";
  if (branches <= 32) return "u32";
  return "u64";
}

}  // namespace

Expansion declare_output_enum(TokenStream input) {
  const Group* group = input.empty() ? nullptr : input.front().group();
  if (group == nullptr) return macro_panic("unexpected macro input");
  const size_t branches = group->stream().size();
  if (branches > 64) return macro_panic("up to 64 branches supported");

  // `_0, _1, …` and `_0(_0), _1(_1), …`
  TokenStream params;
  TokenStream variants;
  params.reserve(branches * 2);
  variants.reserve(branches * 3 + 2);  // the braces take it over and add `Disabled,`
  for (size_t i = 0; i < branches; ++i) {
    Ident name{"_" + to_string(i), false, CALL_SITE};
    if (i != 0) params.push_back(Punct{',', Spacing::Alone, CALL_SITE});
    // Copied here because the variant template below takes the name by move, for the second of its
    // two uses.
    params.push_back(name);
    VARIANT.append_to(variants, CALL_SITE, rillo::move(name));
  }
  return ITEMS.tokens(CALL_SITE, rillo::move(params), rillo::move(variants),
                      Ident{String(mask_type(branches)), false, CALL_SITE});
}

}  // namespace rillo::select
