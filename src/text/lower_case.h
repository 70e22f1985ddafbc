#pragma once

#include "base/string.h"
#include "base/str.h"

namespace rillo::unicode {

// Each character of the UTF-8 text mapped to its simple lower case (`İ` to
// `i` and a combining dot above), as option names are matched; a byte that
// is not UTF-8 is kept as is.
String lower_case(Str name);

}  // namespace rillo::unicode
