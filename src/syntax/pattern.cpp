/*
 * Manages the lifetime of the pattern union and of the box that lets patterns nest. `kind_` tells
 * which union member is alive, and moves and destruction reach that member through visit, so the
 * tag and the live node must agree whenever visit runs.
 */
#include "syntax/pattern.h"

#include "base/utility.h"

// The special members of patterns, once for every unit that handles them.
namespace rillo::syntax {

PatBox::PatBox(Pat&& pat) : pat_(new_object<Pat>(rillo::move(pat))) {}

PatBox& PatBox::operator=(PatBox&& other) noexcept {
  if (this != &other) {
    delete_object(pat_);
    // Leaves `other` empty, so the object has a single owner to delete it.
    pat_ = rillo::exchange(other.pat_, nullptr);
  }
  return *this;
}

PatBox::~PatBox() { delete_object(pat_); }

template <class T>
void Pat::construct(T&& node) {
  // The tag comes from the node's static type, which keeps it matched to the member built next.
  kind_ = T::KIND;
  RILLO_PLACE(&node_) T(rillo::move(node));
}

Pat::Pat(PatIdent&& node) { construct(rillo::move(node)); }
Pat::Pat(PatReference&& node) { construct(rillo::move(node)); }
Pat::Pat(PatTuple&& node) { construct(rillo::move(node)); }
Pat::Pat(PatTupleStruct&& node) { construct(rillo::move(node)); }
Pat::Pat(PatStruct&& node) { construct(rillo::move(node)); }
Pat::Pat(PatSlice&& node) { construct(rillo::move(node)); }
Pat::Pat(PatOr&& node) { construct(rillo::move(node)); }
Pat::Pat(PatParen&& node) { construct(rillo::move(node)); }
Pat::Pat(PatLit&& node) { construct(rillo::move(node)); }
Pat::Pat(PatRange&& node) { construct(rillo::move(node)); }
Pat::Pat(PatPath&& node) { construct(rillo::move(node)); }
Pat::Pat(PatWild&& node) { construct(rillo::move(node)); }
Pat::Pat(PatRest&& node) { construct(rillo::move(node)); }
Pat::Pat(PatMacro&& node) { construct(rillo::move(node)); }
Pat::Pat(PatConst&& node) { construct(rillo::move(node)); }
Pat::Pat(PatVerbatim&& node) { construct(rillo::move(node)); }

// The source keeps its kind and a moved-from node, which its own destructor still destroys.
Pat::Pat(Pat&& other) noexcept : kind_(other.kind_) { construct_from(rillo::move(other)); }

Pat& Pat::operator=(Pat&& other) noexcept {
  if (this != &other) {
    // Must come before `kind_` changes: destroy picks the destructor by the old tag.
    destroy();
    kind_ = other.kind_;
    construct_from(rillo::move(other));
  }
  return *this;
}

Pat::~Pat() { destroy(); }

// Into the union of a Pat whose kind_ is already other's.
void Pat::construct_from(Pat&& other) noexcept {
  Node& node = node_;
  other.visit([&node]<class T>(T& from) {
    RILLO_PLACE(&node) T(rillo::move(from));
  });
}

// Leaves `kind_` as it was, so a new node must be built before the Pat is used or destroyed again.
void Pat::destroy() noexcept {
  visit([]<class T>(T& node) { node.~T(); });
}

}  // namespace rillo::syntax
