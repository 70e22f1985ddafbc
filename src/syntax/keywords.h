#pragma once

#include <string_view>

namespace rillo::syntax {

// Strict and reserved keywords of the 2018 and later editions; an identifier
// spelled so must be written raw (`r#try`) to be a name.
bool is_reserved_word(std::string_view word);

// `self`, `Self`, `super`, `crate` and `$crate`: keywords that may stand as a
// path segment.
bool is_path_segment_keyword(std::string_view word);

}  // namespace rillo::syntax
