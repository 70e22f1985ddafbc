/*
 * Parses `#[…]` and `#![…]` into Attribute values and prints them back. `parse_attributes` repeats
 * `parse_attribute` for as long as the lookahead for the wanted style matches. The content is also
 * parsed into a Meta for callers to inspect, but printing goes by the kept bracket group and not
 * by the Meta.
 */
#include "syntax/attribute.h"

namespace rillo::syntax {

Attribute::Attribute(Attribute&& other) noexcept = default;
Attribute& Attribute::operator=(Attribute&& other) noexcept = default;
Attribute::~Attribute() = default;

Attribute::Attribute(Punct pound, Option<Punct> bang, Group brackets, Meta meta, bool is_unsafe)
    : pound_(pound), bang_(bang), brackets_(rillo::move(brackets)), meta_(rillo::move(meta)), is_unsafe_(is_unsafe) {}

// The `#` may have been joint with the `!`; a bracket group follows it now, so it has to stand
// alone.
void Attribute::set_outer() {
  bang_.reset();
  pound_.spacing = Spacing::Alone;
}

void Attribute::to_tokens(TokenStream& out) const {
  out.append(TokenStream{pound_});
  if (bang_) out.append(TokenStream{*bang_});
  out.push_back(brackets_);
}

// Brackets are not required here, so a stray `#` reaches `parse_attribute` and fails there with
// "expected `[`". The inner check does require them, so `#!` without brackets just ends the list.
bool at_outer_attribute(const Cursor& cursor) {
  return cursor.at_punct('#') && !(cursor.peek_nth(1) != nullptr && is_punct(*cursor.peek_nth(1), '!'));
}

bool at_inner_attribute(const Cursor& cursor) {
  const TokenTree* brackets = cursor.peek_nth(2);
  return cursor.at_punct('#') && cursor.peek_nth(1) != nullptr && is_punct(*cursor.peek_nth(1), '!') &&
         brackets != nullptr && brackets->group() != nullptr && brackets->group()->delimiter() == Delimiter::Bracket;
}

Result<Attribute> parse_attribute(Cursor& cursor, AttrStyle style) {
  // All reading happens on this copy, so an error return leaves the caller's cursor where it was.
  Cursor c = cursor;
  if (!c.at_punct('#')) return c.error("expected `#`");
  Punct pound = *c.eat_punct('#');
  Option<Punct> bang;
  if (style == AttrStyle::Inner) {
    bang = c.eat_punct('!');
    if (!bang) return c.error("expected `!`");
  }
  const Group* brackets = c.at_group(Delimiter::Bracket);
  if (brackets == nullptr) return c.error("expected `[`");

  Cursor inside = c.enter_group();
  bool is_unsafe = false;
  // `body` is where the meta is read: the brackets' content, or that of the parentheses after
  // `unsafe`. In the second case `inside` steps past both tokens, so that the later check refuses
  // leftovers such as the `b` in `#[unsafe(a) b]`.
  Cursor body = inside;
  if (inside.at_keyword("unsafe") && inside.peek_nth(1) != nullptr && inside.peek_nth(1)->group() != nullptr &&
      inside.peek_nth(1)->group()->delimiter() == Delimiter::Parenthesis) {
    is_unsafe = true;
    inside.bump();
    body = inside.enter_group();
    inside.bump();
  }
  RILLO_TRY_ASSIGN(Meta meta, parse_attribute_meta(body));
  RILLO_TRY(expect_end(body));
  if (is_unsafe) RILLO_TRY(expect_end(inside));
  Attribute attribute(pound, bang, *brackets, rillo::move(meta), is_unsafe);
  c.bump();
  cursor = c;
  return attribute;
}

Result<Vec<Attribute>> parse_attributes(Cursor& cursor, AttrStyle style) {
  Vec<Attribute> attributes;
  // On an error the attributes read so far are dropped, yet the cursor stays past them, in front
  // of the one that failed.
  while (style == AttrStyle::Outer ? at_outer_attribute(cursor) : at_inner_attribute(cursor)) {
    RILLO_TRY_ASSIGN(Attribute attribute, parse_attribute(cursor, style));
    attributes.push_back(rillo::move(attribute));
  }
  return attributes;
}

}  // namespace rillo::syntax
