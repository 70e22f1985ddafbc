#include "syntax/expr.h"

#include <string_view>
#include <vector>

#include "syntax/keywords.h"
#include "syntax/token_scan.h"

namespace rillo::syntax {
namespace {

// Keywords that may begin an expression (`become` and `yield` as unstable
// compilers read them).
constexpr std::string_view EXPR_KEYWORDS[] = {
    "true",  "false", "if",     "while", "match", "for",      "loop",  "unsafe", "async", "const",
    "move",  "static", "return", "break", "continue", "yield", "let",  "try",   "become",
};

bool is_expr_keyword(std::string_view word) {
  for (std::string_view k : EXPR_KEYWORDS) {
    if (k == word) return true;
  }
  return is_path_segment_keyword(word);
}

enum class State { Operand, After };
enum class Frame { If, Loop };  // a condition or scrutinee waiting for its `{` body

class Scanner : TokenScan {
 public:
  explicit Scanner(Cursor cursor) : TokenScan(cursor) {}

  Result<Expr> run();
  Cursor cursor() const { return cursor_; }

 private:
  bool at_body() const { return cursor_.at_group(Delimiter::Brace) != nullptr; }
  bool value_follows() const { return can_begin_expr(cursor_) && !(at_body() && !frames_.empty()); }

  Status push_frame(Frame frame);
  Status operand();
  Status keyword_operand(const Ident& ident);
  Status after_operand(bool& done);
  Status path();
  Status closure_rest();
  Status body_of_frame();

  std::vector<Frame> frames_;
  State state_ = State::Operand;
  bool after_path_ = false;  // the operand just read is a path: `{` and `!(` may follow
};

Status Scanner::push_frame(Frame frame) {
  if (frames_.size() >= static_cast<std::size_t>(MAX_NESTING)) return cursor_.error(NESTING_MESSAGE);
  frames_.push_back(frame);
  return ok_status();
}

Result<Expr> Scanner::run() {
  bool done = false;
  while (!done) {
    if (state_ == State::Operand) {
      RILLO_TRY(operand());
    } else {
      RILLO_TRY(after_operand(done));
    }
  }
  if (!frames_.empty()) return cursor_.error("expected curly braces");
  return Expr(std::move(out_));
}

// Reads what may start an operand; leaves the state at After once an operand
// is complete, or at Operand after a prefix.
Status Scanner::operand() {
  const TokenTree* tree = cursor_.peek();
  if (tree == nullptr) return cursor_.error("expected expression");
  after_path_ = false;
  if (tree->group() != nullptr || tree->literal() != nullptr) {
    take();
    state_ = State::After;
    return ok_status();
  }
  if (const Ident* ident = tree->ident()) {
    if (ident->raw || !is_reserved_word(ident->text) || is_path_segment_keyword(ident->text)) return path();
    return keyword_operand(*ident);
  }
  std::string_view op = op_at(cursor_);
  if (op == "::" || op == "<" || op == "<<") return path();
  if (op == "-" || op == "!" || op == "*") {
    take();
    return ok_status();
  }
  if (op == "&" || op == "&&") {
    take_n(op.size());
    if (cursor_.at_keyword("mut")) {
      take();
    } else if (cursor_.at_keyword("raw") && cursor_.peek_nth(1) != nullptr &&
               (is_keyword(*cursor_.peek_nth(1), "const") || is_keyword(*cursor_.peek_nth(1), "mut"))) {
      take_n(2);
    }
    return ok_status();
  }
  if (op == "||") {
    take_n(2);
    return closure_rest();
  }
  if (op == "|") {
    take();
    RILLO_TRY(skip_until([](const Cursor& c) { return c.at_punct('|'); }, "expected `|`"));
    take();
    return closure_rest();
  }
  if (op == ".." || op == "..=" || op == "...") {
    take_n(op.size());
    if (op == ".." && !value_follows()) state_ = State::After;
    return ok_status();
  }
  if (op == "'" && at_label(cursor_)) {
    take_n(2);
    if (!cursor_.at_punct(':')) return cursor_.error("expected `:`");
    take();
    return ok_status();
  }
  if (op == "#" && cursor_.peek_nth(1) != nullptr && cursor_.peek_nth(1)->group() != nullptr &&
      cursor_.peek_nth(1)->group()->delimiter() == Delimiter::Bracket) {
    take_n(2);  // an outer attribute on the expression that follows
    return ok_status();
  }
  return cursor_.error("expected expression");
}

Status Scanner::keyword_operand(const Ident& ident) {
  const std::string& word = ident.text;
  if (word == "true" || word == "false") {
    take();
    state_ = State::After;
    return ok_status();
  }
  if (word == "if" || word == "while" || word == "match") {
    take();
    return push_frame(word == "if" ? Frame::If : Frame::Loop);
  }
  if (word == "let") {
    take();
    RILLO_TRY(skip_until([](const Cursor& c) { return op_at(c) == "="; }, "expected `=`"));
    take();
    return ok_status();
  }
  if (word == "for") {
    take();
    if (cursor_.at_punct('<')) return skip_angles();  // `for<'a> |x: &'a u8| …`
    RILLO_TRY(skip_until([](const Cursor& c) { return c.at_keyword("in"); }, "expected `in`"));
    take();
    return push_frame(Frame::Loop);
  }
  if (word == "loop" || word == "unsafe" || word == "const" || word == "try" || word == "async") {
    const TokenTree* next = cursor_.peek_nth(1);
    bool block_follows = next != nullptr && next->group() != nullptr && next->group()->delimiter() == Delimiter::Brace;
    if (word == "try" && !block_follows) return path();  // `try!(…)` and the name `try` of the 2015 edition
    take();
    if (word == "async" && cursor_.at_keyword("move")) take();
    if (word == "async" && (cursor_.at_punct('|'))) return ok_status();
    if (!at_body()) return cursor_.error("expected curly braces");
    take();
    state_ = State::After;
    return ok_status();
  }
  if (word == "move" || word == "static") {
    take();
    if (word == "static" && cursor_.at_keyword("move")) take();
    if (!cursor_.at_punct('|')) return cursor_.error("expected `|`");
    return ok_status();
  }
  if (word == "return" || word == "break" || word == "continue" || word == "yield" || word == "become") {
    take();
    if ((word == "break" || word == "continue") && at_label(cursor_)) take_n(2);
    state_ = word != "continue" && value_follows() ? State::Operand : State::After;
    return ok_status();
  }
  return cursor_.error("expected expression");
}

// A path in expression position: `a::b`, `::a`, `<T as Tr>::f`, `f::<A, B>`.
Status Scanner::path() {
  if (cursor_.at_punct('<')) {
    RILLO_TRY(skip_angles());
    if (!cursor_.at_joint_puncts("::")) return cursor_.error("expected `::`");
  } else if (cursor_.at_joint_puncts("::")) {
    take_n(2);
    if (cursor_.at_ident() == nullptr) return cursor_.error("expected identifier");
    take();
  } else {
    take();
  }
  while (cursor_.at_joint_puncts("::")) {
    const TokenTree* next = cursor_.peek_nth(2);
    if (next != nullptr && is_punct(*next, '<')) {
      take_n(2);
      RILLO_TRY(skip_angles());
    } else if (next != nullptr && next->ident() != nullptr) {
      take_n(3);
    } else {
      take_n(2);
      return cursor_.error("expected path segment after `::`");
    }
  }
  state_ = State::After;
  after_path_ = true;
  return ok_status();
}

// After a closure's parameters: `-> T { … }`, or a body expression.
Status Scanner::closure_rest() {
  if (op_at(cursor_) != "->") return ok_status();
  take_n(2);
  RILLO_TRY(skip_until([](const Cursor& c) { return c.at_group(Delimiter::Brace) != nullptr; }, "expected curly braces"));
  take();
  state_ = State::After;
  return ok_status();
}

Status Scanner::after_operand(bool& done) {
  const TokenTree* tree = cursor_.peek();
  bool after_path = after_path_;
  after_path_ = false;
  if (tree == nullptr) {
    done = true;
    return ok_status();
  }
  if (const Group* group = tree->group()) {
    if (group->delimiter() == Delimiter::Brace) {
      if (!frames_.empty()) return body_of_frame();
      if (!after_path) {
        done = true;
        return ok_status();
      }
    }
    take();  // a call, an index, or a struct literal's fields
    return ok_status();
  }
  if (tree->ident() != nullptr) {
    if (!cursor_.at_keyword("as")) {
      done = true;
      return ok_status();
    }
    take();
    return cast_type();
  }
  if (tree->literal() != nullptr) {
    done = true;
    return ok_status();
  }
  std::string_view op = op_at(cursor_);
  if (op == "?") {
    take();
    return ok_status();
  }
  if (op == ".") {
    take();
    if (cursor_.at_ident() == nullptr && cursor_.at_literal() == nullptr) return cursor_.error("expected identifier");
    take();
    if (cursor_.at_joint_puncts("::") && cursor_.peek_nth(2) != nullptr && is_punct(*cursor_.peek_nth(2), '<')) {
      take_n(2);
      return skip_angles();
    }
    return ok_status();
  }
  if (op == "!" && after_path && cursor_.peek_nth(1) != nullptr && cursor_.peek_nth(1)->group() != nullptr) {
    take_n(2);  // a macro call
    return ok_status();
  }
  if (op == ".." || op == "..=" || op == "...") {
    take_n(op.size());
    if (op == ".." && !value_follows()) return ok_status();
    state_ = State::Operand;
    return ok_status();
  }
  static constexpr std::string_view BINARY_OPS[] = {
      "<<=", ">>=", "==", "!=", "<=", ">=", "&&", "||", "+=", "-=", "*=", "/=", "%=", "^=", "&=",
      "|=",  "<<",  ">>", "+",  "-",  "*",  "/",  "%",  "^",  "&",  "|",  "<",  ">",  "=",
  };
  for (std::string_view binary : BINARY_OPS) {
    if (op == binary) {
      take_n(op.size());
      state_ = State::Operand;
      return ok_status();
    }
  }
  done = true;  // `,`, `;`, `=>` and whatever cannot continue an expression
  return ok_status();
}

// The `{` that ends a condition or scrutinee, then an `if`'s `else` part.
Status Scanner::body_of_frame() {
  Frame frame = frames_.back();
  frames_.pop_back();
  take();
  if (frame != Frame::If || !cursor_.at_keyword("else")) return ok_status();
  take();
  if (cursor_.at_keyword("if")) {
    state_ = State::Operand;
    return ok_status();
  }
  if (!at_body()) return cursor_.error("expected curly braces");
  take();
  return ok_status();
}

}  // namespace

Expr::Expr(TokenStream tokens) : tokens_(std::move(tokens)), lit_(Lit::of(tokens_)) {}

bool can_begin_expr(const Cursor& cursor) {
  const TokenTree* tree = cursor.peek();
  if (tree == nullptr) return false;
  if (tree->group() != nullptr || tree->literal() != nullptr) return true;
  if (const Ident* ident = tree->ident()) return ident->raw || !is_reserved_word(ident->text) || is_expr_keyword(ident->text);
  switch (tree->punct()->ch) {
    case '-': case '!': case '*': case '&': case '|': case '<': case '#': case '\'':
      return true;
    case '.':
      return cursor.at_joint_puncts("..");
    case ':':
      return cursor.at_joint_puncts("::");
    default:
      return false;
  }
}

Result<Expr> parse_expr(Cursor& cursor) {
  Scanner scanner(cursor);
  auto expr = scanner.run();
  if (expr.ok()) cursor = scanner.cursor();
  return expr;
}

}  // namespace rillo::syntax
