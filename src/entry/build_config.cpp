/*
 * Turns the parsed arguments of an attribute into a resolved configuration. `build_config` walks
 * the items in order and sends each known `name = value` to the matching `Configuration` setter,
 * which checks the value and refuses a repeat. Bare names and lists end the walk with an error.
 * Only after the last item does `Configuration::build` check the options against one another.
 */
#include "entry/build_config.h"

#include "text/lower_case.h"

namespace rillo::entry {
namespace {

// Starts with a space because it is appended directly to the option's name.
const char* const EXPECTED_OPTIONS = " is specified; expected one of: `flavor`, `worker_threads`, `start_paused`, `crate`";

TokenStream printed(const auto& node) {
  TokenStream tokens;
  node.to_tokens(tokens);
  return tokens;
}

// The option name: the identifier's text as written (a raw one with its
// `r#`, so that `r#flavor` names no option), lower-cased.
String option_name(const Ident& ident) { return unicode::lower_case(ident.raw ? "r#" + ident.text : ident.text); }

MacroError unknown_attribute(const TokenStream& blamed, const String& name) {
  return MacroError::spanning(blamed, "Unknown attribute " + name + EXPECTED_OPTIONS);
}

// Takes only a `NameValue` item, since `item.value` is read without a check. The tests run in a
// fixed order: when an unknown name has a value that is not a literal, the value is what gets
// reported.
Status name_value_option(Configuration& config, const syntax::Meta& item) {
  const TokenStream whole = printed(item);
  const Ident* ident = item.path.get_ident();
  if (ident == nullptr) return MacroError::spanning(whole, "Must have specified ident");
  String name = option_name(*ident);
  const syntax::Lit* lit = item.value->lit();
  if (lit == nullptr) return MacroError::spanning(printed(*item.value), "Must be a literal");
  // The setters are given just the literal's span, while the errors raised here about the name
  // blame the whole item.
  Span span = lit->span();
  if (name == "worker_threads") return config.set_worker_threads(*lit, span);
  if (name == "flavor") return config.set_flavor(*lit, span);
  if (name == "start_paused") return config.set_start_paused(*lit, span);
  if (name == "core_threads") {
    return MacroError::spanning(whole, "Attribute `core_threads` is renamed to `worker_threads`");
  }
  if (name == "crate") return config.set_crate_name(*lit, span);
  return unknown_attribute(whole, name);
}

// A name without a value is never an option; the message says what to write.
MacroError path_option(const Configuration& config, const syntax::Path& path) {
  const TokenStream tokens = printed(path);
  const Ident* ident = path.get_ident();
  if (ident == nullptr) return MacroError::spanning(tokens, "Must have specified ident");
  String name = option_name(*ident);
  String macro(config.macro_name());
  if (name == "threaded_scheduler" || name == "multi_thread") {
    return MacroError::spanning(tokens, "Set the runtime flavor with #[" + macro + "(flavor = \"multi_thread\")].");
  }
  if (name == "basic_scheduler" || name == "current_thread" || name == "single_threaded") {
    return MacroError::spanning(tokens,
                                "Set the runtime flavor with #[" + macro + "(flavor = \"current_thread\")].");
  }
  if (name == "flavor" || name == "worker_threads" || name == "start_paused" || name == "crate") {
    return MacroError::spanning(tokens, "The `" + name + "` attribute requires an argument.");
  }
  return unknown_attribute(tokens, name);
}

}  // namespace

Result<ResolvedConfig> build_config(const ItemFn& function, Vec<syntax::Meta> arguments, bool for_test,
                                    bool multi_thread_available) {
  // Checked before any option, so a function that lacks `async` gets this error even when its
  // arguments are wrong too.
  if (!function.signature.is_async()) {
    return MacroError::at(function.signature.fn_span(),
                          "the `async` keyword is missing from the function declaration");
  }
  Configuration config(for_test, multi_thread_available);
  for (const syntax::Meta& item : arguments) {
    switch (item.kind) {
      case syntax::MetaKind::List:
        return MacroError::spanning(printed(item), "Unknown attribute inside the macro");
      case syntax::MetaKind::NameValue:
        RILLO_TRY(name_value_option(config, item));
        break;
      case syntax::MetaKind::Path:
        // Returns on the first bare name, even a known one: `flavor` alone gives the message that
        // it requires an argument.
        return path_option(config, item.path);
    }
  }
  return config.build();
}

}  // namespace rillo::entry
