#pragma once

#include "base/option.h"

#include "diag/result.h"
#include "syntax/cursor.h"
#include "syntax/literal.h"
#include "tokens/token_stream.h"

namespace rillo::syntax {

// An expression kept as the tokens it was read from; only its extent is
// known, not its structure.
class Expr {
 public:
  explicit Expr(TokenStream tokens);
  // Moves and destruction defined once in expr.cpp, as Path's are.
  Expr(const Expr& other) = default;
  Expr(Expr&& other) noexcept;
  Expr& operator=(const Expr& other) = default;
  Expr& operator=(Expr&& other) noexcept;
  ~Expr();

  const TokenStream& tokens() const { return tokens_; }
  // The literal when the expression is exactly one literal (a negative
  // number included, see Lit::of), else null.
  const Lit* lit() const { return lit_ ? &*lit_ : nullptr; }

  void to_tokens(TokenStream& out) const { out.append(tokens_); }

 private:
  TokenStream tokens_;
  Option<Lit> lit_;
};

// Whether the next token may start an expression.
bool can_begin_expr(const Cursor& cursor);

// One expression at the cursor, as long as the tokens can continue it: it
// ends before a top-level `,` or `;`, at the end of the scope, or before the
// first token that cannot follow what came before. "expected expression"
// where none begins. The cursor moves past it on success only.
Result<Expr> parse_expr(Cursor& cursor);

}  // namespace rillo::syntax
