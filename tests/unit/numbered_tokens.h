#pragma once

// Test inputs written as Rust text: lexed by the lexer, then every token and
// delimiter numbered with a span handle of its own in source order, from 1:
// a group's opening delimiter takes a handle when it opens, its closing one
// the next after its contents, and the whole group's span is the opening
// handle plus `whole_offset`. The two trees of a lifetime take one each.
// With `dollar_names`, `$name` written together becomes the one identifier
// `$name`, as a declarative macro's expansion hands `$crate` on.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "lexer/lexer.h"
#include "tokens/token_stream.h"

namespace rillo::test {

inline TokenStream numbered_tokens(std::string_view src, std::uint32_t whole_offset, bool dollar_names) {
  SourceMap map;
  Result<TokenStream> lexed = lex(src, map);
  if (!lexed) {
    ADD_FAILURE() << "test input does not lex: " << lexed.error().message() << " in: " << src;
    return {};
  }
  // Adjacent in the source: `a` ends where `b` starts.
  auto adjacent = [&](Span a, Span b) {
    const SourceRange* x = map.find(a);
    const SourceRange* y = map.find(b);
    return x != nullptr && y != nullptr && x->end_line == y->line && x->end_column == y->column;
  };
  std::uint32_t next = 1;
  struct Frame {
    const TokenStream* in;
    std::size_t index;
    TokenStream out;
    const Group* group;
    std::uint32_t open;
  };
  std::vector<Frame> frames;
  frames.push_back({&*lexed, 0, {}, nullptr, 0});
  while (true) {
    Frame& frame = frames.back();
    if (frame.index == frame.in->size()) {
      if (frames.size() == 1) return std::move(frame.out);
      Frame done = std::move(frame);
      frames.pop_back();
      frames.back().out.push_back(Group(done.group->delimiter(), std::move(done.out),
                                        Span::from_handle(done.open + whole_offset), Span::from_handle(done.open),
                                        Span::from_handle(next++)));
      continue;
    }
    const TokenTree& tree = (*frame.in)[frame.index++];
    if (const Group* group = tree.group()) {
      std::uint32_t open = next++;
      frames.push_back({&group->stream(), 0, {}, group, open});
      continue;
    }
    const Ident* name = frame.index < frame.in->size() ? (*frame.in)[frame.index].ident() : nullptr;
    if (dollar_names && is_punct(tree, '$') && name != nullptr && !name->raw && adjacent(tree.punct()->span, name->span)) {
      frame.out.push_back(Ident{"$" + name->text, false, Span::from_handle(next++)});
      ++frame.index;
      continue;
    }
    TokenTree copy = tree;
    if (Ident* ident = copy.ident()) ident->span = Span::from_handle(next++);
    if (Punct* punct = copy.punct()) punct->span = Span::from_handle(next++);
    if (Literal* literal = copy.literal()) literal->span = Span::from_handle(next++);
    frame.out.push_back(std::move(copy));
  }
}

}  // namespace rillo::test
