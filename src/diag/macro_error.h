#pragma once

#include "base/string.h"

#include "tokens/span.h"
#include "tokens/token_stream.h"

namespace rillo {

// One error of a macro call: a complete message and the spans of the first
// and the last token it blames. The first error found ends the operation that
// met it; errors are never merged.
//
// Its construction, copies, moves and destruction are defined once in
// macro_error.cpp: every error return of every parse builds or moves one, and
// inline, their string handling was expanded at each of them (the core's
// units took a tenth more compiler work). They run once per failed parse,
// never per token.
class MacroError {
 public:
  MacroError(String message, Span start, Span end);
  MacroError(const MacroError& other);
  MacroError(MacroError&& other) noexcept;
  MacroError& operator=(const MacroError& other);
  MacroError& operator=(MacroError&& other) noexcept;
  ~MacroError();

  static MacroError at(Span span, String message);
  // A message written out, without building its string at the call site.
  static MacroError at(Span span, const char* message);

  // Over the tokens a syntax node prints to: from the span of the first
  // top-level tree to that of the last (a group's span covers the group).
  // With no tokens, the error sits at the call site.
  static MacroError spanning(const TokenStream& tokens, String message);

  const String& message() const { return message_; }
  Span start() const { return start_; }
  Span end() const { return end_; }

  // `::core::compile_error!{"message"}`: the path and `!` at `start`, the
  // braces and the string literal at `end`, so that the compiler underlines
  // the whole range.
  TokenStream as_compile_error() const;

  friend bool operator==(const MacroError&, const MacroError&) = default;

 private:
  String message_;
  Span start_;
  Span end_;
};

}  // namespace rillo
