#pragma once

#include <string>

#include "tokens/span.h"
#include "tokens/token_stream.h"

namespace rillo {

// One error of a macro call: a complete message and the spans of the first
// and the last token it blames. The first error found ends the operation that
// met it; errors are never merged.
class MacroError {
 public:
  MacroError(std::string message, Span start, Span end)
      : message_(std::move(message)), start_(start), end_(end) {}

  static MacroError at(Span span, std::string message) { return MacroError(std::move(message), span, span); }

  // Over the tokens a syntax node prints to: from the span of the first
  // top-level tree to that of the last (a group's span covers the group).
  // With no tokens, the error sits at the call site.
  static MacroError spanning(const TokenStream& tokens, std::string message);

  const std::string& message() const { return message_; }
  Span start() const { return start_; }
  Span end() const { return end_; }

  // `::core::compile_error!{"message"}`: the path and `!` at `start`, the
  // braces and the string literal at `end`, so that the compiler underlines
  // the whole range.
  TokenStream as_compile_error() const;

  friend bool operator==(const MacroError&, const MacroError&) = default;

 private:
  std::string message_;
  Span start_;
  Span end_;
};

}  // namespace rillo
