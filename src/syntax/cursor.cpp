/*
 * Flattens a token stream into one array of entries and walks it with small cursors that are cheap
 * to copy for lookahead. A group's entry is followed by its contents and a closing entry without a
 * tree, and records that entry's index, so a whole group is skipped in one step. Cursors look
 * through groups without delimiters as if their contents stood in the open, while the `invisible`
 * methods let a parser notice such a group and treat it as a unit.
 */
#include "syntax/cursor.h"

#include "tokens/tree_walk.h"

namespace rillo::syntax {

// For `a (b) c` the entries are a, the group, b, end, c, end; the group at index 1 gets `end` 3.
// Entries hold pointers to trees, so the stream must outlive the buffer and its cursors.
TokenBuffer::TokenBuffer(const TokenStream& stream) {
  TreeWalk walk(stream);
  while (TreeWalk::Step step = walk.next()) {
    if (step.tree == nullptr) {
      auto end = static_cast<uint32_t>(entries_.size());
      entries_.push_back({nullptr, end});
      if (step.left != nullptr) entries_[step.mark].end = end;  // the group's own entry
      continue;
    }
    auto index = static_cast<uint32_t>(entries_.size());
    entries_.push_back({step.tree, index + 1});
    if (const Group* group = step.tree->group()) walk.enter(*group, index);
  }
}

// The last entry closes the whole stream and serves as the limit. No delimiter stands there, so
// errors at the end use the call site.
Cursor::Cursor(const TokenBuffer& buffer)
    : Cursor(&buffer.entries(), 0, static_cast<uint32_t>(buffer.entries().size() - 1),
             Span::call_site()) {}

Cursor::Cursor(const Vec<TokenBuffer::Entry>* entries, uint32_t pos, uint32_t end, Span end_span)
    : entries_(entries), pos_(pos), end_(end), end_span_(end_span) {
  settle();
}

// Keeps the rule the other methods rely on: `pos_` is at the limit or on an entry that has a tree
// and is no invisible group. `bump` reads `entry.tree` without a check because of it.
void Cursor::settle() {
  const auto& entries = *entries_;
  while (pos_ < end_) {
    const auto& entry = entries[pos_];
    if (entry.tree == nullptr) {
      ++pos_;  // the end of an invisible group we looked into
      continue;
    }
    const Group* group = entry.tree->group();
    if (group == nullptr || group->delimiter() != Delimiter::None) return;
    ++pos_;
  }
}

bool Cursor::eof() const { return pos_ >= end_; }

const TokenTree* Cursor::peek() const { return eof() ? nullptr : (*entries_)[pos_].tree; }

// Counts as `bump` moves: a delimited group is one tree, and invisible groups do not count. Past
// the end the result is null.
const TokenTree* Cursor::peek_nth(size_t n) const {
  Cursor copy = *this;
  for (size_t i = 0; i < n && !copy.eof(); ++i) copy.bump();
  return copy.peek();
}

void Cursor::bump() {
  if (eof()) return;
  const auto& entry = (*entries_)[pos_];
  // `end` is the index of the closing entry, so one more lands behind the group.
  pos_ = entry.tree->group() != nullptr ? entry.end + 1 : pos_ + 1;
  settle();
}

bool Cursor::at_punct(char ch) const {
  const TokenTree* tree = peek();
  return tree != nullptr && is_punct(*tree, ch);
}

bool Cursor::at_joint_puncts(Str chars) const {
  Cursor copy = *this;
  for (size_t i = 0; i < chars.size(); ++i) {
    const TokenTree* tree = copy.peek();
    const Punct* punct = tree != nullptr ? tree->punct() : nullptr;
    if (punct == nullptr || punct->ch != chars[i]) return false;
    // Only the characters before the last must be joint, so `::` also matches at the start of
    // `:::`.
    if (i + 1 < chars.size() && punct->spacing != Spacing::Joint) return false;
    copy.bump();
  }
  return true;
}

bool Cursor::at_keyword(Str word) const {
  const TokenTree* tree = peek();
  return tree != nullptr && is_keyword(*tree, word);
}

const Ident* Cursor::at_ident() const {
  const TokenTree* tree = peek();
  return tree != nullptr ? tree->ident() : nullptr;
}

const Literal* Cursor::at_literal() const {
  const TokenTree* tree = peek();
  return tree != nullptr ? tree->literal() : nullptr;
}

const Group* Cursor::at_group(Delimiter delimiter) const {
  const Group* group = at_any_group();
  return group != nullptr && group->delimiter() == delimiter ? group : nullptr;
}

const Group* Cursor::at_any_group() const {
  const TokenTree* tree = peek();
  return tree != nullptr ? tree->group() : nullptr;
}

Option<Punct> Cursor::eat_punct(char ch) {
  if (!at_punct(ch)) return NONE;
  Punct punct = *peek()->punct();
  bump();
  return punct;
}

Option<Ident> Cursor::eat_keyword(Str word) {
  if (!at_keyword(word)) return NONE;
  Ident ident = *peek()->ident();
  bump();
  return ident;
}

// The cursor must be on a group, as `at_group` tells. It does not move itself; the caller bumps
// past the group. The closing delimiter's span becomes the place where running out of input is
// reported.
Cursor Cursor::enter_group() const {
  const auto& entry = (*entries_)[pos_];
  return Cursor(entries_, pos_ + 1, entry.end, entry.tree->group()->span_close());
}

// settle() steps into an invisible group from the entry just before its first
// token, so that entry tells whether one begins here.
const Group* Cursor::at_invisible_start() const {
  if (eof() || pos_ == 0) return nullptr;
  const auto& entry = (*entries_)[pos_ - 1];
  const Group* group = entry.tree != nullptr ? entry.tree->group() : nullptr;
  // A cursor from `enter_invisible` keeps its position and has this group's end as its limit. The
  // last test stops it from finding the same group again, which would let a recursive parser
  // descend forever.
  if (group == nullptr || group->delimiter() != Delimiter::None || entry.end == end_) return nullptr;
  return group;
}

// Call only after `at_invisible_start` returned a group. `pos_` is already on its first tree, so
// only the limit changes.
Cursor Cursor::enter_invisible() const {
  const auto& entry = (*entries_)[pos_ - 1];
  return Cursor(entries_, pos_, entry.end, entry.tree->group()->span_close());
}

// NONE until an answer is recorded. The answer lives in the buffer's entry, so other cursors on
// the same buffer see it too, including ones copied earlier for backtracking.
Option<bool> Cursor::invisible_is_type() const {
  uint8_t known = (*entries_)[pos_ - 1].is_type;
  if (known == TokenBuffer::UNKNOWN) return NONE;
  return known == TokenBuffer::YES;
}

void Cursor::record_invisible_is_type(bool is_type) const {
  (*entries_)[pos_ - 1].is_type = is_type ? TokenBuffer::YES : TokenBuffer::NO;
}

// Leaves the group as a whole, where `bump` would pass just one tree inside it.
Cursor Cursor::after_invisible() const {
  Cursor after = *this;
  after.pos_ = (*entries_)[pos_ - 1].end + 1;
  after.settle();
  return after;
}

// A group is reported at its opening delimiter rather than over its full extent.
Span Cursor::span() const {
  const TokenTree* tree = peek();
  if (tree == nullptr) return end_span_;
  if (const Group* group = tree->group()) return group->span_open();
  return tree->span();
}

MacroError Cursor::error(Str message) const {
  if (eof()) return MacroError::at(end_span_, "unexpected end of input, " + String(message));
  return MacroError::at(span(), String(message));
}

Status expect_end(const Cursor& cursor) {
  if (!cursor.eof()) return cursor.error("unexpected token");
  return ok_status();
}

// A depth equal to MAX_NESTING still passes. `clean_pattern_macro` recognizes this error by
// comparing its text, so the message must stay exactly NESTING_MESSAGE.
Status check_depth(const Cursor& cursor, int depth) {
  if (depth > MAX_NESTING) return MacroError::at(cursor.span(), String(NESTING_MESSAGE));
  return ok_status();
}

}  // namespace rillo::syntax
