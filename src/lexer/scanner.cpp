/*
 * Scans one raw token at a time from a byte offset. TokenScanner takes the first character, picks
 * a branch by it and up to two characters of lookahead, and moves the cursor past the token;
 * quoted forms then hand their contents to check_quoted. Problems are recorded beside the token
 * instead of stopping the scan, so a caller must look at the failure before using the token. The
 * shebang test reuses the same scanner to tell a shebang line from an inner attribute.
 */
#include "lexer/scanner.h"

#include "base/string.h"

#include "lexer/escape.h"
#include "text/hex.h"
#include "text/unicode_tables.h"
#include "text/utf8.h"
#include "tokens/vocabulary.h"

namespace rillo::lexer {
namespace {

// Unicode's Pattern_White_Space set, not the wider White_Space: a no-break space (U+00A0) is not
// in it and ends up as an unknown start of token.
bool is_whitespace(char32_t c) {
  switch (c) {
    case '\t': case '\n': case '\v': case '\f': case '\r': case ' ':
    case 0x85: case 0x200e: case 0x200f: case 0x2028: case 0x2029:
      return true;
    default:
      return false;
  }
}

bool is_id_start(char32_t c) {
  // `_` has to be listed here because XID_Start does not contain it.
  if (c < 0x80) return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return unicode::is_xid_start(c);
}

bool is_id_continue(char32_t c) {
  if (c < 0x80) return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
  return unicode::is_xid_continue(c);
}

using hex::is_digit;
using hex::is_hex_digit;

// One token's scan, in the manner of rustc's lexer: `first()` is the
// character under the cursor, `bump()` takes it.
class TokenScanner {
 public:
  TokenScanner(Str text, size_t pos) : text_(text), start_(pos), pos_(pos) {}

  // Branch order matters: comments come before punctuation, and the `r`, `b` and `c` forms before
  // plain identifiers, which would otherwise take the prefix letter as a name. At least one
  // character is consumed, so a caller that continues at `end` makes progress.
  Scanned run() {
    char32_t c = bump();
    RawToken& t = result_.token;
    t.start = start_;
    if (c == '/' && first() == '/') {
      line_comment();
    } else if (c == '/' && first() == '*') {
      block_comment();
    } else if (is_whitespace(c)) {
      while (is_whitespace(first()) && !at_end()) bump();
      t.kind = RawKind::Whitespace;
    } else if (c == 'r' && first() == '#' && is_id_start(second())) {
      // `r#` followed by a name start is a raw identifier; `r#"` and `r##` fall through to the raw
      // string branch. This takes the `#`, leaving the cursor on the name's first character.
      bump();
      eat_identifier_rest_after_start();
      t.kind = RawKind::RawIdent;
      check_raw_name(start_ + 2, "identifier");
    } else if (c == 'r' && (first() == '#' || first() == '"')) {
      raw_string(QuoteKind::RawStr);
    } else if (c == 'b' || c == 'c') {
      c_or_byte_string(c);
    } else if (is_id_start(c)) {
      ident_or_unknown_prefix();
    } else if (is_digit(c)) {
      number(c);
    } else if (c == '\'') {
      lifetime_or_char();
    } else if (c == '"') {
      quoted_string(QuoteKind::Str, 1);
    } else if (delimiter_opened_by(c)) {
      t.kind = RawKind::Open;
    } else if (delimiter_closed_by(c)) {
      t.kind = RawKind::Close;
    } else if (is_punct_char(c)) {
      t.kind = RawKind::Punct;
    } else if (c >= 0x80 && unicode::is_emoji(c)) {
      invalid_ident();
    } else {
      String message = "unknown start of token: ";
      if (c >= 0x20 && c < 0x7f) {
        message += static_cast<char>(c);
      } else {
        hex::append_unicode_escape(message, c);
      }
      fail(rillo::move(message), start_, pos_);
    }
    t.end = pos_;
    return rillo::move(result_);
  }

 private:
  Str text_;
  size_t start_;
  size_t pos_;
  // Moved out at the end of run(), so a scanner serves for one token.
  Scanned result_;

  bool at_end() const { return pos_ >= text_.size(); }
  char32_t first() const { return utf8::decode(text_, pos_).ch; }
  // Lookahead goes by characters, not bytes. A decoded length of 0 marks the end of the text, and
  // then the result is 0.
  char32_t second() const {
    size_t n = utf8::decode(text_, pos_).length;
    return n == 0 ? 0 : utf8::decode(text_, pos_ + n).ch;
  }
  char32_t third() const {
    size_t n = utf8::decode(text_, pos_).length;
    if (n == 0) return 0;
    size_t m = utf8::decode(text_, pos_ + n).length;
    return m == 0 ? 0 : utf8::decode(text_, pos_ + n + m).ch;
  }
  char32_t bump() {
    utf8::Decoded d = utf8::decode(text_, pos_);
    pos_ += d.length;
    return d.ch;
  }

  // Keeps the first failure; later ones are dropped.
  void fail(String message, size_t start, size_t end) {
    if (!result_.failure) result_.failure = LexFailure{rillo::move(message), start, end};
  }

  // Takes the character under the cursor unchecked: the caller must have seen that it can start an
  // identifier.
  void eat_identifier_rest_after_start() {
    bump();
    while (!at_end() && is_id_continue(first())) bump();
  }

  // A suffix belongs to the literal's token, so `1u8` is one token.
  void eat_suffix() {
    if (!at_end() && is_id_start(first())) eat_identifier_rest_after_start();
  }

  void line_comment() {
    RawToken& t = result_.token;
    bump();
    // `///` and `//!` are doc comments, but four or more slashes make a plain comment.
    bool doc = first() == '!' || (first() == '/' && second() != '/');
    t.inner = first() == '!';
    size_t end = text_.find('\n', pos_);
    // The newline is left for the next token.
    pos_ = end == Str::npos ? text_.size() : end;
    t.kind = doc ? RawKind::DocComment : RawKind::Whitespace;
    if (doc) set_doc_content(start_ + 3, pos_);
  }

  void block_comment() {
    RawToken& t = result_.token;
    bump();
    bool doc = first() == '!' || (first() == '*' && second() != '*' && second() != '/');
    t.inner = first() == '!';
    size_t depth = 1;
    while (!at_end()) {
      char c = text_[pos_++];
      if (c == '/' && pos_ < text_.size() && text_[pos_] == '*') {
        ++pos_;
        ++depth;
      } else if (c == '*' && pos_ < text_.size() && text_[pos_] == '/') {
        ++pos_;
        if (--depth == 0) break;
      }
    }
    t.kind = doc ? RawKind::DocComment : RawKind::Whitespace;
    if (depth != 0) {
      fail(doc ? "unterminated block doc-comment" : "unterminated block comment", start_, start_ + 2);
      return;
    }
    if (doc) set_doc_content(start_ + 3, pos_ - 2);
  }

  void set_doc_content(size_t from, size_t to) {
    RawToken& t = result_.token;
    t.content_start = from;
    t.content_end = to;
    size_t cr = text_.substr(from, to - from).find('\r');
    // `\r\n` has already become `\n` in the text scanned here, so a `\r` found in the content
    // stands alone.
    if (cr != Str::npos) fail("bare CR not allowed in doc-comment", from + cr, from + cr + 1);
  }

  // Expects the first character to be taken already. A name that touches `#`, `"` or `'` is
  // refused as an unknown prefix: `foo"x"` fails over `foo`, while `foo "x"` is two tokens.
  void ident_or_unknown_prefix() {
    RawToken& t = result_.token;
    while (!at_end() && is_id_continue(first())) bump();
    t.kind = RawKind::Ident;
    char32_t next = first();
    if (!at_end() && (next == '#' || next == '"' || next == '\'')) {
      fail("prefix `" + String(text_.substr(start_, pos_ - start_)) + "` is unknown", start_, pos_);
    } else if (next >= 0x80 && unicode::is_emoji(next)) {
      // Goes on from the cursor with start_ unchanged, so the message shows the name from its
      // beginning.
      invalid_ident();
    }
  }

  // An identifier with emoji in it, which rustc refuses as a whole.
  void invalid_ident() {
    while (!at_end()) {
      char32_t c = first();
      // U+200D is the zero-width joiner that binds several emoji into one, so it must not split
      // the name.
      if (!is_id_continue(c) && !(c >= 0x80 && unicode::is_emoji(c)) && c != 0x200d) break;
      bump();
    }
    result_.token.kind = RawKind::Ident;
    fail("identifiers cannot contain emoji: `" + String(text_.substr(start_, pos_ - start_)) + "`", start_, pos_);
  }

  // Call it once the name has been consumed, as pos_ is taken for its end. The failure covers the
  // whole token, prefix included.
  void check_raw_name(size_t name_start, const char* what) {
    Str name = text_.substr(name_start, pos_ - name_start);
    if (keyword_roles(name) & keyword::NOT_RAW) {
      fail("`" + String(name) + "` cannot be a raw " + what, start_, pos_);
    }
  }

  void c_or_byte_string(char32_t prefix) {
    if (prefix == 'b' && first() == '\'') {
      bump();
      quoted_char(QuoteKind::Byte, 2);
    } else if (first() == '"') {
      bump();
      quoted_string(prefix == 'b' ? QuoteKind::ByteStr : QuoteKind::CStr, 2);
    } else if (first() == 'r' && (second() == '"' || second() == '#')) {
      bump();
      raw_string(prefix == 'b' ? QuoteKind::RawByteStr : QuoteKind::RawCStr);
    } else {
      // There is no `c'…'` form, so `c'` gets here and fails as an unknown prefix.
      ident_or_unknown_prefix();
    }
  }

  // A `"…"` literal whose opening quote ends at `prefix` bytes into the token.
  void quoted_string(QuoteKind kind, size_t prefix) {
    RawToken& t = result_.token;
    t.kind = RawKind::Literal;
    while (!at_end()) {
      char c = text_[pos_++];
      if (c == '"') {
        // For `b"hi"` at byte 10, the prefix is 2 and content starts at 12. The closing quote is
        // byte 14, pos_ is 15, and the length is 15 - 1 - 12 = 2.
        size_t content = start_ + prefix;
        if (auto failure = check_quoted(kind, text_.substr(content, pos_ - 1 - content), content)) {
          fail(failure->message, failure->start, failure->end);
        }
        eat_suffix();
        return;
      }
      // Skips the second half of `\\` and `\"`, so that `"a\"b"` does not end early and `"\\"`
      // ends at its last quote. Other escapes are left to check_quoted.
      if (c == '\\' && pos_ < text_.size() && (text_[pos_] == '\\' || text_[pos_] == '"')) ++pos_;
    }
    fail(kind == QuoteKind::Str       ? "unterminated double quote string"
         : kind == QuoteKind::ByteStr ? "unterminated double quote byte string"
                                      : "unterminated C string",
         start_ + prefix - 1, start_ + prefix);
  }

  // A `'…'` literal; the opening quote ends at `prefix` bytes into the token.
  void quoted_char(QuoteKind kind, size_t prefix) {
    RawToken& t = result_.token;
    t.kind = RawKind::Literal;
    bool terminated = false;
    // One character and then a quote is taken at once, which lets `'/'` through although the loop
    // below stops at `/`. A backslash is excluded because in `'\''` the second quote is escaped.
    if (second() == '\'' && first() != '\\') {
      bump();
      bump();
      terminated = true;
    } else {
      while (!at_end()) {
        char32_t c = first();
        if (c == '\'') {
          bump();
          terminated = true;
          break;
        }
        // Stopping at `/` or a line end keeps an unclosed quote from running on to some quote much
        // further down.
        if (c == '/' || (c == '\n' && second() != '\'')) break;
        // Takes the backslash here and the escaped character below, so `\'` does not close the
        // literal.
        if (c == '\\') bump();
        bump();
      }
    }
    if (!terminated) {
      fail(kind == QuoteKind::Byte ? "unterminated byte constant" : "unterminated character literal", start_,
           start_ + prefix);
      return;
    }
    size_t content = start_ + prefix;
    if (auto failure = check_quoted(kind, text_.substr(content, pos_ - 1 - content), content)) {
      fail(failure->message, failure->start, failure->end);
    }
    eat_suffix();
  }

  // After the `r` of `r"`, `br"`, `cr"`: hashes, the quoted text, as many hashes.
  void raw_string(QuoteKind kind) {
    RawToken& t = result_.token;
    t.kind = RawKind::Literal;
    size_t hashes = 0;
    while (first() == '#') {
      bump();
      ++hashes;
    }
    // The cursor is still on the opening quote, so content starts one byte later.
    size_t content = pos_ + 1;
    if (at_end() || first() != '"') {
      fail("found invalid character; only `#` is allowed in raw string delimitation", start_, pos_);
      return;
    }
    bump();
    while (true) {
      size_t quote = text_.find('"', pos_);
      if (quote == Str::npos) {
        pos_ = text_.size();
        fail("unterminated raw string", start_, content);
        return;
      }
      // A quote followed by too few hashes is content, and the search resumes after it. In
      // `r##"a"#b"##` the first inner quote has one hash of two, and the last has both. Hashes
      // beyond the needed number are left for the next token.
      pos_ = quote + 1;
      size_t closing = 0;
      while (closing < hashes && pos_ < text_.size() && text_[pos_] == '#') {
        ++pos_;
        ++closing;
      }
      if (closing == hashes) {
        // Tested only after the closing delimiter matches, so the token spans the whole literal
        // even when it is refused.
        if (hashes > 255) {
          fail("too many `#` symbols: raw strings may be delimited by up to 255 `#` symbols", start_, content);
          return;
        }
        if (auto failure = check_quoted(kind, text_.substr(content, quote - content), content)) {
          fail(failure->message, failure->start, failure->end);
        }
        eat_suffix();
        return;
      }
    }
  }

  void lifetime_or_char() {
    RawToken& t = result_.token;
    // A quote right after one character means a char literal, so `'a'` is a char and `'a` a
    // lifetime. Digits are let in so that `'1x` gets its own message below.
    bool can_be_lifetime = second() != '\'' && (is_id_start(first()) || is_digit(first()));
    if (!can_be_lifetime) {
      quoted_char(QuoteKind::Char, 1);
      return;
    }
    if (first() == 'r' && second() == '#' && is_id_start(third())) {
      bump();
      bump();
      eat_identifier_rest_after_start();
      t.kind = RawKind::RawLifetime;
      check_raw_name(start_ + 3, "lifetime");
      return;
    }
    // Must be read before bump() moves past the character.
    bool starts_with_number = is_digit(first());
    bump();
    while (!at_end() && is_id_continue(first())) bump();
    if (first() == '\'' && !at_end()) {
      // `'ab'`: a char literal of more than one character.
      bump();
      t.kind = RawKind::Literal;
      size_t content = start_ + 1;
      if (auto failure = check_quoted(QuoteKind::Char, text_.substr(content, pos_ - 1 - content), content)) {
        fail(failure->message, failure->start, failure->end);
      }
      return;
    }
    t.kind = RawKind::Lifetime;
    if (starts_with_number) {
      fail("lifetimes cannot start with a number", start_, pos_);
    } else if (first() == '#' && !at_end()) {
      // Reached when no raw name follows: `'r#1` fails as the unknown prefix `'r`.
      fail("prefix `" + String(text_.substr(start_, pos_ - start_)) + "` is unknown", start_, pos_);
    }
  }

  // Returns whether a real digit was seen. Underscores are taken but do not count, so `0x__` has
  // no valid digits.
  bool eat_digits(bool hex) {
    bool any = false;
    while (!at_end()) {
      char32_t c = first();
      if (c == '_') {
        bump();
      } else if (hex ? is_hex_digit(c) : is_digit(c)) {
        any = true;
        bump();
      } else {
        break;
      }
    }
    return any;
  }

  // Takes an optional sign and the digits; false for `1e+`.
  bool eat_exponent() {
    if (first() == '-' || first() == '+') bump();
    return eat_digits(false);
  }

  void number(char32_t first_digit) {
    RawToken& t = result_.token;
    t.kind = RawKind::Literal;
    int base = 10;
    if (first_digit == '0') {
      char32_t c = first();
      if (c == 'b' || c == 'o' || c == 'x') {
        base = c == 'b' ? 2 : c == 'o' ? 8 : 16;
        bump();
        // Binary and octal take all decimal digits here, so that a wrong one can be pointed at
        // later instead of splitting the token.
        if (!eat_digits(base == 16)) {
          fail("no valid digits found for number", start_, pos_);
          eat_suffix();
          return;
        }
      } else if (is_digit(c) || c == '_') {
        eat_digits(false);
      } else if (c != '.' && c != 'e' && c != 'E') {
        // A lone zero with an optional suffix, such as `0u8`, is complete; `0.5` and `0e1` go on
        // to the float part.
        eat_suffix();
        return;
      }
    } else {
      eat_digits(false);
    }
    // Marks the end of the integer digits before a suffix is eaten, so `0b1u8` has only its `1`
    // checked against the base.
    size_t digits_end = pos_;
    bool is_float = false;
    bool empty_exponent = false;
    char32_t c = first();
    // The dot stays out of the number in `1..2` and `1.foo()`, but belongs to it in `1.` and
    // `1.5`.
    if (c == '.' && second() != '.' && !is_id_start(second())) {
      bump();
      is_float = true;
      if (is_digit(first())) {
        eat_digits(false);
        if (first() == 'e' || first() == 'E') {
          bump();
          empty_exponent = !eat_exponent();
        }
      }
    } else if ((c == 'e' || c == 'E') && base != 16) {
      bump();
      is_float = true;
      empty_exponent = !eat_exponent();
    }
    // Eaten before the failures are recorded, so those over the whole literal include its suffix.
    eat_suffix();
    if (empty_exponent) {
      fail("expected at least one digit in exponent", start_, pos_);
    } else if (is_float && base != 10) {
      fail(String(base == 2 ? "binary" : base == 8 ? "octal" : "hexadecimal") + " float literal is not supported",
           start_, pos_);
    } else if (base == 2 || base == 8) {
      for (size_t i = start_ + 2; i < digits_end; ++i) {
        char d = text_[i];
        // `_` must be skipped explicitly, since `'_' - '0'` is 47 and would exceed the base. In
        // `0o78`, 7 passes and 8 - 0 >= 8 fails on that one byte.
        if (d != '_' && d - '0' >= base) {
          fail("invalid digit for a base " + to_string(base) + " literal", i, i + 1);
          break;
        }
      }
    }
  }
};

}  // namespace

Scanned scan_token(Str text, size_t pos) { return TokenScanner(text, pos).run(); }

size_t shebang_length(Str text) {
  if (text.substr(0, 2) != "#!") return 0;
  // `#![attr]` is Rust: the first token after `#!` other than whitespace and
  // plain comments decides.
  size_t pos = 2;
  while (pos < text.size()) {
    Scanned scanned = scan_token(text, pos);
    // A scan failure also means a shebang, as that line need not be valid Rust: `#!/bin/sh` stops
    // at `/`, while `#! [attr]` skips the space, finds `[` and returns 0.
    if (scanned.failure || scanned.token.kind != RawKind::Whitespace) {
      if (!scanned.failure && text[pos] == '[') return 0;
      break;
    }
    pos = scanned.token.end;
  }
  // The newline is not counted and is later scanned as whitespace.
  size_t end = text.find('\n');
  return end == Str::npos ? text.size() : end;
}

}  // namespace rillo::lexer
