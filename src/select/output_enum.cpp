#include "select/output_enum.h"

#include <string>
#include <string_view>
#include <vector>

#include "diag/macro_panic.h"
#include "quote/builder.h"

namespace rillo::select {
namespace {

using quote::push_group;
using quote::push_ident;
using quote::push_punct;

std::string_view mask_type(std::size_t branches) {
  if (branches <= 8) return "u8";
  if (branches <= 16) return "u16";
  if (branches <= 32) return "u32";
  return "u64";
}

// `pub(super)`
void push_pub_super(TokenStream& out) {
  push_ident(out, "pub");
  TokenStream inner;
  push_ident(inner, "super");
  push_group(out, Delimiter::Parenthesis, std::move(inner));
}

}  // namespace

TokenStream declare_output_enum(TokenStream input) {
  const Group* group = input.empty() ? nullptr : input.front().group();
  if (group == nullptr) throw MacroPanic("unexpected macro input");
  const std::size_t branches = group->stream().size();

  std::vector<std::string> names;
  names.reserve(branches);
  for (std::size_t i = 0; i < branches; ++i) names.push_back("_" + std::to_string(i));
  if (branches > 64) throw MacroPanic("up to 64 branches supported");

  TokenStream out;
  push_pub_super(out);
  push_ident(out, "enum");
  push_ident(out, "Out");
  push_punct(out, "<");
  for (std::size_t i = 0; i < branches; ++i) {
    if (i != 0) push_punct(out, ",");
    push_ident(out, names[i]);
  }
  push_punct(out, ">");

  TokenStream variants;
  for (const std::string& name : names) {
    push_ident(variants, name);
    TokenStream field;
    push_ident(field, name);
    push_group(variants, Delimiter::Parenthesis, std::move(field));
    push_punct(variants, ",");
  }
  push_ident(variants, "Disabled");
  push_punct(variants, ",");
  push_group(out, Delimiter::Brace, std::move(variants));

  push_pub_super(out);
  push_ident(out, "type");
  push_ident(out, "Mask");
  push_punct(out, "=");
  push_ident(out, mask_type(branches));
  push_punct(out, ";");
  return out;
}

}  // namespace rillo::select
