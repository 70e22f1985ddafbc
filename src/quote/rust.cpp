/*
 * Replays the flat op list compiled from a template and appends the trees it describes to a
 * stream. `render` sets up a Renderer over the ops, the template text and the fills; its
 * `contents` walks the ops of one group, calls itself for nested groups and hands each hole to its
 * Fill. A Fill gives its argument away only at the hole's last use, because earlier uses still
 * have to copy from it.
 */
#include "quote/rust.h"

#include "base/string.h"
#include "base/utility.h"

namespace rillo::quote {

// False means nothing was touched and the hole still has to be spliced; true means the hole is
// done, and splicing it again would read a moved-from stream.
bool Fill::move_into_empty(TokenStream& out, bool last_use) {
  if (kind_ != Kind::Stream || movable_ == nullptr || !last_use) return false;
  out = rillo::move(*static_cast<TokenStream*>(movable_));
  return true;
}

namespace {

// Moves from `movable` when it is given, else copies `source`.
template <class T>
void add(TokenStream& out, const void* source, void* movable) {
  if constexpr (IS_SAME<T, TokenStream>) {
    if (movable != nullptr) {
      out.append(rillo::move(*static_cast<T*>(movable)));
    } else {
      out.append(*static_cast<const T*>(source));
    }
  } else {
    if (movable != nullptr) {
      out.push_back(rillo::move(*static_cast<T*>(movable)));
    } else {
      out.push_back(*static_cast<const T*>(source));
    }
  }
}

}  // namespace

void Fill::splice(TokenStream& out, bool last_use) {
  // Dropping the pointer here is what turns an earlier use of an rvalue argument into a copy.
  void* movable = last_use ? movable_ : nullptr;
  switch (kind_) {
    case Kind::Stream: return add<TokenStream>(out, source_, movable);
    case Kind::Ident: return add<Ident>(out, source_, movable);
    case Kind::Literal: return add<Literal>(out, source_, movable);
    case Kind::Group: return add<Group>(out, source_, movable);
  }
}

namespace {

using rust_text::Op;
using rust_text::OpKind;

class Renderer {
 public:
  Renderer(Slice<Op> ops, const char* text, Span span, MutSlice<Fill> fills)
      : ops_(ops), text_(text), span_(span), fills_(fills) {}

  // The trees of group or root `at`, appended to `out`; with `reserve`,
  // `out` gets room for them and `room` more.
  void contents(size_t at, TokenStream& out, bool reserve, size_t room = 0) {
    const Op& group = ops_[at];
    size_t k = at + 1;
    if (reserve) {
      // Counted before the move below, which may empty the stream whose size is read here. For
      // `$variants Disabled,` the op holds 2 trees of its own; a fill of 6 trees makes 8.
      const size_t trees = group.trees + filled(group.holes) + room;
      // A stream that comes first and is moved lends its storage.
      if (k < group.end && ops_[k].kind == OpKind::Hole && fills_[ops_[k].detail].move_into_empty(out, ops_[k].last_use)) {
        ++k;
      }
      out.reserve(trees);
    }
    while (k < group.end) {
      const Op& op = ops_[k];
      switch (op.kind) {
        case OpKind::Ident:
          out.push_back(Ident{String(text_ + op.begin, op.length), false, span_});
          break;
        case OpKind::Punct:
          out.push_back(Punct{op.ch, static_cast<Spacing>(op.detail), span_});
          break;
        case OpKind::Literal:
          out.push_back(Literal{String(text_ + op.begin, op.length), span_});
          break;
        case OpKind::Hole:
          fills_[op.detail].splice(out, op.last_use);
          break;
        case OpKind::Group: {
          TokenStream inner;
          // Nested groups reserve even when the outer call does not, since `inner` starts empty.
          contents(k, inner, true);
          out.push_back(Group(static_cast<Delimiter>(op.detail), rillo::move(inner), span_));
          // The recursive call has rendered the ops up to `op.end`, so go on from there;
          // `continue` skips the `++k`, which would lose the op after the group.
          k = op.end;
          continue;
        }
        case OpKind::Root:
          break;
      }
      ++k;
    }
  }

 private:
  // The trees that the holes of `mask` bring.
  size_t filled(uint32_t mask) const {
    size_t trees = 0;
    // Each round clears the lowest set bit: mask 0b101 adds hole 0, becomes 0b100, adds hole 2 and
    // ends.
    for (; mask != 0; mask &= mask - 1) trees += fills_[platform::lowest_bit(mask)].size();
    return trees;
  }

  Slice<Op> ops_;
  const char* text_;
  Span span_;
  MutSlice<Fill> fills_;
};

}  // namespace

void render(Slice<Op> ops, const char* text, Span span, MutSlice<Fill> fills, TokenStream& out,
            bool reserve, size_t room) {
  Renderer(ops, text, span, fills).contents(0, out, reserve, room);
}

}  // namespace rillo::quote
