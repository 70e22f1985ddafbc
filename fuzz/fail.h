#pragma once

#include <cstdio>
#include <cstdlib>

#include "properties.h"

namespace rillo::fuzz {

// Ends the fuzzing run on a violated property, so that libFuzzer keeps the
// input that broke it.
inline void abort_on(const Violation& violation) {
  if (!violation) return;
  std::fprintf(stderr, "property violated: %s\n", violation->c_str());
  std::abort();
}

}  // namespace rillo::fuzz
