#pragma once

#include <string>
#include <string_view>

namespace rillo::entry {

// An option name as it is matched: each character of the UTF-8 text mapped to
// lower case.
std::string lower_case(std::string_view name);

}  // namespace rillo::entry
