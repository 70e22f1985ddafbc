#pragma once

#include "base/array.h"
#include "base/platform.h"
#include "base/slice.h"
#include "base/utility.h"

#include "quote/rust_text.h"
#include "tokens/token_stream.h"

// The token builder: fixed Rust written as Rust, with holes for what varies.
//
//   constexpr quote::Rust<"$root::pin!(body);"> PIN;
//   TokenStream tokens = PIN.tokens(span, root);
//
// The text is read when the program is compiled. It holds identifiers
// (keywords among them), punctuation, `(…)`, `[…]` and `{…}` groups, string
// literals without escapes, and holes: `$name` stands for the trees of the
// argument given for it, in the order the names first appear (a name used
// twice is filled twice with the same argument). Whitespace only separates,
// but punctuation directly followed by punctuation is joint, as the compiler
// lexes it. Every token of the text, and every group's whole, open and close
// span, takes the one span given; what fills a hole keeps its own spans.
namespace rillo::quote {

// What fills one hole: a stream's trees, or one identifier, literal or group; it
// refers to its argument, which outlives the call it is given to. An
// argument given as an rvalue is moved into the hole's last use and copied
// into the others; one given as an lvalue is always copied.
class Fill {
 public:
  Fill(const TokenStream& trees) : kind_(Kind::Stream), source_(&trees) {}
  Fill(TokenStream&& trees) : kind_(Kind::Stream), source_(&trees), movable_(&trees) {}
  Fill(const Ident& tree) : kind_(Kind::Ident), source_(&tree) {}
  Fill(Ident&& tree) : kind_(Kind::Ident), source_(&tree), movable_(&tree) {}
  Fill(const Literal& tree) : kind_(Kind::Literal), source_(&tree) {}
  Fill(Literal&& tree) : kind_(Kind::Literal), source_(&tree), movable_(&tree) {}
  Fill(const Group& tree) : kind_(Kind::Group), source_(&tree) {}
  Fill(Group&& tree) : kind_(Kind::Group), source_(&tree), movable_(&tree) {}

  size_t size() const { return kind_ == Kind::Stream ? static_cast<const TokenStream*>(source_)->size() : 1; }
  void splice(TokenStream& out, bool last_use);
  // For a stream to be moved, `out` (empty) takes it over whole.
  bool move_into_empty(TokenStream& out, bool last_use);

 private:
  enum class Kind : uint8_t { Stream, Ident, Literal, Group };
  Kind kind_;
  const void* source_;
  void* movable_ = nullptr;  // `source_` when it may be moved from
};

// Appends the trees of `ops` (see rust_text.h) to `out`. `reserve`: `out` is
// empty and gets room for exactly its trees and `room` more.
void render(Slice<rust_text::Op> ops, const char* text, Span span, MutSlice<Fill> fills,
            TokenStream& out, bool reserve, size_t room = 0);

template <rust_text::Text T>
class Rust {
  static constexpr auto OPS = rust_text::compile<T>();
  static constexpr size_t HOLES = rust_text::parse(T.view()).holes;

 public:
  // The text's trees at `span`, each hole filled with its argument.
  template <class... Args>
  TokenStream tokens(Span span, Args&&... args) const {
    return tokens_with_room(0, span, rillo::forward<Args>(args)...);
  }

  // The same, with room for `room` more trees that the caller appends.
  template <class... Args>
  TokenStream tokens_with_room(size_t room, Span span, Args&&... args) const {
    TokenStream out;
    render_to(out, span, true, room, rillo::forward<Args>(args)...);
    return out;
  }

  // How many trees the text has at its top level, for a text with no hole
  // there.
  static constexpr size_t size() {
    static_assert(OPS[0].holes == 0, "quote::Rust: size() of a text with a hole at its top level");
    return OPS[0].trees;
  }

  // The same, appended to `out`.
  template <class... Args>
  void append_to(TokenStream& out, Span span, Args&&... args) const {
    render_to(out, span, false, 0, rillo::forward<Args>(args)...);
  }

 private:
  template <class... Args>
  static void render_to(TokenStream& out, Span span, bool reserve, size_t room, Args&&... args) {
    static_assert(sizeof...(Args) == HOLES, "quote::Rust: one argument per hole");
    Array<Fill, sizeof...(Args)> fills{Fill(rillo::forward<Args>(args))...};
    render(OPS, T.chars, span, fills, out, reserve, room);
  }
};

}  // namespace rillo::quote
