#pragma once

// Small helpers for the parser tests: source text to tokens, every token
// (and each delimiter) numbered with its own span handle, counting from 1.

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "numbered_tokens.h"
#include "syntax/cursor.h"
#include "tokens/print.h"
#include "tokens/token_stream.h"

namespace rillo::syntax::test {

// Test input through the lexer, each token and delimiter numbered in source
// order; a group's whole span is its opening delimiter's.
inline TokenStream lex_test(std::string_view src) { return ::rillo::test::numbered_tokens(src, 0, false); }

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
