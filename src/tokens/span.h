#pragma once

#include "base/platform.h"

namespace rillo {

// An opaque handle to a source region. The core only copies spans from its
// input to its output; whoever drives a macro call (the compiler bridge, the
// lexer-based tools) owns the table that gives handles a meaning. Handle 0 is
// reserved for the call site of the macro being expanded.
class Span {
 public:
  constexpr Span() = default;

  static constexpr Span call_site() { return Span(); }
  static constexpr Span from_handle(uint32_t handle) {
    Span span;
    span.handle_ = handle;
    return span;
  }

  constexpr uint32_t handle() const { return handle_; }
  constexpr bool is_call_site() const { return handle_ == 0; }

  friend constexpr bool operator==(Span, Span) = default;

 private:
  uint32_t handle_ = 0;
};

}  // namespace rillo
