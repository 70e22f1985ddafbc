/*
 * Checks the content between a literal's quotes and, when `value` is not null, decodes it there.
 * Char and byte literals go to check_char; the other kinds are scanned in one pass that hands
 * backslashes of non-raw kinds to EscapeChecker, and control or non-ASCII characters to
 * check_plain_char. The first failure ends the check, leaving in `value` what was decoded so far.
 * Positions count within the content, and `offset`, where the content starts, is added when a
 * failure is made.
 */
#include "lexer/escape.h"

#include "base/string.h"

#include "text/hex.h"
#include "text/utf8.h"

namespace rillo::lexer {
namespace {

using hex::digit_value;
using hex::is_hex_digit;

bool is_byte_kind(QuoteKind kind) {
  return kind == QuoteKind::Byte || kind == QuoteKind::ByteStr || kind == QuoteKind::RawByteStr;
}

bool is_c_kind(QuoteKind kind) { return kind == QuoteKind::CStr || kind == QuoteKind::RawCStr; }

bool is_char_kind(QuoteKind kind) { return kind == QuoteKind::Char || kind == QuoteKind::Byte; }

constexpr const char* NUL_IN_C_STRING = "null characters in C string literals are not supported";

// Checks the escape at content[i] == '\\'; on success sets `i` past it and
// appends its value to `value` when there is one.
class EscapeChecker {
 public:
  EscapeChecker(QuoteKind kind, Str content, size_t offset, String* value)
      : kind_(kind), content_(content), offset_(offset), value_(value) {}

  Option<LexFailure> escape(size_t& i) {
    size_t start = i;
    char32_t c = at(i + 1);
    // Right for escape letters of one byte. The unknown-escape path below sets `i` again from the
    // character's real length: for `\é` it ends at start + 3.
    i += 2;
    switch (c) {
      case 'n': return emit('\n');
      case 'r': return emit('\r');
      case 't': return emit('\t');
      case '\\': case '\'': case '"':
        return emit(c);
      case '0':
        if (is_c_kind(kind_)) return fail(NUL_IN_C_STRING, start, i);
        return emit(0);
      case 'x':
        return hex_escape(start, i);
      case 'u':
        return unicode_escape(start, i);
      case '\r':
        // A CR continues the line only as part of CR LF; alone it is an unknown escape.
        if (at(i) != '\n') break;
        ++i;
        [[fallthrough]];
      case '\n':
        if (!is_char_kind(kind_)) {
          // A line continuation skips the whitespace that follows.
          while (i < content_.size() &&
                 (content_[i] == ' ' || content_[i] == '\t' || content_[i] == '\n' || content_[i] == '\r')) {
            ++i;
          }
          // Nothing is emitted, so `a`, a backslash, a newline, two spaces and `b` decode to `ab`.
          return NONE;
        }
        break;
      default:
        break;
    }
    // The length test tells a backslash that ends the content from one before a real NUL
    // character, which is reported as an unknown escape.
    if (c == 0 && start + 1 >= content_.size()) return fail("unterminated escape", start, start + 1);
    size_t length = utf8::decode(content_, start + 1).length;
    i = start + 1 + length;
    // rustc points at the character after the backslash.
    start += 1;
    String message = "unknown character escape: `";
    if (c == '\n') {
      message += "\\n";
    } else {
      utf8::append(message, c);
    }
    message += '`';
    return fail(rillo::move(message), start, i);
  }

 private:
  QuoteKind kind_;
  Str content_;
  size_t offset_;
  String* value_;

  char32_t at(size_t i) const { return utf8::decode(content_, i).ch; }

  // Writes `c` as UTF-8, so it suits code points; a byte above 0x7f must not come through here.
  Option<LexFailure> emit(char32_t c) {
    if (value_ != nullptr) utf8::append(*value_, c);
    return NONE;
  }

  Option<LexFailure> fail(String message, size_t start, size_t end) const {
    return LexFailure{rillo::move(message), offset_ + start, offset_ + end};
  }

  // `i` enters at the first digit. Exactly two are read: `\x41` gives 4 * 16 + 1 = 65, an `A`.
  Option<LexFailure> hex_escape(size_t start, size_t& i) {
    int value = 0;
    for (int k = 0; k < 2; ++k) {
      char32_t d = at(i);
      if (i >= content_.size() || !is_hex_digit(d)) {
        // Running into the end or a quote means a digit is lacking, so the whole escape is blamed;
        // otherwise just the offending character is.
        if (i >= content_.size() || d == '"' || d == '\'') {
          return fail("numeric character escape is too short", start, i);
        }
        return fail("invalid character in numeric character escape", i, i + utf8::decode(content_, i).length);
      }
      value = value * 16 + digit_value(d);
      ++i;
    }
    // Char and string literals hold text, so `\x7f` is their limit; byte and C kinds go up to
    // `\xff`.
    if (value > 0x7f && !is_byte_kind(kind_) && !is_c_kind(kind_)) {
      return fail("out of range hex escape", start, i);
    }
    if (value == 0 && is_c_kind(kind_)) return fail(NUL_IN_C_STRING, start, i);
    // emit would turn 0xff into the two bytes C3 BF, so a high byte is appended directly.
    if (value > 0x7f && value_ != nullptr) {
      *value_ += static_cast<char>(value);  // a byte
      return NONE;
    }
    return emit(static_cast<char32_t>(value));
  }

  Option<LexFailure> unicode_escape(size_t start, size_t& i) {
    if (at(i) != '{') return fail("incorrect unicode escape sequence", start, i);
    ++i;
    // An underscore may separate digits but not come first.
    if (at(i) == '_') return fail("invalid start of unicode escape", i, i + 1);
    if (at(i) == '}') return fail("empty unicode escape", start, i + 1);
    uint32_t value = 0;
    int digits = 0;
    while (true) {
      if (i >= content_.size()) return fail("unterminated unicode escape", start, i);
      char32_t d = at(i);
      if (d == '}') break;
      if (d == '_') {
        ++i;
        continue;
      }
      if (!is_hex_digit(d)) {
        if (d == '"' || d == '\'') return fail("unterminated unicode escape", start, i);
        return fail("invalid character in unicode escape", i, i + utf8::decode(content_, i).length);
      }
      // Leading zeros count too. Stopping at six digits keeps `value` at 0xffffff or less, so it
      // cannot overflow. The failure then runs past the closing brace if there is one.
      if (++digits > 6) {
        while (i < content_.size() && at(i) != '}') ++i;
        return fail("overlong unicode escape", start, i < content_.size() ? i + 1 : i);
      }
      value = value * 16 + static_cast<uint32_t>(digit_value(d));
      ++i;
    }
    ++i;  // the closing brace
    // Tested after the braces and digits, so a malformed escape in a byte literal gets its syntax
    // error first.
    if (is_byte_kind(kind_)) {
      return fail(kind_ == QuoteKind::Byte ? "unicode escape in byte literal" : "unicode escape in byte string",
                  start, i);
    }
    if (value > 0x10ffff) return fail("invalid unicode character escape", start, i);
    // Surrogates are not characters and have no valid UTF-8 form.
    if (value >= 0xd800 && value <= 0xdfff) return fail("invalid unicode character escape", start, i);
    if (value == 0 && is_c_kind(kind_)) return fail(NUL_IN_C_STRING, start, i);
    return emit(static_cast<char32_t>(value));
  }
};

Option<LexFailure> check_plain_char(QuoteKind kind, char32_t c, size_t start, size_t end) {
  const bool raw = kind == QuoteKind::RawStr || kind == QuoteKind::RawByteStr || kind == QuoteKind::RawCStr;
  if (c == '\r') {
    String message = raw ? "bare CR not allowed in raw string" : "bare CR not allowed in string, use \\r instead";
    return LexFailure{rillo::move(message), start, end};
  }
  if (is_byte_kind(kind) && c >= 0x80) {
    const char* message = kind == QuoteKind::Byte       ? "non-ASCII character in byte literal"
                          : kind == QuoteKind::ByteStr ? "non-ASCII character in byte string literal"
                                                       : "non-ASCII character in raw byte string literal";
    return LexFailure{message, start, end};
  }
  if (is_c_kind(kind) && c == 0) return LexFailure{NUL_IN_C_STRING, start, end};
  return NONE;
}

Option<LexFailure> check_char(QuoteKind kind, Str content, size_t offset, String* value) {
  if (content.empty()) return LexFailure{"empty character literal", offset, offset};
  size_t i = 0;
  char32_t c = utf8::decode(content, 0).ch;
  if (c == '\\') {
    EscapeChecker checker(kind, content, offset, value);
    if (auto failure = checker.escape(i)) return failure;
  } else {
    i = utf8::decode(content, 0).length;
    // A CR is not listed because check_plain_char rejects it with its own message.
    if (c == '\n' || c == '\t' || c == '\'') {
      String message = "character constant must be escaped: `";
      message += c == '\n' ? "\\n" : c == '\t' ? "\\t" : "'";
      message += '`';
      return LexFailure{rillo::move(message), offset, offset + i};
    }
    if (auto failure = check_plain_char(kind, c, offset, offset + i)) return failure;
    if (value != nullptr) value->append(content.substr(0, i));
  }
  if (i < content.size()) {
    // Over the whole literal, prefix included; rustc words it so for bytes too.
    size_t start = offset - (kind == QuoteKind::Byte ? 2 : 1);
    // For `b'ab'` starting at 0, `offset` is 2 and the range runs from 0 to 2 + 2 + 1 = 5, closing
    // quote included.
    return LexFailure{"character literal may only contain one codepoint", start, offset + content.size() + 1};
  }
  return NONE;
}

}  // namespace

Option<LexFailure> check_quoted(QuoteKind kind, Str content, size_t offset,
                                       String* value) {
  if (is_char_kind(kind)) return check_char(kind, content, offset, value);
  const bool raw = kind == QuoteKind::RawStr || kind == QuoteKind::RawByteStr || kind == QuoteKind::RawCStr;
  EscapeChecker checker(kind, content, offset, value);
  size_t i = 0;
  size_t plain = 0;  // where the characters not yet appended to `value` start
  while (i < content.size()) {
    auto b = static_cast<unsigned char>(content[i]);
    if (b == '\\' && !raw) {
      // The pending plain run goes in before the escape adds its value, which keeps the order. For
      // `a\nb`, `a` is copied here, the newline is emitted, `plain` becomes 3 and the tail `b` is
      // copied after the loop.
      if (value != nullptr) value->append(content.substr(plain, i - plain));
      if (auto failure = checker.escape(i)) return failure;
      plain = i;
      continue;
    }
    // No check applies to these bytes, so they skip decoding. A backslash in a raw literal passes
    // here as an ordinary character.
    if (b >= 0x20 && b < 0x80) {
      ++i;
      continue;
    }
    utf8::Decoded d = utf8::decode(content, i);
    if (auto failure = check_plain_char(kind, d.ch, offset + i, offset + i + d.length)) return failure;
    i += d.length;
  }
  // Copies the run after the last escape, which for a raw literal is the whole content.
  if (value != nullptr) value->append(content.substr(plain));
  return NONE;
}

}  // namespace rillo::lexer
