#pragma once

#include "base/str.h"

#include "diag/result.h"
#include "syntax/path.h"
#include "tokens/span.h"

namespace rillo::syntax {

// The path written inside a string literal, such as `"::rillo"`: the value
// split into tokens must form exactly one path as written in a type, with
// nothing after it. Every token of the path, at any depth, carries
// `literal_span`; so does an error.
Result<Path> parse_path_in_string(Str value, Span literal_span);

}  // namespace rillo::syntax
