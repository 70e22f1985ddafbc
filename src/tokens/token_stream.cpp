/*
 * Gives token streams and the tagged union they hold their value semantics. Copying or comparing a
 * stream does the same to its trees, and a group's tree holds a stream in turn, so both recurse
 * through the nesting. A tree's kind_ decides which union member is alive, so it must be set
 * before construct_from runs and must still name the old member when destroy does.
 */
#include "tokens/token_stream.h"

#include "base/utility.h"

namespace rillo {

TokenStream::TokenStream(const TokenStream& other) = default;
TokenStream::TokenStream(TokenStream&& other) noexcept = default;
TokenStream& TokenStream::operator=(const TokenStream& other) = default;
TokenStream& TokenStream::operator=(TokenStream&& other) noexcept = default;
TokenStream::~TokenStream() = default;

void TokenStream::push_back(TokenTree tree) { trees_.push_back(rillo::move(tree)); }
void TokenStream::push_back(Group group) { trees_.emplace_back(rillo::move(group)); }
void TokenStream::push_back(Ident&& ident) { trees_.emplace_back(rillo::move(ident)); }
void TokenStream::push_back(const Ident& ident) { trees_.emplace_back(ident); }
void TokenStream::push_back(Punct punct) { trees_.emplace_back(punct); }
void TokenStream::push_back(Literal&& literal) { trees_.emplace_back(rillo::move(literal)); }
void TokenStream::push_back(const Literal& literal) { trees_.emplace_back(literal); }

void TokenStream::reserve(size_t n) { trees_.reserve(n); }
void TokenStream::clear() { trees_.clear(); }
bool operator==(const TokenStream& a, const TokenStream& b) { return a.trees_ == b.trees_; }

void TokenStream::append(const TokenStream& other) {
  trees_.reserve(trees_.size() + other.trees_.size());
  for (const TokenTree& tree : other.trees_) trees_.push_back(tree);
}

void TokenStream::append(TokenStream&& other) {
  // An empty stream takes the other's storage, unless it has room of its own.
  if (trees_.empty() && trees_.capacity() < other.trees_.size()) {
    trees_ = rillo::move(other.trees_);
  } else {
    // An empty stream with room for 8 trees that receives 5 comes here and keeps its buffer for
    // later pushes.
    trees_.reserve(trees_.size() + other.trees_.size());
    for (TokenTree& tree : other.trees_) trees_.push_back(rillo::move(tree));
  }
  // Moving trees one by one leaves their moved-from shells in `other`; this removes them.
  other.trees_.clear();
}

// `first` must not exceed the size, or the subtraction wraps. With five trees and `first` 3, trees
// 3 and 4 move out and 0 to 2 stay; `first` 5 gives an empty stream.
TokenStream TokenStream::take_from(size_t first) {
  TokenStream taken;
  taken.trees_.reserve(trees_.size() - first);
  for (size_t i = first; i < trees_.size(); ++i) taken.trees_.push_back(rillo::move(trees_[i]));
  trees_.erase(first, trees_.size());
  return taken;
}

TokenTree::TokenTree(const TokenTree& other) : kind_(other.kind_) { construct_from(other); }

TokenTree& TokenTree::operator=(const TokenTree& other) {
  if (this != &other) {
    // Copied before the old member is destroyed, because `other` may lie inside this tree's own
    // group and would go with it.
    TokenTree copy(other);
    *this = rillo::move(copy);
  }
  return *this;
}

TokenTree& TokenTree::operator=(TokenTree&& other) noexcept {
  if (this != &other) {
    destroy();
    kind_ = other.kind_;
    construct_from(rillo::move(other));
  }
  return *this;
}

// The union's storage holds no live member at this point, so each case constructs in place;
// assigning would act on an object that does not exist.
void TokenTree::construct_from(const TokenTree& other) {
  switch (kind_) {
    case Kind::Group:
      RILLO_PLACE(&group_) Group(other.group_);
      break;
    case Kind::Ident:
      RILLO_PLACE(&ident_) Ident(other.ident_);
      break;
    case Kind::Punct:
      RILLO_PLACE(&punct_) Punct(other.punct_);
      break;
    case Kind::Literal:
      RILLO_PLACE(&literal_) Literal(other.literal_);
      break;
  }
}

bool operator==(const TokenTree& a, const TokenTree& b) {
  // The same member may be read from both unions only once their kinds match.
  if (a.kind_ != b.kind_) return false;
  switch (a.kind_) {
    case TokenTree::Kind::Group:
      return a.group_ == b.group_;
    case TokenTree::Kind::Ident:
      return a.ident_ == b.ident_;
    case TokenTree::Kind::Punct:
      return a.punct_ == b.punct_;
    case TokenTree::Kind::Literal:
      break;
  }
  return a.literal_ == b.literal_;
}

Span TokenTree::span() const {
  switch (kind_) {
    case Kind::Group:
      return group_.span();
    case Kind::Ident:
      return ident_.span;
    case Kind::Punct:
      return punct_.span;
    case Kind::Literal:
      // Literal leaves the switch for the final return, so the function returns a value on every
      // path.
      break;
  }
  return literal_.span;
}

}  // namespace rillo
