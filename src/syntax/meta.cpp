/*
 * Reads meta items in two modes that share one shape: parse_mod_path takes the path, then
 * parse_meta_rest picks the kind from the next token. The caller passes in how a value after `=`
 * is read: parse_meta parses an expression, while parse_attribute_meta collects the remaining
 * tokens. parse_meta_list repeats parse_meta over a whole stream.
 */
#include "syntax/meta.h"

#include "syntax/keywords.h"

namespace rillo::syntax {

Meta::Meta(Meta&& other) noexcept = default;
Meta& Meta::operator=(Meta&& other) noexcept = default;
Meta::~Meta() = default;
namespace {

// Path keywords such as `crate` are let through although other reserved words are not. `r#type`
// passes because it is raw; plain `type` needs `any_word`.
bool is_segment(const Ident& ident, bool any_word) {
  return any_word || ident.raw || !is_reserved_word(ident.text) || is_path_segment_keyword(ident.text);
}

// The cursor must not be at its end, since the peeked token is dereferenced.
void take(Cursor& cursor, TokenStream& out) {
  out.push_back(*cursor.peek());
  cursor.bump();
}

// After the path: a delimited group, `=` and a value, or nothing.
template <class ParseValue>
Result<Meta> parse_meta_rest(Cursor& cursor, Path path, ParseValue parse_value) {
  Meta meta;
  meta.path = rillo::move(path);
  if (const Group* group = cursor.at_any_group()) {
    meta.kind = MetaKind::List;
    meta.group = *group;
    cursor.bump();
  } else if (cursor.at_punct('=')) {
    meta.kind = MetaKind::NameValue;
    meta.eq = *cursor.peek()->punct();
    cursor.bump();
    // On failure the caller's cursor stays beyond the path and the `=`; only parse_mod_path
    // restores its position.
    RILLO_TRY_ASSIGN(meta.value, parse_value(cursor));
  }
  return meta;
}

}  // namespace

// Goes by which optional parts are set, not by `kind`, so the two must be kept in step when a Meta
// is edited.
void Meta::to_tokens(TokenStream& out) const {
  path.to_tokens(out);
  if (group) out.push_back(*group);
  if (eq) out.append(TokenStream{*eq});
  if (value) value->to_tokens(out);
}

Result<Path> parse_mod_path(Cursor& cursor, bool any_word) {
  // All reading is done on a copy, assigned back only at the end, so an error leaves the caller's
  // cursor in place.
  Cursor c = cursor;
  Path path;
  if (c.at_joint_puncts("::")) {
    path.leading_colon = true;
    // `::` is two punctuation tokens, hence two takes.
    take(c, path.tokens);
    take(c, path.tokens);
  }
  const Ident* first = c.at_ident();
  // `_` is no identifier, though it is lexed as one.
  if (first == nullptr || (!any_word && !first->raw && first->text == "_")) return c.error("expected identifier");
  if (!is_segment(*first, any_word)) return c.error("expected identifier, found keyword `" + first->text + "`");
  path.segments.push_back({*first, false});
  take(c, path.tokens);
  while (c.at_joint_puncts("::")) {
    take(c, path.tokens);
    take(c, path.tokens);
    const Ident* ident = c.at_ident();
    if (ident == nullptr || !is_segment(*ident, any_word) || (!any_word && !ident->raw && ident->text == "_")) {
      // A trailing `::`, as in `a::`, ends here.
      return c.error("expected path segment after `::`");
    }
    path.segments.push_back({*ident, false});
    take(c, path.tokens);
  }
  cursor = c;
  return path;
}

Result<Meta> parse_meta(Cursor& cursor) {
  RILLO_TRY_ASSIGN(Path path, parse_mod_path(cursor));
  return parse_meta_rest(cursor, rillo::move(path), [](Cursor& c) -> Result<Expr> {
    // Looks for `#` followed by a bracket group, so that an attribute in value position gets its
    // own message.
    const TokenTree* next = c.peek_nth(1);
    if (c.at_punct('#') && next != nullptr && next->group() != nullptr &&
        next->group()->delimiter() == Delimiter::Bracket) {
      return c.error("unexpected attribute inside of attribute");
    }
    return parse_expr(c);
  });
}

Result<Vec<Meta>> parse_meta_list(const TokenStream& args) {
  TokenBuffer buffer(args);
  Cursor cursor(buffer);
  Vec<Meta> items;
  while (!cursor.eof()) {
    RILLO_TRY_ASSIGN(Meta meta, parse_meta(cursor));
    items.push_back(rillo::move(meta));
    // Ending here allows a last item without a comma; after a trailing comma the loop condition
    // ends the list instead. An empty stream gives an empty list, and `a,,b` fails in parse_meta.
    if (cursor.eof()) break;
    if (!cursor.at_punct(',')) return cursor.error("expected `,`");
    cursor.bump();
  }
  return items;
}

Result<Meta> parse_attribute_meta(Cursor& cursor) {
  RILLO_TRY_ASSIGN(Path path, parse_mod_path(cursor, true));
  return parse_meta_rest(cursor, rillo::move(path), [](Cursor& c) -> Result<Expr> {
    // Only the start of the value is checked. Everything after it is taken unparsed, commas
    // included.
    if (!can_begin_expr(c)) return c.error("expected expression");
    TokenStream tokens;
    while (!c.eof()) take(c, tokens);
    return Expr(rillo::move(tokens));
  });
}

}  // namespace rillo::syntax
