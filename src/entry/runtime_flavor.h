#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace rillo::entry {

// The runtime a generated entry function builds.
enum class RuntimeFlavor : std::uint8_t { CurrentThread = 0, MultiThread = 1 };

// The flavour named by the value of a `flavor` option (compared exactly, case
// included), or the message that explains why the text names none. Old and
// mistaken names get a hint.
std::variant<RuntimeFlavor, std::string> runtime_flavor_from_str(std::string_view text);

}  // namespace rillo::entry
