#pragma once

#include <stdexcept>
#include <string>

namespace rillo {

// Aborts the expansion of a function-like macro with a message, which the
// compiler reports as the failure of that one invocation. Thrown only by the
// select helpers and caught only by whoever drives the call (the bridge, the
// tools).
class MacroPanic : public std::runtime_error {
 public:
  explicit MacroPanic(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace rillo
