#include "syntax/pattern.h"

#include <new>
#include <type_traits>
#include <utility>

// The special members of patterns, once for every unit that handles them.
namespace rillo::syntax {

PatBox::PatBox(Pat&& pat) : pat_(new Pat(std::move(pat))) {}

PatBox& PatBox::operator=(PatBox&& other) noexcept {
  if (this != &other) {
    delete pat_;
    pat_ = std::exchange(other.pat_, nullptr);
  }
  return *this;
}

PatBox::~PatBox() { delete pat_; }

Pat::Pat(PatIdent&& node) : kind_(PatKind::Ident) { ::new (&node_.ident) PatIdent(std::move(node)); }
Pat::Pat(PatReference&& node) : kind_(PatKind::Reference) { ::new (&node_.reference) PatReference(std::move(node)); }
Pat::Pat(PatTuple&& node) : kind_(PatKind::Tuple) { ::new (&node_.tuple) PatTuple(std::move(node)); }
Pat::Pat(PatTupleStruct&& node) : kind_(PatKind::TupleStruct) { ::new (&node_.tuple_struct) PatTupleStruct(std::move(node)); }
Pat::Pat(PatStruct&& node) : kind_(PatKind::Struct) { ::new (&node_.struct_) PatStruct(std::move(node)); }
Pat::Pat(PatSlice&& node) : kind_(PatKind::Slice) { ::new (&node_.slice) PatSlice(std::move(node)); }
Pat::Pat(PatOr&& node) : kind_(PatKind::Or) { ::new (&node_.or_) PatOr(std::move(node)); }
Pat::Pat(PatParen&& node) : kind_(PatKind::Paren) { ::new (&node_.paren) PatParen(std::move(node)); }
Pat::Pat(PatLit&& node) : kind_(PatKind::Lit) { ::new (&node_.lit) PatLit(std::move(node)); }
Pat::Pat(PatRange&& node) : kind_(PatKind::Range) { ::new (&node_.range) PatRange(std::move(node)); }
Pat::Pat(PatPath&& node) : kind_(PatKind::Path) { ::new (&node_.path) PatPath(std::move(node)); }
Pat::Pat(PatWild&& node) : kind_(PatKind::Wild) { ::new (&node_.wild) PatWild(std::move(node)); }
Pat::Pat(PatRest&& node) : kind_(PatKind::Rest) { ::new (&node_.rest) PatRest(std::move(node)); }
Pat::Pat(PatMacro&& node) : kind_(PatKind::Macro) { ::new (&node_.macro) PatMacro(std::move(node)); }
Pat::Pat(PatConst&& node) : kind_(PatKind::Const) { ::new (&node_.const_) PatConst(std::move(node)); }
Pat::Pat(PatVerbatim&& node) : kind_(PatKind::Verbatim) { ::new (&node_.verbatim) PatVerbatim(std::move(node)); }

// The moves cannot throw: a throwing one would end the compiler.
Pat::Pat(Pat&& other) noexcept : kind_(other.kind_) { construct_from(std::move(other)); }

Pat& Pat::operator=(Pat&& other) noexcept {
  if (this != &other) {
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
  other.visit([&node]<class T>(T& from) {
    static_assert(std::is_nothrow_move_constructible_v<T>);
    ::new (static_cast<void*>(&node)) T(std::move(from));
  });
}

void Pat::destroy() noexcept {
  visit([]<class T>(T& node) { node.~T(); });
}

}  // namespace rillo::syntax
