#include "tokens/token_stream.h"

#include <iterator>

namespace rillo {

void TokenStream::append(const TokenStream& other) {
  trees_.insert(trees_.end(), other.trees_.begin(), other.trees_.end());
}

void TokenStream::append(TokenStream&& other) {
  if (trees_.empty()) {
    trees_ = std::move(other.trees_);
  } else {
    trees_.insert(trees_.end(), std::make_move_iterator(other.trees_.begin()),
                  std::make_move_iterator(other.trees_.end()));
  }
  other.trees_.clear();
}

Span TokenTree::span() const {
  return visit([](const auto& tree) -> Span {
    if constexpr (std::is_same_v<std::decay_t<decltype(tree)>, Group>) {
      return tree.span();
    } else {
      return tree.span;
    }
  });
}

}  // namespace rillo
