/*
 * Reads a function signature from tokens and prints it back. parse_signature walks a copy of the
 * caller's cursor from the qualifiers to the where clause and stores the copy back only once the
 * whole signature has parsed. Parameters are not turned into trees: the skip helpers find where
 * each one ends, and its tokens are kept with a kind. Printing emits the parameter group as read,
 * so a change to inputs alone does not show in the output.
 */
#include "syntax/signature.h"

#include "syntax/keywords.h"
#include "syntax/lists.h"
#include "syntax/literal.h"

namespace rillo::syntax {

Signature::Signature(Signature&& other) noexcept = default;
Signature& Signature::operator=(Signature&& other) noexcept = default;
Signature::~Signature() = default;

namespace {

// A `self` that begins a path, as in `self::A`, is no receiver; the single colon of `self: T` does
// not rule one out.
bool at_self(const Cursor& cursor) {
  if (!cursor.at_keyword("self")) return false;
  Cursor next = cursor;
  next.bump();
  return !next.at_joint_puncts("::");
}

Option<Ident> eat_keyword(Cursor& cursor, Str word) {
  if (!cursor.at_keyword(word)) return NONE;
  Ident ident = *cursor.at_ident();
  cursor.bump();
  return ident;
}

void bump_n(Cursor& cursor, int n) {
  for (int i = 0; i < n; ++i) cursor.bump();
}

// `self`, `mut self`, `&'a mut self`, each optionally `: Type`; false and
// nothing consumed when no receiver stands here.
Result<bool> skip_receiver(Cursor& cursor) {
  Cursor ahead = cursor;
  bool by_reference = ahead.at_punct('&');
  if (by_reference) {
    ahead.bump();
    if (at_lifetime(ahead)) RILLO_TRY(skip_lifetime(ahead));
  }
  if (ahead.at_keyword("mut")) ahead.bump();
  // A `&` or `mut` read so far may open a pattern such as `mut x: u8`; the caller's cursor has not
  // moved, so skip_typed_param sees it again.
  if (!at_self(ahead)) return false;
  ahead.bump();
  if (!by_reference && at_lone_colon(ahead)) {
    ahead.bump();
    RILLO_TRY(skip_type(ahead, 0, true));
  }
  cursor = ahead;
  return true;
}

// A pattern, `:` and a type. The pattern is taken as written up to the first
// top-level `:` that is not half of a `::`; no pattern has one outside its
// groups.
Status skip_typed_param(Cursor& cursor) {
  bool empty = true;
  while (!at_lone_colon(cursor)) {
    if (cursor.eof() || cursor.at_punct(',')) return cursor.error(empty ? "expected pattern" : "expected `:`");
    // Both halves of `::` go in one round; otherwise the second colon of `A::B(x): T` could be
    // taken for the one before the type.
    if (cursor.at_joint_puncts("::")) cursor.bump();
    cursor.bump();
    empty = false;
  }
  if (empty) return cursor.error("expected pattern");
  cursor.bump();
  if (cursor.at_joint_puncts("...")) {
    bump_n(cursor, 3);
    return ok_status();
  }
  return skip_type(cursor, 0, true);
}

Result<FnArg> parse_fn_arg(Cursor& cursor) {
  Cursor start = cursor;
  RILLO_TRY(skip_outer_attributes(cursor));
  FnArg arg;
  // Tried before the typed form, which would also accept `self: T` and leave the kind at Typed.
  RILLO_TRY_ASSIGN(bool receiver, skip_receiver(cursor));
  if (receiver) {
    arg.kind = FnArg::Kind::Receiver;
  } else if (cursor.at_joint_puncts("...")) {
    arg.kind = FnArg::Kind::Variadic;
    bump_n(cursor, 3);
  } else {
    RILLO_TRY(skip_typed_param(cursor));
  }
  arg.tokens = start.tokens_until(cursor);
  return arg;
}

// Reads inside the group on a cursor of its own, so parse_signature still has to step over the
// parentheses.
Result<Vec<FnArg>> parse_fn_args(const Cursor& group) {
  Cursor cursor = group.enter_group();
  Vec<FnArg> args;
  RILLO_TRY(skip_paren_list(cursor, [&args](Cursor& c) -> Status {
    RILLO_TRY_ASSIGN(FnArg arg, parse_fn_arg(c));
    args.push_back(rillo::move(arg));
    return ok_status();
  }));
  return args;
}

Result<Ident> parse_fn_name(Cursor& cursor) {
  const Ident* ident = cursor.at_ident();
  if (ident == nullptr) return cursor.error("expected identifier");
  // Raw names pass both checks, so `r#fn` is accepted as a name while `fn` is not.
  if (!ident->raw && is_reserved_word(ident->text))
    return cursor.error("expected identifier, found keyword `" + ident->text + "`");
  if (!ident->raw && ident->text == "_") return cursor.error("expected identifier, found reserved identifier `_`");
  Ident name = *ident;
  cursor.bump();
  return name;
}

}  // namespace

void Signature::to_tokens(TokenStream& out) const {
  if (constness) out.push_back(*constness);
  if (asyncness) out.push_back(*asyncness);
  if (unsafety) out.push_back(*unsafety);
  if (abi) {
    out.push_back(abi->extern_token);
    if (abi->name) out.push_back(*abi->name);
  }
  out.push_back(fn_token);
  out.push_back(ident);
  generics.to_tokens(out);
  out.push_back(paren);
  if (output) {
    out.append(output->arrow);
    output->type.to_tokens(out);
  }
  if (where_clause) where_clause->to_tokens(out);
}

Result<Signature> parse_signature(Cursor& cursor) {
  Cursor ahead = cursor;
  Signature sig;
  // The qualifiers are accepted in this order only: `async const fn` eats `async`, then stops at
  // `const` with "expected `fn`".
  sig.constness = eat_keyword(ahead, "const");
  sig.asyncness = eat_keyword(ahead, "async");
  sig.unsafety = eat_keyword(ahead, "unsafe");
  if (auto extern_token = eat_keyword(ahead, "extern")) {
    sig.abi = Abi{*extern_token, NONE};
    if (const Literal* name = ahead.at_literal(); name != nullptr && is_string_literal(*name)) {
      sig.abi->name = *name;
      ahead.bump();
    }
  }
  auto fn_token = eat_keyword(ahead, "fn");
  if (!fn_token) return ahead.error("expected `fn`");
  sig.fn_token = *fn_token;

  RILLO_TRY_ASSIGN(sig.ident, parse_fn_name(ahead));

  RILLO_TRY_ASSIGN(sig.generics, parse_generics(ahead));

  const Group* paren = ahead.at_group(Delimiter::Parenthesis);
  if (paren == nullptr) return ahead.error("expected parentheses");
  RILLO_TRY_ASSIGN(sig.inputs, parse_fn_args(ahead));
  sig.paren = *paren;
  ahead.bump();

  if (ahead.at_joint_puncts("->")) {
    // `ahead` stays on the arrow while `type_start` passes it, which lets tokens_until cut out
    // exactly the two arrow tokens; the type is then read from `type_start`.
    Cursor type_start = ahead;
    bump_n(type_start, 2);
    TokenStream arrow = ahead.tokens_until(type_start);
    RILLO_TRY_ASSIGN(Type type, parse_type(type_start));
    sig.output = ReturnType{rillo::move(arrow), rillo::move(type)};
    ahead = type_start;
  }

  RILLO_TRY_ASSIGN(sig.where_clause, parse_where_clause(ahead));

  cursor = ahead;
  return sig;
}

Result<Group> parse_body_group(Cursor& cursor) {
  const Group* body = cursor.at_group(Delimiter::Brace);
  if (body == nullptr) return cursor.error("expected curly braces");
  Group group = *body;
  cursor.bump();
  return group;
}

}  // namespace rillo::syntax
