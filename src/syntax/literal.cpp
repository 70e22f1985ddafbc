/*
 * Sorts a literal by the first characters of its source text and decodes its value and suffix from
 * that text on demand. The constructors run classify and store the kind; the accessors later
 * switch on it and read the text again through split_number, string_value or quoted_suffix_start.
 * Lit::of matches a whole token stream, while parse_lit takes one token from a cursor. A negative
 * number is held twice, as two tokens for to_tokens and as one joined string for the helpers that
 * work on text.
 */
#include "syntax/literal.h"

#include "base/platform.h"
#include "base/option.h"

#include "lexer/escape.h"
#include "text/hex.h"

namespace rillo::syntax {
namespace {

bool starts_with(Str text, Str prefix) { return text.substr(0, prefix.size()) == prefix; }
using hex::is_digit;
using hex::is_hex_digit;
bool is_ident_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }

// How a number's text divides: radix prefix, digits, and the suffix after them.
struct NumberParts {
  unsigned radix = 10;
  Str digits;
  Str suffix;
  bool is_float = false;
};

// Divides without validating: `1_000u32` gives digits `1_000` and suffix `u32`, and `2.5e-3f32`
// gives digits `2.5e-3` and suffix `f32`. The text must start at the number itself, since a
// leading `-` would stop the scan at once and put everything in the suffix.
NumberParts split_number(Str text) {
  NumberParts parts;
  size_t i = 0;
  if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'o' || text[1] == 'b')) {
    parts.radix = text[1] == 'x' ? 16 : text[1] == 'o' ? 8 : 2;
    // Skips the two-character prefix, which stays out of `digits`. Octal and binary scans accept
    // all decimal digits, so `0b12` yields digits `12`; int_value then refuses the 2 against the
    // radix.
    i = 2;
    while (i < text.size() && (text[i] == '_' || (parts.radix == 16 ? is_hex_digit(text[i]) : is_digit(text[i])))) ++i;
    parts.digits = text.substr(2, i - 2);
    parts.suffix = text.substr(i);
    // Leaving here keeps prefixed numbers away from the float rules below: in `0x1f32` the hex
    // scan takes `1f32` as digits, and the result is an integer.
    return parts;
  }
  while (i < text.size() && (is_digit(text[i]) || text[i] == '_')) ++i;
  // `1.5` and `1.` are floats; `1..2` and `1.foo()` are not literals of this token.
  if (i < text.size() && text[i] == '.' && (i + 1 == text.size() || (text[i + 1] != '.' && !is_ident_start(text[i + 1])))) {
    parts.is_float = true;
    ++i;
    while (i < text.size() && (is_digit(text[i]) || text[i] == '_')) ++i;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    // Looks ahead without moving `i`, because an `e` counts as an exponent only if a digit follows
    // the optional sign and underscores. `1e_5` is a float, while `1em` keeps `em` as its suffix.
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    size_t k = j;
    while (k < text.size() && text[k] == '_') ++k;
    if (k < text.size() && is_digit(text[k])) {
      parts.is_float = true;
      i = k;
      while (i < text.size() && (is_digit(text[i]) || text[i] == '_')) ++i;
    }
  }
  parts.digits = text.substr(0, i);
  parts.suffix = text.substr(i);
  // A float suffix alone is enough: `1f32` has neither a point nor an exponent.
  if (parts.suffix == "f16" || parts.suffix == "f32" || parts.suffix == "f64" || parts.suffix == "f128") {
    parts.is_float = true;
  }
  return parts;
}

// Only the opening characters decide, so a kind does not mean the literal is well formed;
// string_value and int_value do their own checks.
LitKind classify(Str text) {
  if (text.empty()) return LitKind::Unclassified;
  if (text[0] == '"' || starts_with(text, "r\"") || starts_with(text, "r#")) return LitKind::Str;
  if (starts_with(text, "b\"") || starts_with(text, "br\"") || starts_with(text, "br#")) return LitKind::ByteStr;
  if (starts_with(text, "b'")) return LitKind::Byte;
  if (text[0] == '\'') return LitKind::Char;
  if (is_digit(text[0])) return split_number(text).is_float ? LitKind::Float : LitKind::Int;
  // A negative number (`-1i32`): one token, or `-` and a number joined by Lit::of.
  if (text[0] == '-' && text.size() > 1 && is_digit(text[1])) return classify(text.substr(1));
  return LitKind::Unclassified;
}

// The value of a string literal, plain or raw, its suffix aside; none when
// it is malformed.
Option<String> string_value(Str text) {
  // Reading the first character needs non-empty text, which str_value ensures by calling this only
  // for LitKind::Str.
  const bool raw = text[0] == 'r';
  const size_t after_hashes = raw ? text.find_first_not_of('#', 1) : 1;
  // For `r##"a"##` the first non-hash is at 3, so `hashes` is 2 and `open` is 3. A plain string
  // gets 0 for both.
  const size_t hashes = (after_hashes == Str::npos ? text.size() : after_hashes) - 1;
  const size_t open = raw ? 1 + hashes : 0;
  // The last quote is the closing one, as a suffix contains no quote. A lone `"` gives close ==
  // open and is refused below.
  const size_t close = text.rfind('"');
  if (open >= text.size() || text[open] != '"' || close == Str::npos || close <= open) return {};
  // A raw string must close with as many hashes as it opened with; whatever follows them is the
  // suffix and is ignored. With no hashes, two empty strings are compared.
  if (text.substr(close + 1, hashes) != String(hashes, '#')) return {};
  String value;
  const auto kind = raw ? lexer::QuoteKind::RawStr : lexer::QuoteKind::Str;
  if (lexer::check_quoted(kind, text.substr(open + 1, close - open - 1), 0, &value)) return {};
  return value;
}

// Where the suffix of a quoted literal starts: after the last quote and any
// hashes of a raw form.
size_t quoted_suffix_start(Str text) {
  // Scans backwards: `b'a'u8` has six characters and stops at 4, leaving `u8`.
  size_t end = text.size();
  while (end > 0 && text[end - 1] != '"' && text[end - 1] != '\'' && text[end - 1] != '#') --end;
  return end;
}

}  // namespace

bool Lit::is_literal(const TokenTree& tree) {
  return tree.literal() != nullptr || is_keyword(tree, "true") || is_keyword(tree, "false");
}

Lit::Lit(Lit&& other) noexcept = default;
Lit& Lit::operator=(Lit&& other) noexcept = default;
Lit::~Lit() = default;

Lit::Lit(const TokenTree& tree)
    : token_(tree), kind_(tree.literal() != nullptr ? classify(tree.literal()->text) : LitKind::Bool) {}

// Members initialise in declaration order, so negative_text_ is complete when classify reads it.
// Declaring kind_ before it would read a string not yet constructed.
Lit::Lit(const Punct& minus, const TokenTree& number)
    : minus_(minus), token_(number), negative_text_("-" + number.literal()->text), kind_(classify(negative_text_)) {}

namespace {

bool is_invisible(const TokenTree& tree) { return tree.group() != nullptr && tree.group()->delimiter() == Delimiter::None; }

// A fragment that a declarative macro substituted (`$v:literal`) is read
// through, as parses read it.
const TokenTree& through_invisible(const TokenTree& tree) {
  // Only groups holding exactly one tree are opened; an empty or longer group is returned as it is
  // and then fails the caller's tests.
  const TokenTree* inner = &tree;
  while (is_invisible(*inner) && inner->group()->stream().size() == 1) inner = &inner->group()->stream()[0];
  return *inner;
}

}  // namespace

Option<Lit> Lit::of(const TokenStream& tokens) {
  const TokenStream* visible = &tokens;
  while (visible->size() == 1 && is_invisible((*visible)[0])) visible = &(*visible)[0].group()->stream();
  if (visible->size() == 1 && is_literal((*visible)[0])) return Lit((*visible)[0]);
  if (visible->size() != 2) return NONE;
  // The sign and the number may each sit in an invisible group of their own, so both are unwrapped
  // separately.
  const TokenTree& minus = through_invisible((*visible)[0]);
  const TokenTree& number = through_invisible((*visible)[1]);
  if (!is_punct(minus, '-') || number.literal() == nullptr) return NONE;
  LitKind kind = classify(number.literal()->text);
  // Keeps a `-` before a string, character or other non-number from being taken as a literal.
  if (kind != LitKind::Int && kind != LitKind::Float) return NONE;
  return Lit(*minus.punct(), number);
}

const String& Lit::text() const {
  if (minus_) return negative_text_;
  if (const Literal* literal = token_.literal()) return literal->text;
  // Only `true` and `false` get this far, given the constructor's precondition.
  return token_.ident()->text;
}

void Lit::to_tokens(TokenStream& out) const {
  if (minus_) out.push_back(*minus_);
  out.push_back(token_);
}

Str Lit::suffix() const {
  Str text = this->text();
  switch (kind_) {
    case LitKind::Int:
    case LitKind::Float:
      // The sign is dropped first because split_number would otherwise return all of `-1i32` as
      // the suffix.
      return split_number(text[0] == '-' ? text.substr(1) : text).suffix;
    case LitKind::Str:
    case LitKind::ByteStr:
    case LitKind::Byte:
    case LitKind::Char:
      return text.substr(quoted_suffix_start(text));
    default:
      return {};
  }
}

Result<String> Lit::str_value() const {
  // Stays empty for other kinds, so a wrong kind and a malformed string give the same error.
  Option<String> value;
  if (kind_ == LitKind::Str) value = string_value(text());
  if (!value) return MacroError::at(span(), "invalid string literal");
  return rillo::move(*value);
}

Result<uint64_t> Lit::int_value() const {
  if (kind_ != LitKind::Int) return MacroError::at(span(), "invalid digit found in string");
  if (text()[0] == '-') return MacroError::at(span(), "invalid digit found in string");
  NumberParts parts = split_number(text());
  uint64_t value = 0;
  bool any = false;
  for (char c : parts.digits) {
    if (c == '_') continue;
    unsigned digit = static_cast<unsigned>(hex::digit_value(c));
    if (digit >= parts.radix) return MacroError::at(span(), "invalid digit found in string");
    any = true;
    // Tests before multiplying, so the sum cannot wrap. In radix 10, a value of
    // 1844674407370955161 accepts a next digit of 5, which reaches U64_MAX, and refuses 6.
    if (value > (U64_MAX - digit) / parts.radix) {
      return MacroError::at(span(), "number too large to fit in target type");
    }
    value = value * parts.radix + digit;
  }
  // Reached by `0x` or `0x_`, where no digit follows the prefix.
  if (!any) return MacroError::at(span(), "cannot parse integer from empty string");
  return value;
}

bool is_string_literal(const Literal& literal) { return classify(literal.text) == LitKind::Str; }

Result<Lit> parse_lit(Cursor& cursor) {
  const TokenTree* tree = cursor.peek();
  // One token is examined, so a negative number written as `-` and `1` fails at the `-`, with the
  // cursor unmoved.
  if (tree == nullptr || !Lit::is_literal(*tree)) return cursor.error("expected literal");
  Lit lit(*tree);
  cursor.bump();
  return lit;
}

}  // namespace rillo::syntax
