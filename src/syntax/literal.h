#pragma once

#include "base/platform.h"
#include "base/option.h"
#include "base/string.h"
#include "base/str.h"

#include "diag/result.h"
#include "syntax/cursor.h"
#include "tokens/token_stream.h"

namespace rillo::syntax {

// Literal kinds. `Unclassified` holds forms read here only as source text,
// such as C strings (`c"…"`) and anything else the lexer lets through.
enum class LitKind : uint8_t { Str, ByteStr, Byte, Char, Int, Float, Bool, Unclassified };

// One literal as written: a Literal token, the identifier `true`/`false`, or
// a negative number, `-` and a number literal.
class Lit {
 public:
  // True for a Literal token and for the identifiers `true` and `false`.
  static bool is_literal(const TokenTree& tree);
  // Precondition: is_literal(tree).
  explicit Lit(const TokenTree& tree);
  // Moves and destruction defined once in literal.cpp, as Path's are.
  Lit(const Lit& other) = default;
  Lit(Lit&& other) noexcept;
  Lit& operator=(const Lit& other) = default;
  Lit& operator=(Lit&& other) noexcept;
  ~Lit();
  // The literal that `tokens` are exactly, if any. A negative number counts:
  // the compiler hands a negative literal token that another macro built
  // (`Literal::i64_unsuffixed(-2)`) to the next macro as `-` and the number.
  static Option<Lit> of(const TokenStream& tokens);

  LitKind kind() const { return kind_; }
  // The token's span; for a negative number, the span of its `-`.
  Span span() const { return minus_ ? minus_->span : token_.span(); }
  // The source text, prefix and suffix included (`true` for a boolean, `-2`
  // for a negative number).
  const String& text() const;
  // The suffix after a number or a quoted form (`u8` in `4u8`), else empty.
  Str suffix() const;

  // A string literal's value: escapes resolved, a raw string's content.
  Result<String> str_value() const;
  // A boolean literal's value.
  bool bool_value() const { return kind_ == LitKind::Bool && text() == "true"; }
  // An integer literal's value in any radix, `_` and suffix ignored.
  Result<uint64_t> int_value() const;

  void to_tokens(TokenStream& out) const;

 private:
  Lit(const Punct& minus, const TokenTree& number);

  Option<Punct> minus_;
  TokenTree token_;
  String negative_text_;  // `-` and the number's text, when minus_ is set
  LitKind kind_;
};

// A string literal token, plain or raw (the ABI of `extern "C"`).
bool is_string_literal(const Literal& literal);

// A literal at the cursor, which moves past it; else "expected literal".
Result<Lit> parse_lit(Cursor& cursor);

}  // namespace rillo::syntax
