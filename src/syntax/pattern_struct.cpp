#include <algorithm>

#include "syntax/pattern_parse.h"

// Struct patterns: `path { field, …, .. }`, fields with outer attributes.
namespace rillo::syntax::pattern_rules {
namespace {

// Outer attributes, `#` and a bracket group each, kept as they stood.
Result<TokenStream> outer_attrs(Cursor& cursor, Depth depth) {
  TokenStream attrs;
  while (cursor.at_punct('#')) {
    Cursor group = cursor;
    group.bump();
    if (group.at_group(Delimiter::Bracket) == nullptr) return group.error("expected `[`");
    RILLO_TRY(check_nesting(*group.peek(), depth.level));
    group.bump();
    attrs.append(cursor.verbatim_until(group));
    cursor = group;
  }
  return attrs;
}

bool is_tuple_index(const Literal& literal) {
  return !literal.text.empty() && std::all_of(literal.text.begin(), literal.text.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
}

bool at_member_colon(const Cursor& cursor) {
  const TokenTree* member = cursor.peek();
  if (member == nullptr) return false;
  const Ident* ident = member->ident();
  const Literal* index = member->literal();
  if (ident != nullptr && is_reserved_word(*ident)) return false;
  if (index != nullptr && !is_tuple_index(*index)) return false;
  if (ident == nullptr && index == nullptr) return false;
  Cursor next = cursor;
  next.bump();
  return next.at_punct(':') && !next.at_joint_puncts("::");
}

// `box` `ref`? `mut`? IDENT, kept as it stood.
Result<Pat> box_shorthand(Cursor& cursor) {
  const Cursor begin = cursor;
  cursor.bump();
  if (cursor.at_keyword("ref")) cursor.bump();
  if (cursor.at_keyword("mut")) cursor.bump();
  const Ident* ident = cursor.at_ident();
  if (ident == nullptr || is_reserved_word(*ident)) return cursor.error("expected identifier");
  cursor.bump();
  return Pat(PatVerbatim{begin.verbatim_until(cursor)});
}

// `ref`? `mut`? IDENT, naming the field.
Result<Pat> shorthand(Cursor& cursor) {
  PatIdent pat;
  binding_mode(cursor, pat);
  const Ident* ident = cursor.at_ident();
  if (ident == nullptr || is_reserved_word(*ident) || is_path_keyword(*ident)) {
    return cursor.error("expected identifier");
  }
  pat.ident = *ident;
  cursor.bump();
  return Pat(std::move(pat));
}

Result<FieldPat> field(Cursor& cursor, TokenStream attrs, Depth depth) {
  FieldPat field;
  field.attrs = std::move(attrs);
  if (at_member_colon(cursor)) {
    field.member = *cursor.peek();
    cursor.bump();
    field.colon = *cursor.peek()->punct();
    cursor.bump();
    Result<Pat> pat = multi(cursor, depth);
    if (!pat) return std::move(pat).error();
    field.pat = std::make_unique<Pat>(std::move(pat).value());
    return field;
  }
  Result<Pat> pat = cursor.at_keyword("box") ? box_shorthand(cursor) : shorthand(cursor);
  if (!pat) return std::move(pat).error();
  field.pat = std::make_unique<Pat>(std::move(pat).value());
  return field;
}

}  // namespace

Result<Pat> struct_pattern(Cursor& cursor, Path path, Depth depth) {
  PatStruct pat{std::move(path), DelimSpan::of(*cursor.at_any_group()), {}, {}, {}, std::nullopt};
  Cursor inner = cursor.enter_group();
  while (!inner.eof()) {
    Result<TokenStream> attrs = outer_attrs(inner, depth);
    if (!attrs) return std::move(attrs).error();
    if (inner.at_joint_puncts("..") && !inner.at_joint_puncts("..=") && !inner.at_joint_puncts("...")) {
      pat.rest_attrs = std::move(attrs).value();
      Punct first = *inner.peek()->punct();
      inner.bump();
      pat.rest = std::pair{first, *inner.peek()->punct()};
      inner.bump();
      RILLO_TRY(expect_end(inner));  // `..` comes last, without a comma
      break;
    }
    Result<FieldPat> next = field(inner, std::move(attrs).value(), depth);
    if (!next) return std::move(next).error();
    pat.fields.push_back(std::move(next).value());
    if (inner.eof()) break;
    if (!inner.at_punct(',')) return inner.error("expected `,`");
    pat.commas.push_back(*inner.peek()->punct());
    inner.bump();
  }
  cursor.bump();
  return Pat(std::move(pat));
}

}  // namespace rillo::syntax::pattern_rules
