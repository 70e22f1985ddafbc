#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tokens/token_stream.h"

// The compile-time reader behind `quote::Rust`: Rust text in a small fixed
// vocabulary, turned into a flat list of operations that builds its tokens.
namespace rillo::quote::rust_text {

// A string literal as a template argument.
template <std::size_t N>
struct Text {
  char chars[N];
  consteval Text(const char (&text)[N]) {
    for (std::size_t i = 0; i < N; ++i) chars[i] = text[i];
  }
  constexpr std::string_view view() const { return {chars, N - 1}; }
};

enum class OpKind : std::uint8_t { Root, Group, Ident, Punct, Literal, Hole };

// One tree of the text, in the order the text has them; a group (and the
// root, always first) is followed by its contents and knows where they end.
struct Op {
  OpKind kind = OpKind::Root;
  char ch = 0;                  // Punct: the character
  std::uint8_t detail = 0;      // Punct: its Spacing; Group: its Delimiter; Hole: its index
  bool last_use = false;        // Hole: no later op fills the same hole
  std::uint16_t begin = 0;      // Ident, Literal: where its text starts in the template
  std::uint16_t length = 0;     // Ident, Literal: its text's length
  std::uint16_t end = 0;        // Root, Group: one past its last op
  std::uint16_t trees = 0;      // Root, Group: the trees directly inside, holes not counted
  std::uint32_t holes = 0;      // Root, Group: bit i set when hole i is used directly inside
};

inline constexpr std::size_t MAX_OPS = 512;
inline constexpr std::size_t MAX_HOLES = 32;
inline constexpr std::size_t MAX_DEPTH = 16;

struct Parsed {
  std::array<Op, MAX_OPS> ops{};
  std::size_t size = 0;
  std::size_t holes = 0;  // distinct hole names
};

// Punctuation joins the next character when that is punctuation too, as the
// compiler's lexer decides: `::` is a joint `:` then an alone `:`, while
// `Pin< &mut` keeps `<` alone. `$` starts a hole and `'` is not in the
// vocabulary.
constexpr bool is_punct(char c) { return std::string_view("=<>!~+-*/%^&|@.,;:#?").find(c) != std::string_view::npos; }
constexpr bool is_ident_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
constexpr bool is_ident_continue(char c) { return is_ident_start(c) || (c >= '0' && c <= '9'); }
constexpr bool is_space(char c) { return c == ' ' || c == '\n' || c == '\t'; }

// Reads `text`, or throws the reason it is outside the vocabulary; in the
// constant evaluation of `compile` that makes the template a compile error
// that quotes the reason.
constexpr Parsed parse(std::string_view text) {
  if (text.size() > 0xFFFF) throw "quote::Rust: the text is too long";
  Parsed out;
  std::array<std::string_view, MAX_HOLES> names{};
  std::array<std::size_t, MAX_DEPTH> open{};  // the ops of the groups still open, the root first
  std::array<char, MAX_DEPTH> closer{};
  std::size_t depth = 1;

  auto push = [&](Op op) {
    if (out.size == MAX_OPS) throw "quote::Rust: too many tokens";
    Op& parent = out.ops[open[depth - 1]];
    if (op.kind == OpKind::Hole) {
      parent.holes |= std::uint32_t{1} << op.detail;
    } else {
      ++parent.trees;
    }
    out.ops[out.size++] = op;
  };
  out.size = 1;  // the root

  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const auto at = static_cast<std::uint16_t>(i);
    if (is_space(c)) {
      ++i;
    } else if (is_ident_start(c)) {
      while (i < text.size() && is_ident_continue(text[i])) ++i;
      if (i < text.size() && (text[i] == '"' || text[i] == '#')) {
        throw "quote::Rust: raw identifiers and prefixed literals are outside the vocabulary";
      }
      push(Op{.kind = OpKind::Ident, .begin = at, .length = static_cast<std::uint16_t>(i - at)});
    } else if (c == '$') {
      std::size_t start = ++i;
      while (i < text.size() && is_ident_continue(text[i])) ++i;
      if (i == start) throw "quote::Rust: `$` must be followed by the hole's name";
      std::string_view name = text.substr(start, i - start);
      std::size_t index = 0;
      while (index < out.holes && names[index] != name) ++index;
      if (index == out.holes) {
        if (out.holes == MAX_HOLES) throw "quote::Rust: too many holes";
        names[out.holes++] = name;
      }
      push(Op{.kind = OpKind::Hole, .detail = static_cast<std::uint8_t>(index)});
    } else if (c == '"') {
      ++i;
      while (i < text.size() && text[i] != '"') {
        if (text[i] == '\\' || text[i] == '\n') throw "quote::Rust: string literals hold no escapes or line breaks";
        ++i;
      }
      if (i == text.size()) throw "quote::Rust: unterminated string literal";
      ++i;
      if (i < text.size() && is_ident_continue(text[i])) throw "quote::Rust: literal suffixes are outside the vocabulary";
      push(Op{.kind = OpKind::Literal, .begin = at, .length = static_cast<std::uint16_t>(i - at)});
    } else if (is_punct(c)) {
      if (c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*')) {
        throw "quote::Rust: comments are outside the vocabulary";
      }
      ++i;
      const bool joint = i < text.size() && is_punct(text[i]);
      push(Op{.kind = OpKind::Punct,
              .ch = c,
              .detail = static_cast<std::uint8_t>(joint ? Spacing::Joint : Spacing::Alone)});
    } else if (c == '(' || c == '[' || c == '{') {
      ++i;
      const Delimiter delimiter =
          c == '(' ? Delimiter::Parenthesis : (c == '[' ? Delimiter::Bracket : Delimiter::Brace);
      push(Op{.kind = OpKind::Group, .detail = static_cast<std::uint8_t>(delimiter)});
      if (depth == MAX_DEPTH) throw "quote::Rust: groups nest too deep";
      closer[depth] = c == '(' ? ')' : (c == '[' ? ']' : '}');
      open[depth++] = out.size - 1;
    } else if (c == ')' || c == ']' || c == '}') {
      ++i;
      if (depth == 1 || closer[depth - 1] != c) throw "quote::Rust: unbalanced delimiters";
      out.ops[open[--depth]].end = static_cast<std::uint16_t>(out.size);
    } else {
      throw "quote::Rust: a character outside the vocabulary";
    }
  }
  if (depth != 1) throw "quote::Rust: unclosed delimiter";
  out.ops[0].end = static_cast<std::uint16_t>(out.size);

  // The last use of a hole may move what fills it.
  std::uint32_t seen = 0;
  for (std::size_t k = out.size; k-- > 1;) {
    Op& op = out.ops[k];
    if (op.kind != OpKind::Hole) continue;
    const std::uint32_t bit = std::uint32_t{1} << op.detail;
    op.last_use = (seen & bit) == 0;
    seen |= bit;
  }
  return out;
}

// The operations of `T`, exactly as many as it needs.
template <Text T>
consteval auto compile() {
  constexpr Parsed parsed = parse(T.view());
  std::array<Op, parsed.size> ops{};
  for (std::size_t k = 0; k < parsed.size; ++k) ops[k] = parsed.ops[k];
  return ops;
}

}  // namespace rillo::quote::rust_text
