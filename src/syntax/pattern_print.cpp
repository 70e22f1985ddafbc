/*
 * Turns a parsed pattern back into tokens. `Pat::to_tokens` visits the node it holds and picks the
 * `print` overload for that type; the overloads append to the caller's stream and call `to_tokens`
 * again for subpatterns, so tokens come out in source order. What belongs inside delimiters is
 * first collected in a stream of its own, which the delimiter span then wraps. Operators and
 * separators are respaced on the way, while macro, const and verbatim nodes are appended as
 * stored.
 */
#include "base/slice.h"
#include "base/utility.h"

#include "syntax/pattern.h"
#include "tokens/tree_walk.h"

// Printing of patterns: see pattern.h for the rules.
namespace rillo::syntax::pattern_printing {
namespace {

// Works on a copy, so the node being printed keeps its own spacing. A separator read as joint,
// such as the `|` in `a |&b`, would otherwise carry that spacing into the output.
Punct alone(Punct punct) {
  punct.spacing = Spacing::Alone;
  return punct;
}

// An operator of several characters: joint before the last.
void push_operator(TokenStream& out, Slice<Punct> chars) {
  // The spacing is set on the copy just pushed: `..=` becomes joint, joint, alone, and `..`
  // becomes joint, alone.
  for (size_t i = 0; i < chars.size(); ++i) {
    out.push_back(chars[i]);
    out[out.size() - 1].punct()->spacing = i + 1 < chars.size() ? Spacing::Joint : Spacing::Alone;
  }
}

// The trees of `stream` with its invisible groups, at any depth, replaced by
// their contents.
Vec<const TokenTree*> without_invisible_groups(const TokenStream& stream) {
  // Holds pointers rather than copies, so `stream` must outlive the result.
  Vec<const TokenTree*> out;
  TreeWalk walk(stream);
  while (TreeWalk::Step step = walk.next()) {
    if (step.tree == nullptr) continue;
    const Group* group = step.tree->group();
    if (group != nullptr && group->delimiter() == Delimiter::None) {
      // Entering makes the walk go on with the group's contents, which unwraps invisible groups
      // nested in one another. A visible group is pushed whole and not entered, so whatever lies
      // inside it stays untouched.
      walk.enter(*group);
    } else {
      out.push_back(step.tree);
    }
  }
  return out;
}

// A path's own tokens, without the invisible groups the parse looked through,
// with their punctuation respaced: `::` and `->` joint before their last
// character, a lifetime's quote joint to its name, every other character
// alone. Groups (generic arguments in brackets, braces or parentheses) are
// written as they stood.
void push_path(TokenStream& out, const Path& path) {
  const Vec<const TokenTree*> trees = without_invisible_groups(path.tokens);
  // The bounds check lets the code below ask about `i + 1` even at the last tree.
  auto is_char = [&](size_t i, char ch) { return i < trees.size() && is_punct(*trees[i], ch); };
  for (size_t i = 0; i < trees.size(); ++i) {
    const Punct* punct = trees[i]->punct();
    if (punct == nullptr) {
      out.push_back(*trees[i]);
      continue;
    }
    // The stored spacing must be joint as well, so two colons written apart are not fused. `a::b`
    // gives `a`, a joint `:`, an alone `:`, then `b`; the `>>` closing nested generics gives two
    // alone `>`.
    const bool pair = punct->spacing == Spacing::Joint &&
                      ((punct->ch == ':' && is_char(i + 1, ':')) || (punct->ch == '-' && is_char(i + 1, '>')));
    const bool lifetime = punct->ch == '\'' && i + 1 < trees.size() && trees[i + 1]->ident() != nullptr;
    out.push_back(*punct);
    out[out.size() - 1].punct()->spacing = pair || lifetime ? Spacing::Joint : Spacing::Alone;
    // Steps `i` onto the second character, so that the loop does not write it again; `pair` has
    // already shown that it exists.
    if (pair) out.push_back(alone(*trees[++i]->punct()));
  }
}

void print(TokenStream& out, const PatIdent& pat) {
  if (pat.by_ref) out.push_back(*pat.by_ref);
  if (pat.mutability) out.push_back(*pat.mutability);
  out.push_back(pat.ident);
  // The parser sets `at` and `subpat` together, so `subpat` is read only under this test.
  if (pat.at) {
    out.push_back(alone(*pat.at));
    pat.subpat->to_tokens(out);
  }
}

void print(TokenStream& out, const PatReference& pat) {
  out.push_back(alone(pat.and_token));
  if (pat.mutability) out.push_back(*pat.mutability);
  pat.pat->to_tokens(out);
}

void print(TokenStream& out, const PatTuple& pat) {
  TokenStream inner;
  pat.elems.to_tokens(inner);
  pat.paren.to_tokens(out, rillo::move(inner));
}

void print(TokenStream& out, const PatTupleStruct& pat) {
  push_path(out, pat.path);
  TokenStream inner;
  pat.elems.to_tokens(inner);
  pat.paren.to_tokens(out, rillo::move(inner));
}

void print(TokenStream& out, const PatStruct& pat) {
  push_path(out, pat.path);
  TokenStream inner;
  for (size_t i = 0; i < pat.fields.size(); ++i) {
    const FieldPat& field = pat.fields[i];
    inner.append(field.attrs);
    // A shorthand field has neither member nor colon; the parser fills both or none, which is why
    // testing `member` is enough to read `colon`.
    if (field.member) {
      inner.push_back(*field.member);
      inner.push_back(alone(*field.colon));
    }
    field.pat->to_tokens(inner);
    // Without a rest the last field may lack a comma. With one, as in `S { a, .. }`, every field
    // has its comma, so `..` is always separated from the field before it.
    if (i < pat.commas.size()) inner.push_back(alone(pat.commas[i]));
  }
  if (pat.rest) {
    inner.append(pat.rest_attrs);
    // Only the spans of the parsed dots are reused; the spacing is written afresh so that the two
    // form one `..`.
    inner.push_back(Punct{'.', Spacing::Joint, pat.rest->first.span});
    inner.push_back(Punct{'.', Spacing::Alone, pat.rest->second.span});
  }
  pat.brace.to_tokens(out, rillo::move(inner));
}

void print(TokenStream& out, const PatSlice& pat) {
  TokenStream inner;
  pat.elems.to_tokens(inner);
  pat.bracket.to_tokens(out, rillo::move(inner));
}

void print(TokenStream& out, const PatOr& pat) {
  if (pat.leading_vert) out.push_back(alone(*pat.leading_vert));
  for (size_t i = 0; i < pat.cases.size(); ++i) {
    // `verts` holds only the separators between cases, one fewer than the cases; a leading `|` is
    // kept apart in `leading_vert`.
    if (i != 0) out.push_back(alone(pat.verts[i - 1]));
    pat.cases[i].to_tokens(out);
  }
}

void print(TokenStream& out, const PatParen& pat) {
  TokenStream inner;
  pat.pat->to_tokens(inner);
  pat.paren.to_tokens(out, rillo::move(inner));
}

void print(TokenStream& out, const PatLit& pat) {
  if (pat.minus) out.push_back(alone(*pat.minus));
  out.push_back(pat.lit);
}

void print(TokenStream& out, const PatRange& pat) {
  // Either bound may be null: `..=5` has no `lo` and `a..` has no `hi`.
  if (pat.lo) pat.lo->to_tokens(out);
  push_operator(out, pat.limits);
  if (pat.hi) pat.hi->to_tokens(out);
}

void print(TokenStream& out, const PatPath& pat) { push_path(out, pat.path); }
void print(TokenStream& out, const PatWild& pat) { out.push_back(pat.underscore); }
void print(TokenStream& out, const PatRest& pat) {
  out.push_back(Punct{'.', Spacing::Joint, pat.first.span});
  out.push_back(Punct{'.', Spacing::Alone, pat.second.span});
}
void print(TokenStream& out, const PatMacro& pat) { out.append(pat.tokens); }
void print(TokenStream& out, const PatConst& pat) { out.append(pat.tokens); }
void print(TokenStream& out, const PatVerbatim& pat) { out.append(pat.tokens); }

}  // namespace

}  // namespace rillo::syntax::pattern_printing

namespace rillo::syntax {

// Commas are written as parsed, one per element or one fewer. For `(a,)` the single comma is kept,
// without which the output would read as the grouped pattern `(a)`.
void PatList::to_tokens(TokenStream& out) const {
  for (size_t i = 0; i < elems.size(); ++i) {
    elems[i].to_tokens(out);
    if (i < commas.size()) out.push_back(pattern_printing::alone(commas[i]));
  }
}

void Pat::to_tokens(TokenStream& out) const {
  // The lambda is generic, so each node type `Pat` can hold needs a `print` overload, or this does
  // not compile.
  visit([&out](const auto& node) { pattern_printing::print(out, node); });
}

}  // namespace rillo::syntax
