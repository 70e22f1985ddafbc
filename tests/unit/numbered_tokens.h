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
#include "tokens/tree_walk.h"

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
  std::vector<TokenStream> out(1);  // the streams being built, innermost last
  TreeWalk walk(*lexed);
  while (TreeWalk::Step step = walk.next()) {
    if (step.tree == nullptr) {
      if (step.left == nullptr) break;
      TokenStream inner = std::move(out.back());
      out.pop_back();
      auto open = static_cast<std::uint32_t>(step.mark);
      out.back().push_back(Group(step.left->delimiter(), std::move(inner), Span::from_handle(open + whole_offset),
                                 Span::from_handle(open), Span::from_handle(next++)));
      continue;
    }
    const TokenTree& tree = *step.tree;
    if (const Group* group = tree.group()) {
      out.emplace_back();
      walk.enter(*group, next++);
      continue;
    }
    const TokenTree* following = walk.following();
    const Ident* name = following != nullptr ? following->ident() : nullptr;
    if (dollar_names && is_punct(tree, '$') && name != nullptr && !name->raw && adjacent(tree.punct()->span, name->span)) {
      out.back().push_back(Ident{"$" + name->text, false, Span::from_handle(next++)});
      walk.next();  // the name
      continue;
    }
    TokenTree copy = tree;
    if (Ident* ident = copy.ident()) ident->span = Span::from_handle(next++);
    if (Punct* punct = copy.punct()) punct->span = Span::from_handle(next++);
    if (Literal* literal = copy.literal()) literal->span = Span::from_handle(next++);
    out.back().push_back(std::move(copy));
  }
  return std::move(out.front());
}

}  // namespace rillo::test
