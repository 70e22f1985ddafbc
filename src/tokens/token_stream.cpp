/*
 * Implements the copying, growing and comparing of token trees. TokenStream passes its work to a
 * vector, while TokenTree manages a union by hand: kind_ names the one live member, and each
 * operation switches on it before touching the storage. Changing a tree's kind therefore means
 * destroying the old member, setting kind_ and constructing the new one, in that order.
 */
#include "tokens/token_stream.h"

#include <type_traits>

namespace rillo {

TokenStream::TokenStream(std::initializer_list<TokenTree> trees) : trees_(trees) {}
TokenStream::TokenStream(const TokenStream& other) = default;
TokenStream::TokenStream(TokenStream&& other) noexcept = default;
TokenStream& TokenStream::operator=(const TokenStream& other) = default;
TokenStream& TokenStream::operator=(TokenStream&& other) noexcept = default;
TokenStream::~TokenStream() = default;

void TokenStream::push_back(TokenTree tree) { trees_.push_back(std::move(tree)); }
void TokenStream::push_back(Group group) { trees_.emplace_back(std::move(group)); }
void TokenStream::push_back(Ident&& ident) { trees_.emplace_back(std::move(ident)); }
void TokenStream::push_back(const Ident& ident) { trees_.emplace_back(ident); }
void TokenStream::push_back(Punct punct) { trees_.emplace_back(punct); }
void TokenStream::push_back(Literal&& literal) { trees_.emplace_back(std::move(literal)); }
void TokenStream::push_back(const Literal& literal) { trees_.emplace_back(literal); }

void TokenStream::reserve(std::size_t n) { trees_.reserve(n); }
void TokenStream::clear() { trees_.clear(); }
bool operator==(const TokenStream& a, const TokenStream& b) { return a.trees_ == b.trees_; }

void TokenStream::append(const TokenStream& other) {
  trees_.insert(trees_.end(), other.trees_.begin(), other.trees_.end());
}

void TokenStream::append(TokenStream&& other) {
  // An empty stream takes the other's storage, unless it has room of its own.
  if (trees_.empty() && trees_.capacity() < other.trees_.size()) {
    // An empty stream with room for 8 trees that is given 5 keeps its own buffer and takes the
    // other branch.
    trees_ = std::move(other.trees_);
  } else {
    trees_.reserve(trees_.size() + other.trees_.size());
    for (TokenTree& tree : other.trees_) trees_.push_back(std::move(tree));
  }
  // After the loop the other stream still holds its moved-from trees; clearing leaves it empty on
  // both paths.
  other.trees_.clear();
}

// Requires first <= size(), or the subtraction wraps around. With 5 trees and first = 3, two are
// moved out and three stay; first == size() gives an empty stream.
TokenStream TokenStream::take_from(std::size_t first) {
  TokenStream taken;
  taken.trees_.reserve(trees_.size() - first);
  for (std::size_t i = first; i < trees_.size(); ++i) taken.trees_.push_back(std::move(trees_[i]));
  trees_.erase(trees_.begin() + static_cast<std::ptrdiff_t>(first), trees_.end());
  return taken;
}

// The moves are declared noexcept: a throwing one would end the compiler.
static_assert(std::is_nothrow_move_constructible_v<Group> && std::is_nothrow_move_assignable_v<Group> &&
              std::is_nothrow_move_constructible_v<Ident> && std::is_nothrow_move_constructible_v<Literal>);

// kind_ has to be set before construct_from, which reads it to pick the member to build.
TokenTree::TokenTree(const TokenTree& other) : kind_(other.kind_) { construct_from(other); }

TokenTree& TokenTree::operator=(const TokenTree& other) {
  if (this != &other) {
    // The copy is complete before the old value is touched, so a failed allocation leaves this
    // tree unchanged, and `other` may be a tree inside this one's own group.
    TokenTree copy(other);
    *this = std::move(copy);
  }
  return *this;
}

TokenTree& TokenTree::operator=(TokenTree&& other) noexcept {
  if (this != &other) {
    // destroy() must still see the old kind_. The member moves cannot throw, so the tree is not
    // left with a tag for a member that was never built.
    destroy();
    kind_ = other.kind_;
    construct_from(std::move(other));
  }
  return *this;
}

// Placement new into raw storage: no member may be live here, as its destructor would not run.
void TokenTree::construct_from(const TokenTree& other) {
  switch (kind_) {
    case Kind::Group:
      ::new (&group_) Group(other.group_);
      break;
    case Kind::Ident:
      ::new (&ident_) Ident(other.ident_);
      break;
    case Kind::Punct:
      ::new (&punct_) Punct(other.punct_);
      break;
    case Kind::Literal:
      ::new (&literal_) Literal(other.literal_);
      break;
  }
}

bool operator==(const TokenTree& a, const TokenTree& b) {
  // Past this check both unions hold the same member, so reading it from each is valid. The
  // members' own comparisons include spans, so equal text with different spans is unequal.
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
      break;
  }
  return literal_.span;
}

}  // namespace rillo
