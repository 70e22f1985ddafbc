#pragma once

#include "base/option.h"
#include "base/vec.h"

#include "diag/result.h"
#include "syntax/cursor.h"
#include "syntax/generics.h"
#include "syntax/ty.h"
#include "tokens/token_stream.h"

namespace rillo::syntax {

// One entry of a parameter list, attributes included, without its comma.
struct FnArg {
  enum class Kind {
    Receiver,  // `self`, `mut self`, `&'a mut self`, `self: Box<Self>`
    Typed,     // pattern `:` type, also `args: ...`
    Variadic,  // a bare C variadic `...`
  };
  Kind kind = Kind::Typed;
  TokenStream tokens;

  void to_tokens(TokenStream& out) const { out.append(tokens); }
};

// `extern` and its optional string literal.
struct Abi {
  Ident extern_token;
  Option<Literal> name;
};

// `->` (its two tokens as read) and the type after it.
struct ReturnType {
  TokenStream arrow;
  Type type;
};

// `const async unsafe extern "C" fn name<…>(…) -> T where …`, each part
// holding the tokens it was read from.
struct Signature {
  // Moves and destruction defined once in signature.cpp, as Path's are.
  Signature() = default;
  Signature(const Signature& other) = default;
  Signature(Signature&& other) noexcept;
  Signature& operator=(const Signature& other) = default;
  Signature& operator=(Signature&& other) noexcept;
  ~Signature();

  Option<Ident> constness;
  Option<Ident> asyncness;
  Option<Ident> unsafety;
  Option<Abi> abi;
  Ident fn_token;
  Ident ident;  // a raw name keeps raw = true
  Generics generics;
  Group paren;  // the parameter list as read
  Vec<FnArg> inputs;
  Option<ReturnType> output;
  Option<WhereClause> where_clause;

  bool is_async() const { return asyncness.has_value(); }
  Span fn_span() const { return fn_token.span; }
  const Ident& name() const { return ident; }
  bool params_empty() const { return inputs.empty(); }
  // The type after `->` (without the arrow), or null when none is written.
  const Type* return_type() const { return output ? &output->type : nullptr; }
  void remove_async() { asyncness.reset(); }

  // The parts held now, in source order, with their spans.
  void to_tokens(TokenStream& out) const;
};

// A function signature at the cursor, up to where a body would start; the
// cursor moves past it on success only.
Result<Signature> parse_signature(Cursor& cursor);

// The brace group of a function body: "expected curly braces" otherwise.
// The cursor moves past it on success.
Result<Group> parse_body_group(Cursor& cursor);

}  // namespace rillo::syntax
