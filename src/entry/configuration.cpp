/*
 * Stores the options one at a time and then settles them together. Each setter refuses a second
 * value, parses the literal and stores the result, with its span where `build` may have to blame
 * it. `build` picks the flavor first, because whether `worker_threads` and `start_paused` are
 * allowed depends on it. It changes nothing in the object, so the options stay as the setters left
 * them.
 */
#include "entry/configuration.h"

namespace rillo::entry {
namespace {

String use_flavor_hint(Str option, Str needs, Str macro,
                            Str flavor) {
  return "The `" + String(option) + "` option requires the `" + String(needs) +
         "` runtime flavor. Use `#[" + String(macro) + "(flavor = \"" + String(flavor) + "\")]`";
}

}  // namespace

Configuration::Configuration(bool for_test, bool multi_thread_available)
    : multi_thread_available_(multi_thread_available),
      default_flavor_(for_test ? RuntimeFlavor::CurrentThread : RuntimeFlavor::MultiThread),
      for_test_(for_test) {}

Status Configuration::set_flavor(syntax::Lit value, Span span) {
  if (flavor_) return MacroError::at(span, "`flavor` set multiple times.");
  RILLO_TRY_ASSIGN(String text, parse_string(value, span, "flavor"));
  // The macro returns on an error before it assigns, so a refused flavor leaves `flavor_` empty.
  RILLO_TRY_ASSIGN(flavor_, runtime_flavor_from_str(text, span));
  return ok_status();
}

Status Configuration::set_worker_threads(syntax::Lit value, Span span) {
  if (worker_threads_) return MacroError::at(span, "`worker_threads` set multiple times.");
  RILLO_TRY_ASSIGN(uint64_t count, parse_int(value, span, "worker_threads"));
  // A stored count is therefore at least 1.
  if (count == 0) return MacroError::at(span, "`worker_threads` may not be 0.");
  worker_threads_.emplace(count, span);
  return ok_status();
}

Status Configuration::set_start_paused(syntax::Lit value, Span span) {
  if (start_paused_) return MacroError::at(span, "`start_paused` set multiple times.");
  RILLO_TRY_ASSIGN(bool paused, parse_bool(value, span, "start_paused"));
  start_paused_.emplace(paused, span);
  return ok_status();
}

Status Configuration::set_crate_name(syntax::Lit value, Span span) {
  if (crate_name_) return MacroError::at(span, "`crate` set multiple times.");
  RILLO_TRY_ASSIGN(crate_name_, parse_path(value, span, "crate"));
  return ok_status();
}

Str Configuration::macro_name() const { return for_test_ ? "rillo::test" : "rillo::main"; }

Result<ResolvedConfig> Configuration::build() const {
  ResolvedConfig resolved;
  // With no `flavor` written, `worker_threads = 4` is accepted for `rillo::main`, whose default is
  // multi-thread, if that runtime is available, and refused for `rillo::test`, whose default is
  // current-thread.
  resolved.flavor = flavor_.value_or(default_flavor_);
  if (resolved.flavor == RuntimeFlavor::MultiThread) {
    if (!multi_thread_available_) {
      return MacroError::at(Span::call_site(),
                            flavor_ ? "The runtime flavor `multi_thread` requires the `rt-multi-thread` feature."
                                    : "The default runtime flavor is `multi_thread`, but the `rt-multi-thread` "
                                      "feature is disabled.");
    }
    if (worker_threads_) resolved.worker_threads = worker_threads_->first;
  } else if (worker_threads_) {
    return MacroError::at(worker_threads_->second,
                          use_flavor_hint("worker_threads", "multi_thread", macro_name(), "multi_thread"));
  }
  // Tests whether the option was written, not its value: `start_paused = false` is refused under
  // the multi-thread flavor too.
  if (start_paused_) {
    if (resolved.flavor == RuntimeFlavor::MultiThread) {
      return MacroError::at(start_paused_->second,
                            use_flavor_hint("start_paused", "current_thread", macro_name(), "current_thread"));
    }
    resolved.start_paused = start_paused_->first;
  }
  resolved.crate_name = crate_name_;
  return resolved;
}

}  // namespace rillo::entry
