#pragma once

#include "base/platform.h"
#include "base/option.h"
#include "base/string.h"
#include "base/str.h"
#include "base/utility.h"

#include "diag/result.h"
#include "entry/resolved_config.h"
#include "entry/runtime_flavor.h"
#include "syntax/literal.h"
#include "syntax/path.h"

namespace rillo::entry {

// The options collected while an attribute's arguments are read. Each option
// is set at most once; a failed setter leaves everything as it was.
class Configuration {
 public:
  Configuration(bool for_test, bool multi_thread_available);

  // Each takes the literal written after `=` and that literal's span.
  Status set_flavor(syntax::Lit value, Span span);
  Status set_worker_threads(syntax::Lit value, Span span);
  Status set_start_paused(syntax::Lit value, Span span);
  Status set_crate_name(syntax::Lit value, Span span);

  // "rillo::main" or "rillo::test", as hints and messages name the attribute.
  Str macro_name() const;

  // Checks the options against the flavour and the runtimes available.
  Result<ResolvedConfig> build() const;

 private:
  bool multi_thread_available_;
  RuntimeFlavor default_flavor_;
  Option<RuntimeFlavor> flavor_;
  Option<Pair<uint64_t, Span>> worker_threads_;
  Option<Pair<bool, Span>> start_paused_;
  bool for_test_;
  Option<syntax::Path> crate_name_;
};

// Option values. Each fails at `span` with a message naming `option`.
Result<uint64_t> parse_int(const syntax::Lit& value, Span span, Str option);
Result<String> parse_string(const syntax::Lit& value, Span span, Str option);
Result<bool> parse_bool(const syntax::Lit& value, Span span, Str option);
// The path written inside a string literal; its tokens carry the literal's span.
Result<syntax::Path> parse_path(const syntax::Lit& value, Span span, Str option);

}  // namespace rillo::entry
