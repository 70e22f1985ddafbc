#include <string_view>

#include "syntax/keywords.h"
#include "syntax/pattern_parse.h"
#include "tokens/tree_walk.h"

// PatternNoTopAlt and Pattern: the choice between the kinds, identifier,
// reference, `box`, `const` and path-led patterns.
namespace rillo::syntax::pattern_rules {

void binding_mode(Cursor& cursor, PatIdent& pat) {
  if (cursor.at_keyword("ref")) {
    pat.by_ref = *cursor.at_ident();
    cursor.bump();
  }
  if (cursor.at_keyword("mut")) {
    pat.mutability = *cursor.at_ident();
    cursor.bump();
  }
}

namespace {

// `ref`? `mut`? IDENT (`@` PatternNoTopAlt)?, at the first of these tokens.
Result<Pat> ident_pattern(Cursor& cursor, Depth depth) {
  PatIdent pat;
  binding_mode(cursor, pat);
  const Ident* ident = cursor.at_ident();
  if (ident == nullptr || is_reserved_word(*ident)) return cursor.error("expected identifier");
  pat.ident = *ident;
  cursor.bump();
  if (cursor.at_punct('@')) {
    pat.at = *cursor.peek()->punct();
    cursor.bump();
    Result<Pat> sub = single(cursor, depth);
    if (!sub) return std::move(sub).error();
    pat.subpat = std::make_unique<Pat>(std::move(sub).value());
  }
  return Pat(std::move(pat));
}

// `&` `mut`? PatternWithoutModernRange.
Result<Pat> reference(Cursor& cursor, Depth depth) {
  PatReference pat{*cursor.peek()->punct(), std::nullopt, nullptr};
  cursor.bump();
  if (cursor.at_keyword("mut")) {
    pat.mutability = *cursor.at_ident();
    cursor.bump();
  }
  Result<Pat> inner = single(cursor, depth);
  if (!inner) return std::move(inner).error();
  // `&0..=5` could mean `&(0..=5)` or `(&0)..=5`; only the obsolete `...`
  // binds tighter than `&`.
  const PatRange* range = inner->get<PatRange>();
  if (range != nullptr && !range->is_obsolete()) {
    return MacroError::at(range->limits[0].span, "the range pattern here has ambiguous interpretation");
  }
  pat.pat = std::make_unique<Pat>(std::move(inner).value());
  return Pat(std::move(pat));
}

// `box` PatternNoTopAlt, kept as it stood.
Result<Pat> box_pattern(Cursor& cursor, Depth depth) {
  const Cursor begin = cursor;
  cursor.bump();
  const bool outermost = !depth.in_verbatim;
  depth.in_verbatim = true;
  Result<Pat> inner = single(cursor, depth);
  if (!inner) return std::move(inner).error();
  return Pat(PatVerbatim{outermost ? begin.verbatim_until(cursor) : TokenStream()});
}

// `const` `{ … }`
Result<Pat> const_block(Cursor& cursor, Depth depth) {
  const Cursor begin = cursor;
  cursor.bump();
  if (cursor.at_group(Delimiter::Brace) == nullptr) return cursor.error("expected `{`");
  RILLO_TRY(check_nesting(*cursor.peek(), depth.level));
  cursor.bump();
  return Pat(PatConst{begin.verbatim_until(cursor)});
}

// Whether the identifier at the cursor is a binding rather than the start of a
// longer path-led pattern (`a::b`, `m!(…)`, `S(…)`, `S {…}`, `A..=B`).
bool binds_identifier(const Cursor& cursor) {
  const Ident* ident = cursor.at_ident();
  if (ident == nullptr || is_reserved_word(*ident) || is_path_keyword(*ident)) return false;
  Cursor next = cursor;
  next.bump();
  if (next.at_joint_puncts("::") || next.at_punct('!') || at_range_op(next)) return false;
  return next.at_group(Delimiter::Parenthesis) == nullptr && next.at_group(Delimiter::Brace) == nullptr;
}

// A path, then what the path leads: a macro invocation, a tuple struct or
// struct pattern, a range with the path as lower bound, or the path alone.
Result<Pat> path_led(Cursor& cursor, Depth depth) {
  const Cursor begin = cursor;
  Result<Path> path = path_at(cursor, depth);
  if (!path) return std::move(path).error();
  if (cursor.at_punct('!') && !path->qself) {
    Cursor group = cursor;
    group.bump();
    const Group* body = group.at_any_group();
    if (body != nullptr && body->delimiter() != Delimiter::None) {
      RILLO_TRY(check_nesting(*group.peek(), depth.level));
      group.bump();
      cursor = group;
      return Pat(PatMacro{begin.verbatim_until(cursor)});
    }
  }
  if (cursor.at_group(Delimiter::Parenthesis)) return tuple_struct(cursor, std::move(path).value(), depth);
  if (cursor.at_group(Delimiter::Brace)) return struct_pattern(cursor, std::move(path).value(), depth);
  if (at_range_op(cursor)) {
    return range_from(cursor, std::make_unique<Pat>(PatPath{std::move(path).value()}), depth);
  }
  return Pat(PatPath{std::move(path).value()});
}

bool at_path_led_start(const Cursor& cursor) {
  if (const Ident* ident = cursor.at_ident()) return !is_reserved_word(*ident);
  return cursor.at_joint_puncts("::") || cursor.at_punct('<');
}

}  // namespace

Result<Path> path_at(Cursor& cursor, Depth depth) {
  Cursor ahead = cursor;
  Path path;
  RILLO_TRY(skip_path(ahead, PathStyle::Expr, depth.level, &path));
  path.tokens = cursor.tokens_until(ahead);
  cursor = ahead;
  return path;
}

bool is_reserved_word(const Ident& ident) {
  if (ident.raw) return false;
  return ident.text == "_" ||
         (syntax::is_reserved_word(ident.text) && !syntax::is_path_segment_keyword(ident.text));
}

bool is_path_keyword(const Ident& ident) { return !ident.raw && syntax::is_path_segment_keyword(ident.text); }

Status check_nesting(const TokenTree& tree, int depth) {
  // The tree may be far deeper than the stack allows to recurse.
  const Group* group = tree.group();
  if (group == nullptr) return ok_status();
  TreeWalk walk(group->stream());
  while (depth + static_cast<int>(walk.depth()) <= MAX_NESTING) {
    TreeWalk::Step step = walk.next();
    if (!step) return ok_status();
    if (step.tree != nullptr && step.tree->group() != nullptr) walk.enter(*step.tree->group());
  }
  return MacroError::at(group->span_open(), std::string(NESTING_MESSAGE));
}

Result<Pat> single(Cursor& cursor, Depth depth) {
  if (++depth.level > MAX_NESTING) return cursor.error(NESTING_MESSAGE);
  const TokenTree* tree = cursor.peek();
  if (tree == nullptr) return cursor.error("expected pattern");
  if (const Ident* ident = tree->ident(); ident != nullptr && !ident->raw) {
    if (ident->text == "_") {
      Ident underscore = *ident;
      cursor.bump();
      return Pat(PatWild{std::move(underscore)});
    }
    if (ident->text == "ref" || ident->text == "mut") return ident_pattern(cursor, depth);
    if (ident->text == "box") return box_pattern(cursor, depth);
    if (ident->text == "const") return const_block(cursor, depth);
    if (ident->text == "true" || ident->text == "false") return literal_or_range(cursor, depth);
  }
  if (tree->literal() != nullptr || cursor.at_punct('-')) return literal_or_range(cursor, depth);
  if (cursor.at_punct('&')) return reference(cursor, depth);
  if (cursor.at_group(Delimiter::Parenthesis)) return tuple_or_paren(cursor, depth);
  if (cursor.at_group(Delimiter::Bracket)) return slice(cursor, depth);
  if (at_range_op(cursor)) return range_from(cursor, nullptr, depth);
  if (binds_identifier(cursor)) return ident_pattern(cursor, depth);
  if (at_path_led_start(cursor)) return path_led(cursor, depth);
  return cursor.error("expected pattern");
}

Result<Pat> multi(Cursor& cursor, Depth depth) {
  PatOr pat;
  if (cursor.at_punct('|')) {
    pat.leading_vert = *cursor.peek()->punct();
    cursor.bump();
  }
  Result<Pat> first = single(cursor, depth);
  if (!first) return std::move(first).error();
  if (!pat.leading_vert && !cursor.at_punct('|')) return first;
  pat.cases.push_back(std::move(first).value());
  while (cursor.at_punct('|')) {
    pat.verts.push_back(*cursor.peek()->punct());
    cursor.bump();
    Result<Pat> next = single(cursor, depth);
    if (!next) return std::move(next).error();
    pat.cases.push_back(std::move(next).value());
  }
  return Pat(std::move(pat));
}

}  // namespace rillo::syntax::pattern_rules

namespace rillo::syntax {

Result<Pat> parse_pattern_no_top_alt(Cursor& cursor) { return pattern_rules::single(cursor, {}); }

Result<Pat> parse_pattern(Cursor& cursor) { return pattern_rules::multi(cursor, {}); }

}  // namespace rillo::syntax
