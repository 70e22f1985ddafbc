#include "syntax/token_scan.h"

#include <array>

namespace rillo::syntax {
namespace {

// Operators of several characters, longest first; each is written as one
// punctuation token per character, joint before the last.
constexpr std::array<std::string_view, 24> GLUED_OPS = {
    "<<=", ">>=", "...", "..=", "::", "->", "=>", "==", "!=", "<=", ">=", "&&",
    "||",  "+=",  "-=",  "*=",  "/=", "%=", "^=", "&=", "|=", "<<", ">>", "..",
};

}  // namespace

std::string_view op_at(const Cursor& cursor) {
  const TokenTree* tree = cursor.peek();
  if (tree == nullptr || tree->punct() == nullptr) return {};
  const char& ch = tree->punct()->ch;
  if (tree->punct()->spacing == Spacing::Joint) {
    for (std::string_view op : GLUED_OPS) {
      if (op[0] == ch && cursor.at_joint_puncts(op)) return op;
    }
  }
  return std::string_view(&ch, 1);
}

bool at_label(const Cursor& cursor) {
  const TokenTree* quote = cursor.peek();
  const TokenTree* name = cursor.peek_nth(1);
  return quote != nullptr && is_punct(*quote, '\'') && quote->punct()->spacing == Spacing::Joint && name != nullptr &&
         name->ident() != nullptr;
}

// From a `<` to its matching `>`, counting nested angle brackets; the `>` of
// `->` and `=>` closes nothing.
Status TokenScan::skip_angles() {
  int depth = 0;
  bool arrow = false;
  do {
    const TokenTree* tree = cursor_.peek();
    if (tree == nullptr) return cursor_.error("expected `>`");
    if (const Punct* punct = tree->punct()) {
      if (punct->ch == '<') {
        if (++depth > MAX_NESTING) return cursor_.error(NESTING_MESSAGE);
      } else if (punct->ch == '>' && !arrow) {
        --depth;
      }
      arrow = (punct->ch == '-' || punct->ch == '=') && punct->spacing == Spacing::Joint;
    } else {
      arrow = false;
    }
    take();
  } while (depth > 0);
  return ok_status();
}

// Takes trees up to the first one at which `stop` holds, angle brackets
// skipped whole; `missing` when the scope ends first.
Status TokenScan::skip_until(bool (*stop)(const Cursor&), std::string_view missing) {
  while (!stop(cursor_)) {
    if (cursor_.eof()) return cursor_.error(missing);
    std::string_view op = op_at(cursor_);
    if (op == "<" || op == "<<") {
      RILLO_TRY(skip_angles());
    } else {
      take_n(op.empty() ? 1 : op.size());
    }
  }
  return ok_status();
}

// The type after `as`. Bounds (`dyn A + B`) are not read: after a cast a `+`
// is an addition.
Status TokenScan::cast_type() {
  while (true) {
    std::string_view op = op_at(cursor_);
    if (op == "&" || op == "&&") {
      take_n(op.size());
      if (at_label(cursor_)) take_n(2);
      if (cursor_.at_keyword("mut")) take();
      continue;
    }
    if (op == "*") {
      take();
      if (cursor_.at_keyword("const") || cursor_.at_keyword("mut")) take();
      continue;
    }
    if (cursor_.at_keyword("for") && cursor_.peek_nth(1) != nullptr && is_punct(*cursor_.peek_nth(1), '<')) {
      take();
      RILLO_TRY(skip_angles());
      continue;
    }
    if (cursor_.at_keyword("unsafe")) {
      take();
      continue;
    }
    if (cursor_.at_keyword("extern")) {
      take();
      if (cursor_.at_literal() != nullptr) take();
      continue;
    }
    if (cursor_.at_keyword("fn")) {
      take();
      if (cursor_.at_group(Delimiter::Parenthesis) == nullptr) return cursor_.error("expected parentheses");
      take();
      if (op_at(cursor_) != "->") return ok_status();
      take_n(2);
      continue;
    }
    if (cursor_.at_keyword("dyn") || cursor_.at_keyword("impl")) take();
    const TokenTree* tree = cursor_.peek();
    if (tree != nullptr && tree->group() != nullptr) {
      take();  // a tuple, array or slice type
      return ok_status();
    }
    if (op == "!" || cursor_.at_keyword("_")) {
      take();
      return ok_status();
    }
    if (op == "<" || op == "<<" || op == "::" || cursor_.at_ident() != nullptr) return type_path();
    return cursor_.error("expected type");
  }
}

// A path in a type: generic arguments follow a segment with or without `::`,
// and `Fn(A) -> B` sugar and macro types are read too.
Status TokenScan::type_path() {
  if (cursor_.at_punct('<')) {
    RILLO_TRY(skip_angles());
    if (!cursor_.at_joint_puncts("::")) return cursor_.error("expected `::`");
  } else {
    if (cursor_.at_joint_puncts("::")) take_n(2);
    if (cursor_.at_ident() == nullptr) return cursor_.error("expected identifier");
    take();
  }
  // Once a segment has its arguments, a `<` after it is a comparison.
  bool segment_has_args = false;
  while (true) {
    std::string_view op = op_at(cursor_);
    if ((op == "<" || op == "<<") && !segment_has_args) {
      RILLO_TRY(skip_angles());
      segment_has_args = true;
    } else if (op == "::") {
      take_n(2);
      if (cursor_.at_punct('<')) {
        RILLO_TRY(skip_angles());
        segment_has_args = true;
      } else if (cursor_.at_ident() != nullptr) {
        take();
        segment_has_args = false;
      } else {
        return cursor_.error("expected path segment after `::`");
      }
    } else if (cursor_.at_group(Delimiter::Parenthesis) != nullptr) {
      take();
      if (op_at(cursor_) != "->") return ok_status();
      take_n(2);
      return cast_type();
    } else if (op == "!" && cursor_.peek_nth(1) != nullptr && cursor_.peek_nth(1)->group() != nullptr) {
      take_n(2);
      return ok_status();
    } else {
      return ok_status();
    }
  }
}

}  // namespace rillo::syntax
