/*
 * Flattens a token tree into one array of entries and moves index cursors over it. The buffer
 * walks the stream once and stores for each group where its end entry lies, so a group is skipped
 * or entered by index alone. A cursor rests on a real tree or at the end of its scope:
 * construction, bump() and after_invisible() finish with settle(), and the lookahead helpers rely
 * on that when they read the entry at `pos_`. Cursors share the buffer's entries, and the one
 * thing they write there is the is_type mark.
 */
#include "syntax/cursor.h"

#include "tokens/tree_walk.h"

namespace rillo::syntax {

TokenBuffer::TokenBuffer(const TokenStream& stream) {
  TreeWalk walk(stream);
  while (TreeWalk::Step step = walk.next()) {
    if (step.tree == nullptr) {
      // A group's end is known only when the walk leaves it, so its entry is filled in late,
      // through the mark given to enter(). For `a (b) c` the entries are a, group, b, end, c, end,
      // and the group at 1 gets end 3.
      auto end = static_cast<std::uint32_t>(entries_.size());
      entries_.push_back({nullptr, end});
      if (step.left != nullptr) entries_[step.mark].end = end;  // the group's own entry
      continue;
    }
    auto index = static_cast<std::uint32_t>(entries_.size());
    // For a group `index + 1` is a placeholder until its end step. An index is handed on, not a
    // pointer, because push_back may move the entries.
    entries_.push_back({step.tree, index + 1});
    if (const Group* group = step.tree->group()) walk.enter(*group, index);
  }
}

// The last entry closes the stream itself, so its index is the bound and is never read as a tree.
Cursor::Cursor(const TokenBuffer& buffer)
    : Cursor(&buffer.entries(), 0, static_cast<std::uint32_t>(buffer.entries().size() - 1),
             Span::call_site(), 0) {}

Cursor::Cursor(const std::vector<TokenBuffer::Entry>* entries, std::uint32_t pos, std::uint32_t end,
               Span end_span, int depth)
    : entries_(entries), pos_(pos), end_(end), end_span_(end_span), depth_(depth) {
  settle();
}

void Cursor::settle() {
  const auto& entries = *entries_;
  // Loops because invisible groups may be nested, empty or back to back. The bound is tested first
  // so that the scope's own end entry is not stepped over. A null entry before it belongs to an
  // invisible group, since bump() jumps over visible ones whole.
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

const TokenTree* Cursor::peek_nth(std::size_t n) const {
  // Steps a copy instead of adding n to `pos_`, because a group fills several entries but counts
  // as one tree. The cost grows with n.
  Cursor copy = *this;
  for (std::size_t i = 0; i < n && !copy.eof(); ++i) copy.bump();
  return copy.peek();
}

void Cursor::bump() {
  if (eof()) return;
  const auto& entry = (*entries_)[pos_];
  // A visible group at 1 with end 3 moves the cursor to 4, past its contents and end entry.
  pos_ = entry.tree->group() != nullptr ? entry.end + 1 : pos_ + 1;
  settle();
}

bool Cursor::at_punct(char ch) const {
  const TokenTree* tree = peek();
  return tree != nullptr && is_punct(*tree, ch);
}

bool Cursor::at_joint_puncts(std::string_view chars) const {
  Cursor copy = *this;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    const TokenTree* tree = copy.peek();
    const Punct* punct = tree != nullptr ? tree->punct() : nullptr;
    if (punct == nullptr || punct->ch != chars[i]) return false;
    // The last character's spacing is not looked at, so `..` also matches the start of `..=`. A
    // caller that must tell them apart tries the longer operator first.
    if (i + 1 < chars.size() && punct->spacing != Spacing::Joint) return false;
    copy.bump();
  }
  return true;
}

bool Cursor::at_keyword(std::string_view word) const {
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

// Requires at_any_group() to be non-null, as nothing is checked here. This cursor stays before the
// group, so the caller still has to bump it. An empty group gives a cursor already at its end.
Cursor Cursor::enter_group() const {
  const auto& entry = (*entries_)[pos_];
  return Cursor(entries_, pos_ + 1, entry.end, entry.tree->group()->span_close(), depth_ + 1);
}

// settle() steps into an invisible group from the entry just before its first
// token, so that entry tells whether one begins here.
const Group* Cursor::at_invisible_start() const {
  if (eof() || pos_ == 0) return nullptr;
  const auto& entry = (*entries_)[pos_ - 1];
  const Group* group = entry.tree != nullptr ? entry.tree->group() : nullptr;
  // A cursor from enter_invisible() also starts right after the group's entry, but its `end_` is
  // that group's end. Without the last test it would find the same group again and a parse could
  // enter it endlessly.
  if (group == nullptr || group->delimiter() != Delimiter::None || entry.end == end_) return nullptr;
  return group;
}

// Valid only where at_invisible_start() is non-null. Starts at `pos_`, not one further, because
// settle() has already stepped inside.
Cursor Cursor::enter_invisible() const {
  const auto& entry = (*entries_)[pos_ - 1];
  return Cursor(entries_, pos_, entry.end, entry.tree->group()->span_close(), depth_ + 1);
}

std::optional<bool> Cursor::invisible_is_type() const {
  std::uint8_t known = (*entries_)[pos_ - 1].is_type;
  if (known == TokenBuffer::UNKNOWN) return std::nullopt;
  return known == TokenBuffer::YES;
}

void Cursor::record_invisible_is_type(bool is_type) const {
  (*entries_)[pos_ - 1].is_type = is_type ? TokenBuffer::YES : TokenBuffer::NO;
}

Cursor Cursor::after_invisible() const {
  Cursor after = *this;
  after.pos_ = (*entries_)[pos_ - 1].end + 1;
  after.settle();
  return after;
}

TokenStream Cursor::tokens_until(const Cursor& end) const {
  // Works on the entries, so that an invisible group read as a whole is kept
  // as a group; one read only in part gives the tokens read.
  const auto& entries = *entries_;
  // Strictly less, so the end entry itself must have been passed. With group 0, `u8` 1, end 2 and
  // `,` 3, reading `u8` settles at 3 and the group counts as whole; stopping at 1 would not.
  auto whole_invisible = [&](std::uint32_t index) {
    const TokenTree* tree = entries[index].tree;
    const Group* group = tree != nullptr ? tree->group() : nullptr;
    return group != nullptr && group->delimiter() == Delimiter::None && entries[index].end < end.pos_;
  };
  // settle() stepped into invisible groups that begin here; take them back.
  std::uint32_t pos = pos_;
  while (pos > 0 && pos < end.pos_ && whole_invisible(pos - 1) && entries[pos - 1].tree != nullptr) --pos;
  TokenStream out;
  while (pos < end.pos_ && pos < end_) {
    const auto& entry = entries[pos];
    if (entry.tree == nullptr) {
      ++pos;  // the end of an invisible group begun before `pos_`
      continue;
    }
    const Group* group = entry.tree->group();
    if (group != nullptr && group->delimiter() == Delimiter::None && !whole_invisible(pos)) {
      ++pos;
      continue;
    }
    out.push_back(*entry.tree);
    pos = group != nullptr ? entry.end + 1 : pos + 1;
  }
  return out;
}

Span Cursor::span() const {
  const TokenTree* tree = peek();
  if (tree == nullptr) return end_span_;
  if (const Group* group = tree->group()) return group->span_open();
  return tree->span();
}

MacroError Cursor::error(std::string_view message) const {
  if (eof()) return MacroError::at(end_span_, "unexpected end of input, " + std::string(message));
  return MacroError::at(span(), std::string(message));
}

// Empty invisible groups left at the end do not count as tokens, because settle() has already
// passed them.
Status expect_end(const Cursor& cursor) {
  if (!cursor.eof()) return cursor.error("unexpected token");
  return ok_status();
}

}  // namespace rillo::syntax
