/*
 * Wraps a string in double quotes and escapes quotes, backslashes and ASCII control characters.
 */
#include "diag/string_literal.h"

namespace rillo {

std::string string_literal_text(std::string_view value) {
  static constexpr char HEX[] = "0123456789abcdef";
  std::string out;
  out.reserve(value.size() + 2);
  out += '"';
  for (char c : value) {
    // Unsigned, so that UTF-8 bytes from 0x80 up are not negative and pass through unchanged; 0x1b
    // becomes `\x1b`, one hex digit per half.
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          out += "\\x";
          out += HEX[byte >> 4];
          out += HEX[byte & 0xf];
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace rillo
