#pragma once

#include "base/string.h"
#include "base/str.h"

namespace rillo::unicode {

// Well-formed UTF-8 text in Normalization Form C, as rustc normalizes
// identifiers and lifetime names. ASCII text comes back unchanged at once.
String nfc(Str text);

}  // namespace rillo::unicode
