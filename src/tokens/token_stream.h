#pragma once

#include "base/platform.h"
#include "base/utility.h"
#include "base/string.h"
#include "base/str.h"
#include "base/vec.h"

#include "tokens/span.h"

namespace rillo {

// The deepest nesting of groups that the entry points (the lexer, both halves
// of the bridge) accept; beyond it they refuse the input with a message.
// Copying, comparing and destroying a stream recurse once per level of
// nesting, and this bound keeps that within a small part of the compiler's
// stack (a few hundred bytes a level when optimised, under 1 KiB unoptimised
// or sanitised: at most two of the eight megabytes rustc and rust-analyzer
// give an expansion), while lying far beyond what people or macro expansions
// write. An expansion may nest a level or two deeper than its input.
inline constexpr size_t MAX_TOKEN_DEPTH = 2048;

// The compiler's numbering of delimiters; `None` is the invisible delimiter
// that surrounds a substituted macro fragment.
enum class Delimiter : uint8_t { Parenthesis, Brace, Bracket, None };

// `Joint`: the next token is a punctuation character that follows without
// whitespace, so that together they may form one operator.
enum class Spacing : uint8_t { Joint, Alone };

class TokenTree;
class Group;
struct Ident;
struct Punct;
struct Literal;

// An ordered sequence of token trees; a value type whose copy is linear in the
// number of tokens it holds. Everything that copies, grows or destroys the
// trees is defined once, in token_stream.cpp, so that the vector of trees is
// instantiated there and not again in every unit that uses a stream.
class TokenStream {
 public:
  TokenStream() = default;
  // A stream of these trees.
  template <class... Trees>
  TokenStream(TokenTree first, Trees&&... rest);
  TokenStream(const TokenStream& other);
  TokenStream(TokenStream&& other) noexcept;
  TokenStream& operator=(const TokenStream& other);
  TokenStream& operator=(TokenStream&& other) noexcept;
  ~TokenStream();

  // Defined below, once TokenTree is complete.
  bool empty() const;
  size_t size() const;
  const TokenTree& operator[](size_t i) const;
  TokenTree& operator[](size_t i);
  const TokenTree& front() const;
  const TokenTree& back() const;

  const TokenTree* begin() const;
  const TokenTree* end() const;
  TokenTree* begin();
  TokenTree* end();

  void push_back(TokenTree tree);
  // Each kind is built in place, an rvalue moved once and an lvalue copied
  // once.
  void push_back(Group group);
  void push_back(Ident&& ident);
  void push_back(const Ident& ident);
  void push_back(Punct punct);
  void push_back(Literal&& literal);
  void push_back(const Literal& literal);
  void append(const TokenStream& other);
  void append(TokenStream&& other);
  // The trees from index `first` on, moved into a stream of exactly their
  // number; this stream keeps the trees before them.
  TokenStream take_from(size_t first);
  void reserve(size_t n);
  void clear();

  friend bool operator==(const TokenStream&, const TokenStream&);

 private:
  Vec<TokenTree> trees_;
};

struct Ident {
  String text;  // without the `r#` of a raw identifier
  bool raw = false;
  Span span;

  friend bool operator==(const Ident&, const Ident&) = default;
};

struct Punct {
  char ch = 0;
  Spacing spacing = Spacing::Alone;
  Span span;

  friend bool operator==(const Punct&, const Punct&) = default;
};

struct Literal {
  String text;  // the literal's source text, prefix and suffix included
  Span span;

  friend bool operator==(const Literal&, const Literal&) = default;
};

class Group {
 public:
  Group() = default;
  Group(Delimiter delimiter, TokenStream stream, Span span = Span::call_site());
  // A group read from source, whose delimiters have spans of their own.
  Group(Delimiter delimiter, TokenStream stream, Span span, Span open, Span close);

  // A foreign group: one whose contents stayed on the compiler's side of the
  // bridge (the bridge sends some groups of the entry macros' function
  // bodies this way, groups those macros only move around). It has its
  // delimiter and spans but no trees; it stands for the compiler's group
  // whose whole span is `span`, and the encoder hands it back as a
  // reference to that group. Copies, moves and comparisons keep the flag;
  // to_string prints it as `{…}` (not Rust, so that printed text is never
  // taken for an empty group); the lexer never makes one, so only code
  // behind the bridge can meet one. Code that reads a group's trees must
  // not be given one: stream() of a foreign group is empty and must stay so.
  static Group foreign(Delimiter delimiter, Span span, Span open, Span close);
  bool is_foreign() const { return foreign_; }

  Delimiter delimiter() const { return delimiter_; }
  const TokenStream& stream() const { return stream_; }
  TokenStream& stream() { return stream_; }

  // The span over the whole group, from the opening to the closing delimiter.
  Span span() const { return span_; }
  Span span_open() const { return open_; }
  Span span_close() const { return close_; }
  // As in the compiler, one span then stands for the whole group and both
  // delimiters.
  void set_span(Span span) { span_ = open_ = close_ = span; }

  friend bool operator==(const Group&, const Group&) = default;

 private:
  Delimiter delimiter_ = Delimiter::None;
  TokenStream stream_;
  Span span_, open_, close_;
  bool foreign_ = false;
};

// One of the four kinds of tree: a tagged union, with its copy, assignment
// and comparison defined once in token_stream.cpp. Its move and destruction,
// which run for every token of a call, are inline below (a typical test
// expansion takes an eighth fewer instructions for 1.5 % more compiler work).
class TokenTree {
 public:
  TokenTree(Group group) : kind_(Kind::Group) { RILLO_PLACE(&group_) Group(rillo::move(group)); }
  TokenTree(Ident&& ident) : kind_(Kind::Ident) { RILLO_PLACE(&ident_) Ident(rillo::move(ident)); }
  TokenTree(const Ident& ident) : kind_(Kind::Ident) { RILLO_PLACE(&ident_) Ident(ident); }
  TokenTree(Punct punct) : kind_(Kind::Punct) { RILLO_PLACE(&punct_) Punct(punct); }
  TokenTree(Literal&& literal) : kind_(Kind::Literal) { RILLO_PLACE(&literal_) Literal(rillo::move(literal)); }
  TokenTree(const Literal& literal) : kind_(Kind::Literal) { RILLO_PLACE(&literal_) Literal(literal); }
  TokenTree(const TokenTree& other);
  TokenTree(TokenTree&& other) noexcept;
  TokenTree& operator=(const TokenTree& other);
  TokenTree& operator=(TokenTree&& other) noexcept;
  ~TokenTree();

  const Group* group() const { return kind_ == Kind::Group ? &group_ : nullptr; }
  Group* group() { return kind_ == Kind::Group ? &group_ : nullptr; }
  const Ident* ident() const { return kind_ == Kind::Ident ? &ident_ : nullptr; }
  Ident* ident() { return kind_ == Kind::Ident ? &ident_ : nullptr; }
  const Punct* punct() const { return kind_ == Kind::Punct ? &punct_ : nullptr; }
  Punct* punct() { return kind_ == Kind::Punct ? &punct_ : nullptr; }
  const Literal* literal() const { return kind_ == Kind::Literal ? &literal_ : nullptr; }
  Literal* literal() { return kind_ == Kind::Literal ? &literal_ : nullptr; }

  // For a group, the span over the whole group.
  Span span() const;

  template <class Visitor>
  decltype(auto) visit(Visitor&& visitor) const {
    switch (kind_) {
      case Kind::Group:
        return rillo::forward<Visitor>(visitor)(group_);
      case Kind::Ident:
        return rillo::forward<Visitor>(visitor)(ident_);
      case Kind::Punct:
        return rillo::forward<Visitor>(visitor)(punct_);
      case Kind::Literal:
        break;
    }
    return rillo::forward<Visitor>(visitor)(literal_);
  }

  friend bool operator==(const TokenTree&, const TokenTree&);

 private:
  enum class Kind : uint8_t { Group, Ident, Punct, Literal };

  void construct_from(const TokenTree& other);
  void construct_from(TokenTree&& other) noexcept;
  void destroy() noexcept;

  Kind kind_;
  union {
    Group group_;
    Ident ident_;
    Punct punct_;
    Literal literal_;
  };
};

inline Group::Group(Delimiter delimiter, TokenStream stream, Span span)
    : delimiter_(delimiter), stream_(rillo::move(stream)), span_(span), open_(span), close_(span) {}
inline Group::Group(Delimiter delimiter, TokenStream stream, Span span, Span open, Span close)
    : delimiter_(delimiter), stream_(rillo::move(stream)), span_(span), open_(open), close_(close) {}
inline Group Group::foreign(Delimiter delimiter, Span span, Span open, Span close) {
  Group group(delimiter, {}, span, open, close);
  group.foreign_ = true;
  return group;
}

template <class... Trees>
TokenStream::TokenStream(TokenTree first, Trees&&... rest) {
  reserve(1 + sizeof...(rest));
  push_back(rillo::move(first));
  (push_back(TokenTree(rillo::forward<Trees>(rest))), ...);
}

inline bool TokenStream::empty() const { return trees_.empty(); }
inline size_t TokenStream::size() const { return trees_.size(); }
inline const TokenTree& TokenStream::operator[](size_t i) const { return trees_[i]; }
inline TokenTree& TokenStream::operator[](size_t i) { return trees_[i]; }
inline const TokenTree& TokenStream::front() const { return trees_.front(); }
inline const TokenTree& TokenStream::back() const { return trees_.back(); }
inline const TokenTree* TokenStream::begin() const { return trees_.begin(); }
inline const TokenTree* TokenStream::end() const { return trees_.end(); }
inline TokenTree* TokenStream::begin() { return trees_.begin(); }
inline TokenTree* TokenStream::end() { return trees_.end(); }

inline TokenTree::TokenTree(TokenTree&& other) noexcept : kind_(other.kind_) { construct_from(rillo::move(other)); }
inline TokenTree::~TokenTree() { destroy(); }

inline void TokenTree::construct_from(TokenTree&& other) noexcept {
  switch (kind_) {
    case Kind::Group:
      RILLO_PLACE(&group_) Group(rillo::move(other.group_));
      break;
    case Kind::Ident:
      RILLO_PLACE(&ident_) Ident(rillo::move(other.ident_));
      break;
    case Kind::Punct:
      RILLO_PLACE(&punct_) Punct(other.punct_);
      break;
    case Kind::Literal:
      RILLO_PLACE(&literal_) Literal(rillo::move(other.literal_));
      break;
  }
}

inline void TokenTree::destroy() noexcept {
  switch (kind_) {
    case Kind::Group:
      group_.~Group();
      break;
    case Kind::Ident:
      ident_.~Ident();
      break;
    case Kind::Punct:
      break;
    case Kind::Literal:
      literal_.~Literal();
      break;
  }
}

// True for a non-raw identifier with this text.
inline bool is_keyword(const TokenTree& tree, Str word) {
  const Ident* ident = tree.ident();
  return ident != nullptr && !ident->raw && ident->text == word;
}

inline bool is_punct(const TokenTree& tree, char ch) {
  const Punct* punct = tree.punct();
  return punct != nullptr && punct->ch == ch;
}

}  // namespace rillo
