#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
  std::string_view macro_name() const;

  // Checks the options against the flavour and the runtimes available.
  Result<ResolvedConfig> build() const;

 private:
  bool multi_thread_available_;
  RuntimeFlavor default_flavor_;
  std::optional<RuntimeFlavor> flavor_;
  std::optional<std::pair<std::uint64_t, Span>> worker_threads_;
  std::optional<std::pair<bool, Span>> start_paused_;
  bool for_test_;
  std::optional<syntax::Path> crate_name_;
};

// Option values. Each fails at `span` with a message naming `option`.
Result<std::uint64_t> parse_int(const syntax::Lit& value, Span span, std::string_view option);
Result<std::string> parse_string(const syntax::Lit& value, Span span, std::string_view option);
Result<bool> parse_bool(const syntax::Lit& value, Span span, std::string_view option);
// The path written inside a string literal; its tokens carry the literal's span.
Result<syntax::Path> parse_path(const syntax::Lit& value, Span span, std::string_view option);

}  // namespace rillo::entry
