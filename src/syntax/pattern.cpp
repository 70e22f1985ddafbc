/*
 * Gives pattern trees their ownership: a PatBox holds one heap-allocated Pat, and a Pat keeps its
 * node in raw union storage beside the kind that tells which member is alive. Node's own
 * constructor and destructor do nothing, so the code here starts and ends each node's lifetime by
 * hand. kind_ and the live node must therefore change together.
 */
#include "syntax/pattern.h"

#include <new>
#include <type_traits>
#include <utility>

// The special members of patterns, once for every unit that handles them.
namespace rillo::syntax {

PatBox::PatBox(Pat&& pat) : pat_(new Pat(std::move(pat))) {}

PatBox& PatBox::operator=(PatBox&& other) noexcept {
  // On a self-move, the delete would leave pat_ pointing at the freed pattern.
  if (this != &other) {
    delete pat_;
    pat_ = std::exchange(other.pat_, nullptr);
  }
  return *this;
}

PatBox::~PatBox() { delete pat_; }

template <class T>
void Pat::construct(T&& node) {
  kind_ = T::KIND;
  ::new (static_cast<void*>(&node_)) T(std::move(node));
}

Pat::Pat(PatIdent&& node) { construct(std::move(node)); }
Pat::Pat(PatReference&& node) { construct(std::move(node)); }
Pat::Pat(PatTuple&& node) { construct(std::move(node)); }
Pat::Pat(PatTupleStruct&& node) { construct(std::move(node)); }
Pat::Pat(PatStruct&& node) { construct(std::move(node)); }
Pat::Pat(PatSlice&& node) { construct(std::move(node)); }
Pat::Pat(PatOr&& node) { construct(std::move(node)); }
Pat::Pat(PatParen&& node) { construct(std::move(node)); }
Pat::Pat(PatLit&& node) { construct(std::move(node)); }
Pat::Pat(PatRange&& node) { construct(std::move(node)); }
Pat::Pat(PatPath&& node) { construct(std::move(node)); }
Pat::Pat(PatWild&& node) { construct(std::move(node)); }
Pat::Pat(PatRest&& node) { construct(std::move(node)); }
Pat::Pat(PatMacro&& node) { construct(std::move(node)); }
Pat::Pat(PatConst&& node) { construct(std::move(node)); }
Pat::Pat(PatVerbatim&& node) { construct(std::move(node)); }

// The moves cannot throw: a throwing one would end the compiler.
Pat::Pat(Pat&& other) noexcept : kind_(other.kind_) { construct_from(std::move(other)); }

Pat& Pat::operator=(Pat&& other) noexcept {
  if (this != &other) {
    // Must run before kind_ changes, since destroy() picks the destructor by it.
    destroy();
    kind_ = other.kind_;
    construct_from(std::move(other));
  }
  return *this;
}

Pat::~Pat() { destroy(); }

// Into the union of a Pat whose kind_ is already other's.
void Pat::construct_from(Pat&& other) noexcept {
  Node& node = node_;
  // `other` keeps its kind and a moved-from node, which its own destructor still destroys.
  other.visit([&node]<class T>(T& from) {
    static_assert(std::is_nothrow_move_constructible_v<T>);
    ::new (static_cast<void*>(&node)) T(std::move(from));
  });
}

void Pat::destroy() noexcept {
  visit([]<class T>(T& node) { node.~T(); });
}

}  // namespace rillo::syntax
