/*
 * Expands the two entry attributes. `main` and `test` parse the item into a function, make one
 * check of their own, read the arguments into a configuration and hand both to `expand`. When the
 * item does not parse, `item` goes back with the error after it. A later error still yields the
 * function, built with `FALLBACK_CONFIG` and followed by a `compile_error!`, so a call adds at
 * most one error here.
 */
#include "entry/drivers.h"

#include "entry/build_config.h"
#include "entry/item_fn.h"
#include "entry/parse_knobs.h"
#include "tokens/tree_walk.h"

namespace rillo::entry {
namespace {

// A group of the arguments nested deeper than the macros take reaches them
// without its contents, as a foreign group: the first one is the error.
Status check_nesting(const TokenStream& args) {
  TreeWalk walk(args);
  while (TreeWalk::Step step = walk.next()) {
    const Group* group = step.tree != nullptr ? step.tree->group() : nullptr;
    // Steps without a tree and trees that are not groups have nothing to descend into.
    if (group == nullptr) continue;
    if (group->is_foreign()) {
      return MacroError::at(group->span(), "this group is nested deeper than " + to_string(MAX_TOKEN_DEPTH) +
                                               " groups, more than rillo's macros take");
    }
    // Entering each group lets the walk find foreign groups below the top level.
    walk.enter(*group);
  }
  return ok_status();
}

Result<ResolvedConfig> read_arguments(const ItemFn& function, const TokenStream& args, bool for_test,
                                      bool multi_thread_available) {
  // Has to precede the parse, which would otherwise meet a group whose contents were left out.
  RILLO_TRY(check_nesting(args));
  RILLO_TRY_ASSIGN(Vec<syntax::Meta> list, syntax::parse_meta_list(args));
  return build_config(function, rillo::move(list), for_test, multi_thread_available);
}

// `main` itself takes no arguments; a raw `r#main` is another name.
Status check_main(const ItemFn& function) {
  const Ident& name = function.signature.name();
  if (!name.raw && name.text == "main" && !function.signature.params_empty()) {
    return MacroError::spanning(TokenStream{name}, "the main function cannot accept arguments");
  }
  return ok_status();
}

// A plain `test` attribute would make the function a test twice.
const syntax::Attribute* second_test_attribute(const ItemFn& function) {
  for (const syntax::Attribute* attribute : function.attrs()) {
    const Ident* ident = attribute->path().get_ident();
    if (ident != nullptr && !ident->raw && ident->text == "test") return attribute;
  }
  return nullptr;
}

TokenStream expand(ItemFn&& function, bool for_test, Result<ResolvedConfig> config) {
  if (config) return parse_knobs(rillo::move(function), for_test, rillo::move(config).value());
  return token_stream_with_error(parse_knobs(rillo::move(function), for_test, FALLBACK_CONFIG),
                                 rillo::move(config).error());
}

}  // namespace

TokenStream token_stream_with_error(TokenStream tokens, MacroError error) {
  tokens.append(error.as_compile_error());
  return tokens;
}

TokenStream main(TokenStream args, TokenStream item, bool multi_thread_available) {
  Result<ItemFn> function = ItemFn::parse_taking_body(item);
  if (!function) return token_stream_with_error(rillo::move(item), rillo::move(function).error());
  // A failed check is passed on as a failed configuration, so the arguments are not read and an
  // error in them goes unreported.
  if (Status checked = check_main(*function); !checked) {
    return expand(rillo::move(function).value(), false, rillo::move(checked).error());
  }
  // Reads `*function`, so it has to finish before the next line moves the function away.
  Result<ResolvedConfig> config = read_arguments(*function, args, false, multi_thread_available);
  return expand(rillo::move(function).value(), false, rillo::move(config));
}

TokenStream test(TokenStream args, TokenStream item, bool multi_thread_available) {
  Result<ItemFn> function = ItemFn::parse_taking_body(item);
  if (!function) return token_stream_with_error(rillo::move(item), rillo::move(function).error());
  if (const syntax::Attribute* attribute = second_test_attribute(*function)) {
    // `attribute` points into `function`, so its tokens and the error are made before the move.
    TokenStream tokens;
    attribute->to_tokens(tokens);
    MacroError error = MacroError::spanning(tokens, "second test attribute is supplied");
    return expand(rillo::move(function).value(), true, rillo::move(error));
  }
  Result<ResolvedConfig> config = read_arguments(*function, args, true, multi_thread_available);
  return expand(rillo::move(function).value(), true, rillo::move(config));
}

}  // namespace rillo::entry
