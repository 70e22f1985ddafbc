#pragma once

#include <string>
#include <string_view>

namespace rillo {

// The source text of a plain string literal whose value is `value`: quotes,
// backslashes and control characters escaped, everything else as is.
std::string string_literal_text(std::string_view value);

}  // namespace rillo
