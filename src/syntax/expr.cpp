#include "syntax/expr.h"

#include "base/array.h"
#include "base/str.h"
#include "base/vec.h"

#include "syntax/generics.h"
#include "syntax/keywords.h"
#include "syntax/path.h"
#include "syntax/pattern.h"
#include "syntax/ty.h"

// The extent of an expression, read the way the compiler reads an expression
// fragment: operands and operators in turn, with the type, path and pattern
// grammars wherever those stand inside (`as T`, `a::<B>`, `let P =`, `|P: T|`).
namespace rillo::syntax {
namespace {

// Operators of several characters, longest first; each is written as one
// punctuation token per character, joint before the last.
constexpr Array<Str, 24> GLUED_OPS = {
    "<<=", ">>=", "...", "..=", "::", "->", "=>", "==", "!=", "<=", ">=", "&&",
    "||",  "+=",  "-=",  "*=",  "/=", "%=", "^=", "&=", "|=", "<<", ">>", "..",
};

constexpr Str BINARY_OPS[] = {
    "<<=", ">>=", "==", "!=", "<=", ">=", "&&", "||", "+=", "-=", "*=", "/=", "%=", "^=", "&=",
    "|=",  "<<",  ">>", "+",  "-",  "*",  "/",  "%",  "^",  "&",  "|",  "<",  ">",  "=",
};

// The operator at the cursor, its joint characters glued (`<<=`, `..`, `->`);
// "" when the next tree is not punctuation.
Str op_at(const Cursor& cursor) {
  const TokenTree* tree = cursor.peek();
  if (tree == nullptr || tree->punct() == nullptr) return {};
  const char& ch = tree->punct()->ch;
  if (tree->punct()->spacing == Spacing::Joint) {
    for (Str op : GLUED_OPS) {
      if (op[0] == ch && cursor.at_joint_puncts(op)) return op;
    }
  }
  return Str(&ch, 1);
}

void bump_n(Cursor& cursor, size_t n) {
  for (size_t i = 0; i < n; ++i) cursor.bump();
}

bool next_is_group(const Cursor& cursor, Delimiter delimiter) {
  const TokenTree* next = cursor.peek_nth(1);
  return next != nullptr && next->group() != nullptr && next->group()->delimiter() == delimiter;
}

enum class State { Operand, After };
enum class Frame { If, Loop };  // a condition or scrutinee waiting for its `{` body

class Scanner {
 public:
  explicit Scanner(Cursor cursor) : begin_(cursor), cursor_(cursor) {}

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
  Status pattern_then(Str word);
  Status closure_params();
  Status closure_rest();
  Status body_of_frame();
  void operand_done(bool path = false) {
    state_ = State::After;
    after_path_ = path;
  }

  const Cursor begin_;
  Cursor cursor_;
  Vec<Frame> frames_;
  State state_ = State::Operand;
  bool after_path_ = false;  // the operand just read is a path: `{` and `!(` may follow
};

Status Scanner::push_frame(Frame frame) {
  if (frames_.size() >= static_cast<size_t>(MAX_NESTING)) return cursor_.error(NESTING_MESSAGE);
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
  return Expr(begin_.tokens_until(cursor_));
}

// Reads what may start an operand; leaves the state at After once an operand
// is complete, or at Operand after a prefix.
Status Scanner::operand() {
  const TokenTree* tree = cursor_.peek();
  if (tree == nullptr) return cursor_.error("expected expression");
  after_path_ = false;
  if (tree->group() != nullptr || tree->literal() != nullptr || cursor_.at_keyword("_")) {
    cursor_.bump();
    operand_done();
    return ok_status();
  }
  if (const Ident* ident = tree->ident()) {
    if (ident->raw || !is_reserved_word(ident->text) || is_path_segment_keyword(ident->text)) return path();
    return keyword_operand(*ident);
  }
  Str op = op_at(cursor_);
  if (op == "::" || op == "<" || op == "<<") return path();
  if (op == "-" || op == "!" || op == "*") {
    cursor_.bump();
    return ok_status();
  }
  if (op == "&" || op == "&&") {
    bump_n(cursor_, op.size());
    if (cursor_.at_keyword("raw") && cursor_.peek_nth(1) != nullptr &&
        (is_keyword(*cursor_.peek_nth(1), "const") || is_keyword(*cursor_.peek_nth(1), "mut"))) {
      bump_n(cursor_, 2);
    } else {
      cursor_.eat_keyword("mut");
    }
    return ok_status();
  }
  if (op == "||") {
    bump_n(cursor_, 2);
    return closure_rest();
  }
  if (op == "|") return closure_params();
  if (op == ".." || op == "..=" || op == "...") {
    bump_n(cursor_, op.size());
    if (op == ".." && !value_follows()) operand_done();
    return ok_status();
  }
  if (at_lifetime(cursor_)) {  // a label
    RILLO_TRY(skip_lifetime(cursor_));
    if (!cursor_.eat_punct(':')) return cursor_.error("expected `:`");
    return ok_status();
  }
  if (op == "#" && next_is_group(cursor_, Delimiter::Bracket)) {
    bump_n(cursor_, 2);  // an outer attribute on the expression that follows
    return ok_status();
  }
  return cursor_.error("expected expression");
}

Status Scanner::keyword_operand(const Ident& ident) {
  const String& word = ident.text;
  if (word == "true" || word == "false") {
    cursor_.bump();
    operand_done();
    return ok_status();
  }
  if (word == "if" || word == "while" || word == "match") {
    cursor_.bump();
    return push_frame(word == "if" ? Frame::If : Frame::Loop);
  }
  if (word == "let") return pattern_then("=");
  if (word == "for") {
    if (cursor_.peek_nth(1) != nullptr && is_punct(*cursor_.peek_nth(1), '<')) {
      return skip_for_lifetimes(cursor_, 0);  // `for<'a> |x: &'a u8| …`
    }
    RILLO_TRY(pattern_then("in"));
    return push_frame(Frame::Loop);
  }
  if (word == "loop" || word == "unsafe" || word == "const" || word == "try" || word == "async") {
    bool block_follows = next_is_group(cursor_, Delimiter::Brace);
    if (word == "try" && !block_follows) return path();  // `try!(…)` and the name `try` of the 2015 edition
    cursor_.bump();
    if (word == "async") {
      cursor_.eat_keyword("move");
      if (cursor_.at_punct('|')) return ok_status();
    }
    if (!at_body()) return cursor_.error("expected curly braces");
    cursor_.bump();
    operand_done();
    return ok_status();
  }
  if (word == "move" || word == "static") {
    cursor_.bump();
    if (word == "static") cursor_.eat_keyword("move");
    if (!cursor_.at_punct('|')) return cursor_.error("expected `|`");
    return ok_status();
  }
  if (word == "return" || word == "break" || word == "continue" || word == "yield" || word == "become") {
    cursor_.bump();
    if ((word == "break" || word == "continue") && at_lifetime(cursor_)) RILLO_TRY(skip_lifetime(cursor_));
    state_ = word != "continue" && value_follows() ? State::Operand : State::After;
    return ok_status();
  }
  return cursor_.error("expected expression");
}

// A path in expression position: `a::b`, `::a`, `<T as Tr>::f`, `f::<A, B>`.
Status Scanner::path() {
  if (cursor_.at_keyword("try")) {  // not a segment the path grammar takes
    cursor_.bump();
    RILLO_TRY(skip_path_rest(cursor_, PathStyle::Expr, 0, nullptr));
  } else {
    RILLO_TRY(skip_path(cursor_, PathStyle::Expr, 0, nullptr));
  }
  operand_done(true);
  return ok_status();
}

// `let` or `for`, the pattern after it, and the word that must follow.
Status Scanner::pattern_then(Str word) {
  cursor_.bump();
  RILLO_TRY(parse_pattern(cursor_));
  bool found = word == "=" ? op_at(cursor_) == "=" : cursor_.at_keyword(word);
  if (!found) return cursor_.error("expected `" + String(word) + "`");
  cursor_.bump();
  return ok_status();
}

// `|` patterns, each with an optional type, `|`, then the rest of the closure.
Status Scanner::closure_params() {
  cursor_.bump();
  while (!cursor_.eat_punct('|')) {
    RILLO_TRY(skip_outer_attributes(cursor_));
    RILLO_TRY(parse_pattern_no_top_alt(cursor_));
    if (at_lone_colon(cursor_)) {
      cursor_.bump();
      RILLO_TRY(skip_type(cursor_, 0, true));
    }
    if (!cursor_.eat_punct(',') && !cursor_.at_punct('|')) return cursor_.error("expected `|`");
  }
  return closure_rest();
}

// After a closure's parameters: `-> T { … }`, or a body expression.
Status Scanner::closure_rest() {
  if (op_at(cursor_) != "->") return ok_status();
  bump_n(cursor_, 2);
  RILLO_TRY(skip_type(cursor_, 0, true));
  if (!at_body()) return cursor_.error("expected curly braces");
  cursor_.bump();
  operand_done();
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
    cursor_.bump();  // a call, an index, or a struct literal's fields
    return ok_status();
  }
  if (tree->ident() != nullptr) {
    if (!cursor_.eat_keyword("as")) {
      done = true;
      return ok_status();
    }
    // Bounds (`dyn A + B`) are not read: after a cast a `+` is an addition.
    return skip_type(cursor_, 0, false);
  }
  if (tree->literal() != nullptr) {
    done = true;
    return ok_status();
  }
  Str op = op_at(cursor_);
  if (op == "?") {
    cursor_.bump();
    return ok_status();
  }
  if (op == ".") {
    cursor_.bump();
    if (cursor_.at_ident() == nullptr && cursor_.at_literal() == nullptr) return cursor_.error("expected identifier");
    cursor_.bump();
    if (cursor_.at_joint_puncts("::") && cursor_.peek_nth(2) != nullptr && is_punct(*cursor_.peek_nth(2), '<')) {
      bump_n(cursor_, 2);
      return skip_generic_args(cursor_, 0);
    }
    return ok_status();
  }
  if (op == "!" && after_path && cursor_.peek_nth(1) != nullptr && cursor_.peek_nth(1)->group() != nullptr) {
    bump_n(cursor_, 2);  // a macro call
    return ok_status();
  }
  if (op == ".." || op == "..=" || op == "...") {
    bump_n(cursor_, op.size());
    if (op == ".." && !value_follows()) return ok_status();
    state_ = State::Operand;
    return ok_status();
  }
  for (Str binary : BINARY_OPS) {
    if (op == binary) {
      bump_n(cursor_, op.size());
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
  cursor_.bump();
  if (frame != Frame::If || !cursor_.eat_keyword("else")) return ok_status();
  if (cursor_.at_keyword("if")) {
    state_ = State::Operand;
    return ok_status();
  }
  if (!at_body()) return cursor_.error("expected curly braces");
  cursor_.bump();
  return ok_status();
}

}  // namespace

Expr::Expr(Expr&& other) noexcept = default;
Expr& Expr::operator=(Expr&& other) noexcept = default;
Expr::~Expr() = default;

Expr::Expr(TokenStream tokens) : tokens_(rillo::move(tokens)), lit_(Lit::of(tokens_)) {}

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
