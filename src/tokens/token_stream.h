#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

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
inline constexpr std::size_t MAX_TOKEN_DEPTH = 2048;

// The compiler's numbering of delimiters; `None` is the invisible delimiter
// that surrounds a substituted macro fragment.
enum class Delimiter : std::uint8_t { Parenthesis, Brace, Bracket, None };

// `Joint`: the next token is a punctuation character that follows without
// whitespace, so that together they may form one operator.
enum class Spacing : std::uint8_t { Joint, Alone };

class TokenTree;
class Group;
struct Ident;
struct Punct;
struct Literal;

// An ordered sequence of token trees; a value type whose copy is linear in the
// number of tokens it holds.
class TokenStream {
 public:
  TokenStream() = default;
  TokenStream(std::initializer_list<TokenTree> trees);

  // Defined below, once TokenTree is complete.
  bool empty() const;
  std::size_t size() const;
  const TokenTree& operator[](std::size_t i) const;
  TokenTree& operator[](std::size_t i);
  const TokenTree& front() const;
  const TokenTree& back() const;

  std::vector<TokenTree>::const_iterator begin() const;
  std::vector<TokenTree>::const_iterator end() const;
  std::vector<TokenTree>::iterator begin();
  std::vector<TokenTree>::iterator end();

  void push_back(TokenTree tree);
  // Each kind is built in place, an rvalue moved once and an lvalue copied
  // once: besides saving moves, this keeps GCC 12 from misreading the move
  // of a variant as a read of an inactive member.
  void push_back(Group group);
  void push_back(Ident&& ident);
  void push_back(const Ident& ident);
  void push_back(Punct punct);
  void push_back(Literal&& literal);
  void push_back(const Literal& literal);
  void append(const TokenStream& other);
  void append(TokenStream&& other);
  void reserve(std::size_t n);
  void clear();

  friend bool operator==(const TokenStream&, const TokenStream&);

 private:
  std::vector<TokenTree> trees_;
};

struct Ident {
  std::string text;  // without the `r#` of a raw identifier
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
  std::string text;  // the literal's source text, prefix and suffix included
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

class TokenTree {
 public:
  TokenTree(Group group) : value_(std::move(group)) {}
  TokenTree(Ident&& ident) : value_(std::move(ident)) {}
  TokenTree(const Ident& ident) : value_(ident) {}
  TokenTree(Punct punct) : value_(punct) {}
  TokenTree(Literal&& literal) : value_(std::move(literal)) {}
  TokenTree(const Literal& literal) : value_(literal) {}

  const Group* group() const { return std::get_if<Group>(&value_); }
  Group* group() { return std::get_if<Group>(&value_); }
  const Ident* ident() const { return std::get_if<Ident>(&value_); }
  Ident* ident() { return std::get_if<Ident>(&value_); }
  const Punct* punct() const { return std::get_if<Punct>(&value_); }
  Punct* punct() { return std::get_if<Punct>(&value_); }
  const Literal* literal() const { return std::get_if<Literal>(&value_); }
  Literal* literal() { return std::get_if<Literal>(&value_); }

  // For a group, the span over the whole group.
  Span span() const;

  template <class Visitor>
  decltype(auto) visit(Visitor&& visitor) const {
    return std::visit(std::forward<Visitor>(visitor), value_);
  }

  friend bool operator==(const TokenTree&, const TokenTree&) = default;

 private:
  std::variant<Group, Ident, Punct, Literal> value_;
};

inline Group::Group(Delimiter delimiter, TokenStream stream, Span span)
    : delimiter_(delimiter), stream_(std::move(stream)), span_(span), open_(span), close_(span) {}
inline Group::Group(Delimiter delimiter, TokenStream stream, Span span, Span open, Span close)
    : delimiter_(delimiter), stream_(std::move(stream)), span_(span), open_(open), close_(close) {}
inline Group Group::foreign(Delimiter delimiter, Span span, Span open, Span close) {
  Group group(delimiter, {}, span, open, close);
  group.foreign_ = true;
  return group;
}

inline TokenStream::TokenStream(std::initializer_list<TokenTree> trees) : trees_(trees) {}
inline bool TokenStream::empty() const { return trees_.empty(); }
inline std::size_t TokenStream::size() const { return trees_.size(); }
inline const TokenTree& TokenStream::operator[](std::size_t i) const { return trees_[i]; }
inline TokenTree& TokenStream::operator[](std::size_t i) { return trees_[i]; }
inline const TokenTree& TokenStream::front() const { return trees_.front(); }
inline const TokenTree& TokenStream::back() const { return trees_.back(); }
inline std::vector<TokenTree>::const_iterator TokenStream::begin() const { return trees_.begin(); }
inline std::vector<TokenTree>::const_iterator TokenStream::end() const { return trees_.end(); }
inline std::vector<TokenTree>::iterator TokenStream::begin() { return trees_.begin(); }
inline std::vector<TokenTree>::iterator TokenStream::end() { return trees_.end(); }
inline void TokenStream::push_back(TokenTree tree) { trees_.push_back(std::move(tree)); }
inline void TokenStream::push_back(Group group) { trees_.emplace_back(std::move(group)); }
inline void TokenStream::push_back(Ident&& ident) { trees_.emplace_back(std::move(ident)); }
inline void TokenStream::push_back(const Ident& ident) { trees_.emplace_back(ident); }
inline void TokenStream::push_back(Punct punct) { trees_.emplace_back(punct); }
inline void TokenStream::push_back(Literal&& literal) { trees_.emplace_back(std::move(literal)); }
inline void TokenStream::push_back(const Literal& literal) { trees_.emplace_back(literal); }
inline void TokenStream::reserve(std::size_t n) { trees_.reserve(n); }
inline void TokenStream::clear() { trees_.clear(); }
inline bool operator==(const TokenStream& a, const TokenStream& b) { return a.trees_ == b.trees_; }

// True for a non-raw identifier with this text.
inline bool is_keyword(const TokenTree& tree, std::string_view word) {
  const Ident* ident = tree.ident();
  return ident != nullptr && !ident->raw && ident->text == word;
}

inline bool is_punct(const TokenTree& tree, char ch) {
  const Punct* punct = tree.punct();
  return punct != nullptr && punct->ch == ch;
}

}  // namespace rillo
