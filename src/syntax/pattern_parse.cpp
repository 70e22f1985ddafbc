#include "base/str.h"

#include "syntax/keywords.h"
#include "syntax/pattern_parse.h"
#include "tokens/tree_walk.h"

// PatternNoTopAlt and Pattern: the choice between the kinds, identifier,
// reference, `box`, `const` and path-led patterns.
namespace rillo::syntax::pattern_rules {

void binding_mode(Cursor& cursor, PatIdent& pat) {
  pat.by_ref = cursor.eat_keyword("ref");
  pat.mutability = cursor.eat_keyword("mut");
}

namespace {

// The rules below are kept out of single(), so that its frame, which every
// level of nesting holds, carries none of their locals.

// `ref`? `mut`? IDENT (`@` PatternNoTopAlt)?, at the first of these tokens.
[[gnu::noinline]] Result<Pat> ident_pattern(Cursor& cursor, int depth) {
  PatIdent pat;
  binding_mode(cursor, pat);
  const Ident* ident = cursor.at_ident();
  if (ident == nullptr || is_reserved_word(*ident)) return cursor.error("expected identifier");
  pat.ident = *ident;
  cursor.bump();
  pat.at = cursor.eat_punct('@');
  if (pat.at) {
    RILLO_TRY_ASSIGN(Pat sub, single(cursor, depth));
    pat.subpat = PatBox(rillo::move(sub));
  }
  return Pat(rillo::move(pat));
}

// `&` `mut`? PatternWithoutModernRange.
[[gnu::noinline]] Result<Pat> reference(Cursor& cursor, int depth) {
  PatReference pat{*cursor.eat_punct('&'), NONE, PatBox()};
  pat.mutability = cursor.eat_keyword("mut");
  RILLO_TRY_ASSIGN(Pat inner, single(cursor, depth));
  // `&0..=5` could mean `&(0..=5)` or `(&0)..=5`; only the obsolete `...`
  // binds tighter than `&`.
  const PatRange* range = inner.get<PatRange>();
  if (range != nullptr && !range->is_obsolete()) {
    return MacroError::at(range->limits[0].span, "the range pattern here has ambiguous interpretation");
  }
  pat.pat = PatBox(rillo::move(inner));
  return Pat(rillo::move(pat));
}

// `box` PatternNoTopAlt, kept as it stood.
[[gnu::noinline]] Result<Pat> box_pattern(Cursor& cursor, int depth) {
  const Cursor begin = cursor;
  cursor.bump();
  RILLO_TRY(single(cursor, depth));
  return Pat(PatVerbatim{begin.verbatim_until(cursor)});
}

// `const` `{ … }`
[[gnu::noinline]] Result<Pat> const_block(Cursor& cursor, int depth) {
  const Cursor begin = cursor;
  cursor.bump();
  if (cursor.at_group(Delimiter::Brace) == nullptr) return cursor.error("expected `{`");
  RILLO_TRY(check_nesting(*cursor.peek(), depth));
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
[[gnu::noinline]] Result<Pat> path_led(Cursor& cursor, int depth) {
  const Cursor begin = cursor;
  RILLO_TRY_ASSIGN(Path path, path_at(cursor, depth));
  if (cursor.at_punct('!') && !path.qself) {
    Cursor group = cursor;
    group.bump();
    const Group* body = group.at_any_group();
    if (body != nullptr && body->delimiter() != Delimiter::None) {
      RILLO_TRY(check_nesting(*group.peek(), depth));
      group.bump();
      cursor = group;
      return Pat(PatMacro{begin.verbatim_until(cursor)});
    }
  }
  if (cursor.at_group(Delimiter::Parenthesis)) return tuple_struct(cursor, rillo::move(path), depth);
  if (cursor.at_group(Delimiter::Brace)) return struct_pattern(cursor, rillo::move(path), depth);
  if (at_range_op(cursor)) return range_from(cursor, PatBox(PatPath{rillo::move(path)}), depth);
  return Pat(PatPath{rillo::move(path)});
}

bool at_path_led_start(const Cursor& cursor) {
  if (const Ident* ident = cursor.at_ident()) return !is_reserved_word(*ident);
  return cursor.at_joint_puncts("::") || cursor.at_punct('<');
}

// The rest of an or-pattern once `|` stands after `first` (or before the
// first alternative, when `first` is empty).
[[gnu::noinline]] Result<Pat> alternatives(Cursor& cursor, Option<Pat> first, int depth) {
  PatOr pat;
  if (!first) {
    pat.leading_vert = cursor.eat_punct('|');
    RILLO_TRY_ASSIGN(first, single(cursor, depth));
  }
  pat.cases.push_back(rillo::move(*first));
  while (Option<Punct> vert = cursor.eat_punct('|')) {
    pat.verts.push_back(*vert);
    RILLO_TRY_ASSIGN(Pat next, single(cursor, depth));
    pat.cases.push_back(rillo::move(next));
  }
  return Pat(rillo::move(pat));
}

}  // namespace

Result<Path> path_at(Cursor& cursor, int depth) { return parse_path(cursor, PathStyle::Expr, depth); }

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
  return MacroError::at(group->span_open(), String(NESTING_MESSAGE));
}

Result<Pat> single(Cursor& cursor, int depth) {
  RILLO_TRY(check_depth(cursor, ++depth));
  const TokenTree* tree = cursor.peek();
  if (tree == nullptr) return cursor.error("expected pattern");
  if (const Ident* ident = tree->ident(); ident != nullptr && !ident->raw) {
    if (ident->text == "_") return Pat(PatWild{*cursor.eat_keyword("_")});
    if (ident->text == "ref" || ident->text == "mut") return ident_pattern(cursor, depth);
    if (ident->text == "box") return box_pattern(cursor, depth);
    if (ident->text == "const") return const_block(cursor, depth);
    if (ident->text == "true" || ident->text == "false") return literal_or_range(cursor, depth);
  }
  if (tree->literal() != nullptr || cursor.at_punct('-')) return literal_or_range(cursor, depth);
  if (cursor.at_punct('&')) return reference(cursor, depth);
  if (cursor.at_group(Delimiter::Parenthesis)) return tuple_or_paren(cursor, depth);
  if (cursor.at_group(Delimiter::Bracket)) return slice(cursor, depth);
  if (at_range_op(cursor)) return range_from(cursor, PatBox(), depth);
  if (binds_identifier(cursor)) return ident_pattern(cursor, depth);
  if (at_path_led_start(cursor)) return path_led(cursor, depth);
  return cursor.error("expected pattern");
}

Result<Pat> multi(Cursor& cursor, int depth) {
  if (cursor.at_punct('|')) return alternatives(cursor, NONE, depth);
  Result<Pat> first = single(cursor, depth);
  if (!first || !cursor.at_punct('|')) return first;
  return alternatives(cursor, rillo::move(first).value(), depth);
}

}  // namespace rillo::syntax::pattern_rules

namespace rillo::syntax {

Result<Pat> parse_pattern_no_top_alt(Cursor& cursor) { return pattern_rules::single(cursor, 0); }

Result<Pat> parse_pattern(Cursor& cursor) { return pattern_rules::multi(cursor, 0); }

}  // namespace rillo::syntax
