#pragma once

#include <cstdint>
#include <span>

#include "properties.h"

// One fuzz input of each target, as a function that gives the first violated
// property, so that unit tests can replay the inputs the fuzzers found.
namespace rillo::fuzz {

using Bytes = std::span<const std::uint8_t>;

// Token trees built from the bytes, fed to every macro of the table.
Violation run_trees(Bytes bytes);

}  // namespace rillo::fuzz
