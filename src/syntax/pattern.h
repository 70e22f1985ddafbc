#pragma once

#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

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

// Patterns separated by commas, with a trailing comma when `commas` is as long
// as `elems`.
struct PatList {
  std::vector<Pat> elems;
  std::vector<Punct> commas;

  void to_tokens(TokenStream& out) const;
};

// `ref`? `mut`? IDENT (`@` PatternNoTopAlt)?
struct PatIdent {
  std::optional<Ident> by_ref;
  std::optional<Ident> mutability;
  Ident ident;
  std::optional<Punct> at;
  std::unique_ptr<Pat> subpat;  // set exactly when `at` is
};

// `&` `mut`? pattern; `&&` is read as two of these.
struct PatReference {
  Punct and_token;
  std::optional<Ident> mutability;
  std::unique_ptr<Pat> pat;
};

// `( … )` with no element, a comma, or a lone `..`.
struct PatTuple {
  DelimSpan paren;
  PatList elems;
};

// path `( … )`
struct PatTupleStruct {
  Path path;
  DelimSpan paren;
  PatList elems;
};

// One field of a struct pattern: outer attributes, then `member: pattern`
// (member an identifier or a tuple index) or the shorthand, a pattern alone:
// a PatIdent without `@` naming the field, or verbatim `box` `ref`? `mut`? IDENT.
struct FieldPat {
  TokenStream attrs;                 // `#` and the bracket group, per attribute
  std::optional<TokenTree> member;   // Ident or Literal; absent for the shorthand
  std::optional<Punct> colon;
  std::unique_ptr<Pat> pat;
};

// path `{ fields, .. }`
struct PatStruct {
  Path path;
  DelimSpan brace;
  std::vector<FieldPat> fields;
  std::vector<Punct> commas;
  TokenStream rest_attrs;
  std::optional<std::pair<Punct, Punct>> rest;  // the final `..`
};

// `[ … ]`
struct PatSlice {
  DelimSpan bracket;
  PatList elems;
};

// `|`? p (`|` p)*, with more than one alternative or a leading bar.
struct PatOr {
  std::optional<Punct> leading_vert;
  std::vector<Pat> cases;
  std::vector<Punct> verts;  // between the cases
};

// `( pattern )`
struct PatParen {
  DelimSpan paren;
  std::unique_ptr<Pat> pat;
};

// `-`? literal, or `true` / `false`.
struct PatLit {
  std::optional<Punct> minus;
  TokenTree lit;  // a Literal, or the Ident `true` / `false`
};

// lo? (`..` | `..=` | `...`) hi?; each bound a PatLit or a PatPath.
struct PatRange {
  std::unique_ptr<Pat> lo;
  std::vector<Punct> limits;  // the two or three punctuation characters
  std::unique_ptr<Pat> hi;

  bool is_obsolete() const { return limits.size() == 3 && limits[2].ch == '.'; }
};

// A path, qualified paths included (`None`, `a::B`, `<T as Tr>::C`).
struct PatPath {
  Path path;
};

// `_`
struct PatWild {
  Ident underscore;
};

// `..`
struct PatRest {
  Punct first, second;
};

// path `!` group, written back as it stood.
struct PatMacro {
  TokenStream tokens;
};

// `const` `{ … }`, written back as it stood.
struct PatConst {
  TokenStream tokens;
};

// Tokens kept exactly as they stood: `box` patterns and shorthand fields that
// start with `box`.
struct PatVerbatim {
  TokenStream tokens;
};

class Pat {
 public:
  using Node = std::variant<PatIdent, PatReference, PatTuple, PatTupleStruct, PatStruct, PatSlice, PatOr,
                            PatParen, PatLit, PatRange, PatPath, PatWild, PatRest, PatMacro, PatConst,
                            PatVerbatim>;

  // From any one of the node kinds.
  template <class T>
    requires(!std::is_same_v<std::decay_t<T>, Pat> && std::is_constructible_v<Node, T>)
  Pat(T node) : node_(std::move(node)) {}

  Node& node() { return node_; }
  const Node& node() const { return node_; }
  template <class T>
  T* get() { return std::get_if<T>(&node_); }
  template <class T>
  const T* get() const { return std::get_if<T>(&node_); }

  void to_tokens(TokenStream& out) const;

 private:
  Node node_;
};

// PatternNoTopAlt at the cursor. The cursor moves past the pattern on success;
// on failure its position is unspecified. Nesting deeper than MAX_NESTING is
// refused with NESTING_MESSAGE.
Result<Pat> parse_pattern_no_top_alt(Cursor& cursor);

// Pattern: PatternNoTopAlt alternatives separated by `|`, with an optional
// leading `|`; a PatOr when there is more than one or a leading bar.
Result<Pat> parse_pattern(Cursor& cursor);

}  // namespace rillo::syntax
