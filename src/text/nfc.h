#pragma once

#include <string>
#include <string_view>

namespace rillo::unicode {

// Well-formed UTF-8 text in Normalization Form C, as rustc normalizes
// identifiers and lifetime names. ASCII text comes back unchanged at once.
std::string nfc(std::string_view text);

}  // namespace rillo::unicode
