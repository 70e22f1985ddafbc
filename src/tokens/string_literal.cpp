/*
 * Builds the quoted source text of a string literal in two ways that share one set of short
 * escapes. One works byte by byte; the other decodes whole characters, since its choice depends on
 * the code point. Both try a short escape first, then a numeric one, and otherwise copy the input.
 */
#include "tokens/string_literal.h"

#include "text/hex.h"
#include "text/unicode_tables.h"
#include "text/utf8.h"

namespace rillo {
namespace {

// The escape of a backslash and one character that Rust writes for `c`, if
// it has one; `'` has one only when `single_quote` is set.
const char* short_escape(char32_t c, bool single_quote) {
  switch (c) {
    case '"': return "\\\"";
    case '\\': return "\\\\";
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    case '\0': return "\\0";
    case '\'': return single_quote ? "\\'" : nullptr;
    default: return nullptr;
  }
}

}  // namespace

String string_literal_text(Str value) {
  String out;
  out.reserve(value.size() + 2);
  out += '"';
  for (char c : value) {
    // Unsigned, so that bytes from 0x80 up do not compare as below 0x20 where char is signed.
    auto byte = static_cast<unsigned char>(c);
    if (const char* escape = short_escape(byte, false)) {
      out += escape;
    } else if (byte < 0x20 || byte == 0x7f) {
      hex::append_byte_escape(out, byte);
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

String debug_string_literal_text(Str text) {
  String out;
  out.reserve(text.size() + 2);
  out += '"';
  // The condition excludes the end of the text, the one place where decode gives length 0, so each
  // pass advances.
  for (size_t i = 0; i < text.size();) {
    utf8::Decoded d = utf8::decode(text, i);
    if (const char* escape = short_escape(d.ch, true)) {
      out += escape;
    } else if (unicode::is_grapheme_extend(d.ch) || !unicode::is_printable(d.ch)) {
      hex::append_unicode_escape(out, d.ch);
    } else {
      out.append(text.substr(i, d.length));
    }
    i += d.length;
  }
  out += '"';
  return out;
}

}  // namespace rillo
