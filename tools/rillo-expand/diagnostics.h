#pragma once

#include <optional>
#include <string>
#include <vector>

#include "sources.h"
#include "tokens/token_stream.h"

namespace rillo::expand {

// A `::core::compile_error!{"…"}` invocation found in a macro's output.
struct CompileError {
  std::string message;  // the string literal's value
  Span start;           // of the leading `:`
  Span end;             // of the brace group
};

// Every compile-error invocation in the stream, nested ones included, in
// order.
std::vector<CompileError> find_compile_errors(const TokenStream& stream);

// Where call-site spans point: the invoking attribute's range, when there is
// one.
struct CallSite {
  const SourceText* source = nullptr;
  SourceRange range;
  std::string label;  // how to name the call site when there is no range
};

// The error as rustc shows one: `error: MESSAGE`, ` --> FILE:LINE:COL`, the
// source line and carets under the range from `start`'s start to `end`'s end.
std::string render_error(const std::string& message, Span start, Span end, const Sources& sources,
                         const CallSite& call_site);

}  // namespace rillo::expand
