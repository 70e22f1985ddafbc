#pragma once

#include "base/platform.h"
#include "base/option.h"
#include "base/utility.h"
#include "base/vec.h"

#include "diag/result.h"
#include "syntax/cursor.h"
#include "syntax/path.h"
#include "tokens/delim_span.h"
#include "tokens/token_stream.h"

// Rust patterns, as the Rust Reference's grammar writes them. Every node keeps
// the tokens it was read from, spans included, and prints them back in source
// order. Printing writes punctuation one character per token, joint inside
// `..`, `..=`, `...` and `::` and alone after the last character; groups keep
// their delimiter and spans; invisible groups the parse looked through are not
// written back, except inside the kinds kept verbatim (`box` patterns, macro
// invocations, `const` blocks, attributes), which are written as they stood.
namespace rillo::syntax {

class Pat;

// The kinds of pattern, one per node type below (its KIND).
enum class PatKind : uint8_t {
  Ident, Reference, Tuple, TupleStruct, Struct, Slice, Or, Paren,
  Lit, Range, Path, Wild, Rest, Macro, Const, Verbatim,
};

// The one pattern a node nests, or none: an owning pointer.
class PatBox {
 public:
  PatBox() = default;
  explicit PatBox(Pat&& pat);
  PatBox(PatBox&& other) noexcept : pat_(rillo::exchange(other.pat_, nullptr)) {}
  PatBox& operator=(PatBox&& other) noexcept;
  ~PatBox();

  explicit operator bool() const { return pat_ != nullptr; }
  Pat& operator*() const { return *pat_; }
  Pat* operator->() const { return pat_; }
  friend bool operator==(const PatBox& box, decltype(nullptr)) { return box.pat_ == nullptr; }

 private:
  Pat* pat_ = nullptr;
};

// Patterns separated by commas, with a trailing comma when `commas` is as long
// as `elems`.
struct PatList {
  Vec<Pat> elems;
  Vec<Punct> commas;

  void to_tokens(TokenStream& out) const;
};

// `ref`? `mut`? IDENT (`@` PatternNoTopAlt)?
struct PatIdent {
  static constexpr PatKind KIND = PatKind::Ident;
  Option<Ident> by_ref;
  Option<Ident> mutability;
  Ident ident;
  Option<Punct> at;
  PatBox subpat;  // set exactly when `at` is
};

// `&` `mut`? pattern; `&&` is read as two of these.
struct PatReference {
  static constexpr PatKind KIND = PatKind::Reference;
  Punct and_token;
  Option<Ident> mutability;
  PatBox pat;
};

// `( … )` with no element, a comma, or a lone `..`.
struct PatTuple {
  static constexpr PatKind KIND = PatKind::Tuple;
  DelimSpan paren;
  PatList elems;
};

// path `( … )`
struct PatTupleStruct {
  static constexpr PatKind KIND = PatKind::TupleStruct;
  Path path;
  DelimSpan paren;
  PatList elems;
};

// One field of a struct pattern: outer attributes, then `member: pattern`
// (member an identifier or a tuple index) or the shorthand, a pattern alone:
// a PatIdent without `@` naming the field, or verbatim `box` `ref`? `mut`? IDENT.
struct FieldPat {
  TokenStream attrs;                 // `#` and the bracket group, per attribute
  Option<TokenTree> member;   // Ident or Literal; absent for the shorthand
  Option<Punct> colon;
  PatBox pat;
};

// path `{ fields, .. }`
struct PatStruct {
  static constexpr PatKind KIND = PatKind::Struct;
  Path path;
  DelimSpan brace;
  Vec<FieldPat> fields;
  Vec<Punct> commas;
  TokenStream rest_attrs;
  Option<Pair<Punct, Punct>> rest;  // the final `..`
};

// `[ … ]`
struct PatSlice {
  static constexpr PatKind KIND = PatKind::Slice;
  DelimSpan bracket;
  PatList elems;
};

// `|`? p (`|` p)*, with more than one alternative or a leading bar.
struct PatOr {
  static constexpr PatKind KIND = PatKind::Or;
  Option<Punct> leading_vert;
  Vec<Pat> cases;
  Vec<Punct> verts;  // between the cases
};

// `( pattern )`
struct PatParen {
  static constexpr PatKind KIND = PatKind::Paren;
  DelimSpan paren;
  PatBox pat;
};

// `-`? literal, or `true` / `false`.
struct PatLit {
  static constexpr PatKind KIND = PatKind::Lit;
  Option<Punct> minus;
  TokenTree lit;  // a Literal, or the Ident `true` / `false`
};

// lo? (`..` | `..=` | `...`) hi?; each bound a PatLit or a PatPath.
struct PatRange {
  static constexpr PatKind KIND = PatKind::Range;
  PatBox lo;
  Vec<Punct> limits;  // the two or three punctuation characters
  PatBox hi;

  bool is_obsolete() const { return limits.size() == 3 && limits[2].ch == '.'; }
};

// A path, qualified paths included (`None`, `a::B`, `<T as Tr>::C`).
struct PatPath {
  static constexpr PatKind KIND = PatKind::Path;
  Path path;
};

// `_`
struct PatWild {
  static constexpr PatKind KIND = PatKind::Wild;
  Ident underscore;
};

// `..`
struct PatRest {
  static constexpr PatKind KIND = PatKind::Rest;
  Punct first, second;
};

// path `!` group, written back as it stood.
struct PatMacro {
  static constexpr PatKind KIND = PatKind::Macro;
  TokenStream tokens;
};

// `const` `{ … }`, written back as it stood.
struct PatConst {
  static constexpr PatKind KIND = PatKind::Const;
  TokenStream tokens;
};

// Tokens kept exactly as they stood: `box` patterns and shorthand fields that
// start with `box`.
struct PatVerbatim {
  static constexpr PatKind KIND = PatKind::Verbatim;
  TokenStream tokens;
};

// One pattern of any kind: a tagged union, with its construction, moves and
// destruction defined once in pattern.cpp.
class Pat {
 public:
  Pat(PatIdent&& node);
  Pat(PatReference&& node);
  Pat(PatTuple&& node);
  Pat(PatTupleStruct&& node);
  Pat(PatStruct&& node);
  Pat(PatSlice&& node);
  Pat(PatOr&& node);
  Pat(PatParen&& node);
  Pat(PatLit&& node);
  Pat(PatRange&& node);
  Pat(PatPath&& node);
  Pat(PatWild&& node);
  Pat(PatRest&& node);
  Pat(PatMacro&& node);
  Pat(PatConst&& node);
  Pat(PatVerbatim&& node);
  Pat(Pat&& other) noexcept;
  Pat& operator=(Pat&& other) noexcept;
  ~Pat();

  PatKind kind() const { return kind_; }
  // The node when it is of kind T, else null.
  template <class T>
  T* get() {
    return kind_ == T::KIND ? static_cast<T*>(static_cast<void*>(&node_)) : nullptr;
  }
  template <class T>
  const T* get() const {
    return kind_ == T::KIND ? static_cast<const T*>(static_cast<const void*>(&node_)) : nullptr;
  }

  // Calls `visitor` with the node, as its own kind.
  template <class Visitor>
  void visit(Visitor&& visitor) { visit_node(*this, visitor); }
  template <class Visitor>
  void visit(Visitor&& visitor) const { visit_node(*this, visitor); }

  void to_tokens(TokenStream& out) const;

 private:
  // Every member of a union sits at its address, so get() reaches the node
  // through a pointer to the union.
  union Node {
    Node() {}
    ~Node() {}
    PatIdent ident;
    PatReference reference;
    PatTuple tuple;
    PatTupleStruct tuple_struct;
    PatStruct struct_;
    PatSlice slice;
    PatOr or_;
    PatParen paren;
    PatLit lit;
    PatRange range;
    PatPath path;
    PatWild wild;
    PatRest rest;
    PatMacro macro;
    PatConst const_;
    PatVerbatim verbatim;
  };

  template <class Self, class Visitor>
  static void visit_node(Self& self, Visitor& visitor);
  template <class T>
  void construct(T&& node);
  void construct_from(Pat&& other) noexcept;
  void destroy() noexcept;

  PatKind kind_;
  Node node_;
};


template <class Self, class Visitor>
void Pat::visit_node(Self& self, Visitor& visitor) {
  switch (self.kind_) {
    case PatKind::Ident: return visitor(self.node_.ident);
    case PatKind::Reference: return visitor(self.node_.reference);
    case PatKind::Tuple: return visitor(self.node_.tuple);
    case PatKind::TupleStruct: return visitor(self.node_.tuple_struct);
    case PatKind::Struct: return visitor(self.node_.struct_);
    case PatKind::Slice: return visitor(self.node_.slice);
    case PatKind::Or: return visitor(self.node_.or_);
    case PatKind::Paren: return visitor(self.node_.paren);
    case PatKind::Lit: return visitor(self.node_.lit);
    case PatKind::Range: return visitor(self.node_.range);
    case PatKind::Path: return visitor(self.node_.path);
    case PatKind::Wild: return visitor(self.node_.wild);
    case PatKind::Rest: return visitor(self.node_.rest);
    case PatKind::Macro: return visitor(self.node_.macro);
    case PatKind::Const: return visitor(self.node_.const_);
    case PatKind::Verbatim: return visitor(self.node_.verbatim);
  }
}

// PatternNoTopAlt at the cursor. The cursor moves past the pattern on success;
// on failure its position is unspecified. Nesting deeper than MAX_NESTING is
// refused with NESTING_MESSAGE.
Result<Pat> parse_pattern_no_top_alt(Cursor& cursor);

// Pattern: PatternNoTopAlt alternatives separated by `|`, with an optional
// leading `|`; a PatOr when there is more than one or a leading bar.
Result<Pat> parse_pattern(Cursor& cursor);

}  // namespace rillo::syntax
