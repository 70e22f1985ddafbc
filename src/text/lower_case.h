#pragma once

#include <string>
#include <string_view>

namespace rillo::unicode {

// Each character of the UTF-8 text mapped to its simple lower case (`İ` to
// `i` and a combining dot above), as option names are matched; a byte that
// is not UTF-8 is kept as is.
std::string lower_case(std::string_view name);

}  // namespace rillo::unicode
