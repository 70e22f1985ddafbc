#include "tokens/string_literal.h"

#include "text/hex.h"

namespace rillo {

std::string string_literal_text(std::string_view value) {
  std::string out;
  out.reserve(value.size() + 2);
  out += '"';
  for (char c : value) {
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
          hex::append_byte_escape(out, byte);
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace rillo
