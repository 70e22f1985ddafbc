#pragma once

// Small helpers for the parser tests: source text to tokens, every token
// (and each delimiter) numbered with its own span handle, counting from 1.

#include <gtest/gtest.h>

#include <cctype>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "syntax/cursor.h"
#include "tokens/print.h"
#include "tokens/token_stream.h"

namespace rillo::syntax::test {

// A minimal tokenizer for test inputs: identifiers (`r#` raw ones too),
// numbers, plain strings, lifetimes as `'` joint + identifier, punctuation
// joint when another punctuation character follows at once, and groups.
class TestLexer {
 public:
  explicit TestLexer(std::string_view src) : src_(src) {}

  TokenStream lex() {
    std::vector<std::pair<char, TokenStream>> stack{{0, {}}};
    std::vector<std::uint32_t> opens;
    while (pos_ < src_.size()) {
      char c = src_[pos_];
      if (std::isspace(static_cast<unsigned char>(c))) {
        ++pos_;
      } else if (c == '(' || c == '[' || c == '{') {
        ++pos_;
        opens.push_back(next_span_++);
        stack.push_back({c, {}});
      } else if (c == ')' || c == ']' || c == '}') {
        ++pos_;
        auto [open, stream] = std::move(stack.back());
        stack.pop_back();
        Delimiter d = open == '(' ? Delimiter::Parenthesis : open == '[' ? Delimiter::Bracket : Delimiter::Brace;
        Span o = Span::from_handle(opens.back());
        opens.pop_back();
        Span close = Span::from_handle(next_span_++);
        stack.back().second.push_back(Group(d, std::move(stream), o, o, close));
      } else if (c == '"') {
        std::size_t start = pos_++;
        while (pos_ < src_.size() && src_[pos_] != '"') pos_ += src_[pos_] == '\\' ? 2 : 1;
        ++pos_;
        stack.back().second.push_back(Literal{std::string(src_.substr(start, pos_ - start)), span()});
      } else if (std::isdigit(static_cast<unsigned char>(c))) {
        std::size_t start = pos_;
        while (pos_ < src_.size() && (std::isalnum(static_cast<unsigned char>(src_[pos_])) || src_[pos_] == '_')) ++pos_;
        stack.back().second.push_back(Literal{std::string(src_.substr(start, pos_ - start)), span()});
      } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
        bool raw = src_.substr(pos_, 2) == "r#";
        if (raw) pos_ += 2;
        std::size_t start = pos_;
        while (pos_ < src_.size() && (std::isalnum(static_cast<unsigned char>(src_[pos_])) || src_[pos_] == '_')) ++pos_;
        stack.back().second.push_back(Ident{std::string(src_.substr(start, pos_ - start)), raw, span()});
      } else {
        ++pos_;
        bool joint = c == '\'' || (pos_ < src_.size() && is_punct_char(src_[pos_]));
        stack.back().second.push_back(Punct{c, joint ? Spacing::Joint : Spacing::Alone, span()});
      }
    }
    return std::move(stack.back().second);
  }

 private:
  static bool is_punct_char(char c) { return std::string_view("=<>!~+-*/%^&|@.,;:#$?'").find(c) != std::string_view::npos; }
  Span span() { return Span::from_handle(next_span_++); }

  std::string_view src_;
  std::size_t pos_ = 0;
  std::uint32_t next_span_ = 1;
};

inline TokenStream lex_test(std::string_view src) { return TestLexer(src).lex(); }

// Every span handle of a stream in order, delimiters as open/close pairs.
inline void collect_spans(const TokenStream& stream, std::vector<std::uint32_t>& out) {
  for (const TokenTree& tree : stream) {
    if (const Group* group = tree.group()) {
      out.push_back(group->span_open().handle());
      collect_spans(group->stream(), out);
      out.push_back(group->span_close().handle());
    } else {
      out.push_back(tree.span().handle());
    }
  }
}

inline std::vector<std::uint32_t> spans_of(const TokenStream& stream) {
  std::vector<std::uint32_t> out;
  collect_spans(stream, out);
  return out;
}

// The tokens a cursor has not yet read.
inline TokenStream rest_of(Cursor cursor) {
  TokenStream rest;
  for (; !cursor.eof(); cursor.bump()) rest.push_back(*cursor.peek());
  return rest;
}

// An input a parser must refuse: the message and the span handle it names.
struct Refusal {
  const char* source;
  const char* message;
  std::uint32_t span;  // handle; 0 = call site
};

// Runs `parse` over each case's tokens: it must fail with that message at
// that span, and leave the cursor where it started.
template <class Parse>
void expect_refusals(std::span<const Refusal> cases, Parse parse) {
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.source);
    TokenStream input = lex_test(c.source);
    TokenBuffer buffer(input);
    Cursor cursor(buffer);
    auto result = parse(cursor);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message(), c.message);
    EXPECT_EQ(result.error().start().handle(), c.span);
    EXPECT_EQ(cursor.span(), Cursor(buffer).span());
  }
}

}  // namespace rillo::syntax::test
