#include "entry/item_fn.h"

#include "base/vec.h"

#include "entry/statements.h"
#include "syntax/cursor.h"

namespace rillo::entry {
namespace {

bool starts_inner_attribute(const TokenStream& contents, size_t i) {
  // An attribute whose bracket group came in an invisible group is left to
  // the statements: three top-level trees must make one attribute, so that
  // the statements start right after them.
  if (i + 1 >= contents.size() || !is_punct(contents[i], '#') || !is_punct(contents[i + 1], '!')) return false;
  const Group* group = i + 2 < contents.size() ? contents[i + 2].group() : nullptr;
  return group == nullptr || group->delimiter() != Delimiter::None;
}

// The group of `owner` that `target` views, or null: the cursor reads
// `owner` in place and hands out read-only views, while the caller lets the
// body be taken. The body stands at the top level or inside invisible groups,
// which are searched with a stack of their own (never by recursion).
Group* owned_group(TokenStream& owner, const Group* target) {
  Vec<TokenStream*> pending;
  pending.push_back(&owner);
  while (!pending.empty()) {
    TokenStream* level = pending.back();
    pending.pop_back();
    for (TokenTree& tree : *level) {
      Group* group = tree.group();
      if (group == target) return group;
      if (group != nullptr && group->delimiter() == Delimiter::None) pending.push_back(&group->stream());
    }
  }
  return nullptr;
}

}  // namespace

Result<ItemFn> ItemFn::parse(const TokenStream& tokens) { return parse(tokens, nullptr); }

Result<ItemFn> ItemFn::parse_taking_body(TokenStream& tokens) { return parse(tokens, &tokens); }

Result<ItemFn> ItemFn::parse(const TokenStream& tokens, TokenStream* owner) {
  syntax::TokenBuffer buffer(tokens);
  syntax::Cursor cursor(buffer);
  ItemFn item;

  while (cursor.at_punct('#')) {
    RILLO_TRY_ASSIGN(syntax::Attribute attribute, syntax::parse_attribute(cursor, syntax::AttrStyle::Outer));
    item.outer_attributes.push_back(rillo::move(attribute));
  }

  RILLO_TRY_ASSIGN(item.visibility, syntax::parse_visibility(cursor));
  RILLO_TRY_ASSIGN(item.signature, syntax::parse_signature(cursor));

  const Group* body = cursor.at_group(Delimiter::Brace);
  if (body == nullptr) return cursor.error("expected curly braces");
  item.brace_span = DelimSpan::of(*body);

  const TokenStream& contents = body->stream();
  syntax::Cursor inner = cursor.enter_group();
  size_t first = 0;
  while (starts_inner_attribute(contents, first)) {
    RILLO_TRY_ASSIGN(syntax::Attribute attribute, syntax::parse_attribute(inner, syntax::AttrStyle::Inner));
    item.inner_attributes.push_back(rillo::move(attribute));
    first += 3;
  }
  cursor.bump();
  RILLO_TRY(syntax::expect_end(cursor));
  if (const Group* rest = first < contents.size() ? contents[first].group() : nullptr;
      rest != nullptr && rest->is_foreign() && rest->delimiter() == Delimiter::None) {
    item.statements.push_back(TokenStream{*rest});
    item.last_start = rest->span_open();
    item.last_end = rest->span_close();
    return item;
  }
  if (Group* owned = owner != nullptr ? owned_group(*owner, body) : nullptr; owned != nullptr) {
    // The trees move instead of copying.
    item.statements = split_statements(rillo::move(owned->stream()), first);
  } else {
    item.statements = split_statements(contents, first);
  }
  if (!item.statements.empty()) {
    const TokenStream& last = item.statements.back();
    item.last_start = last.front().span();
    item.last_end = last.size() >= 2 ? last.back().span() : item.last_start;
  }
  return item;
}

Vec<const syntax::Attribute*> ItemFn::attrs() const {
  Vec<const syntax::Attribute*> all;
  all.reserve(outer_attributes.size() + inner_attributes.size());
  for (const syntax::Attribute& attribute : outer_attributes) all.push_back(&attribute);
  for (const syntax::Attribute& attribute : inner_attributes) all.push_back(&attribute);
  return all;
}

TokenStream ItemFn::take_body() {
  TokenStream inner;
  size_t size = 0;
  for (const TokenStream& statement : statements) size += statement.size();
  inner.reserve(size);
  for (TokenStream& statement : statements) inner.append(rillo::move(statement));
  statements.clear();
  TokenStream out;
  out.push_back(Group(Delimiter::Brace, rillo::move(inner), brace_span.whole));
  return out;
}

TokenStream ItemFn::into_tokens(TokenStream preamble, TokenStream prologue, TokenStream epilogue) && {
  // Sized once for two trees an attribute, a signature of up to
  // SIGNATURE_ROOM top-level trees and the body.
  constexpr size_t SIGNATURE_ROOM = 16;
  TokenStream out;
  out.reserve(preamble.size() + 2 * (outer_attributes.size() + inner_attributes.size()) + SIGNATURE_ROOM + 1);
  out.append(rillo::move(preamble));
  for (const syntax::Attribute& attribute : outer_attributes) attribute.to_tokens(out);
  for (syntax::Attribute& attribute : inner_attributes) {
    attribute.set_outer();
    attribute.to_tokens(out);
  }
  visibility.to_tokens(out);
  signature.to_tokens(out);
  prologue.append(rillo::move(epilogue));
  out.push_back(Group(Delimiter::Brace, rillo::move(prologue), brace_span.whole));
  return out;
}

}  // namespace rillo::entry
