#pragma once

#include "base/array.h"
#include "base/platform.h"
#include "base/option.h"
#include "base/str.h"

#include "tokens/token_stream.h"
#include "tokens/vocabulary.h"

// The compile-time reader behind `quote::Rust`: Rust text in a small fixed
// vocabulary, turned into a flat list of operations that builds its tokens.
namespace rillo::quote::rust_text {

// A string literal as a template argument.
template <size_t N>
struct Text {
  char chars[N];
  consteval Text(const char (&text)[N]) {
    for (size_t i = 0; i < N; ++i) chars[i] = text[i];
  }
  constexpr Str view() const { return {chars, N - 1}; }
};

enum class OpKind : uint8_t { Root, Group, Ident, Punct, Literal, Hole };

// One tree of the text, in the order the text has them; a group (and the
// root, always first) is followed by its contents and knows where they end.
struct Op {
  OpKind kind = OpKind::Root;
  char ch = 0;                  // Punct: the character
  uint8_t detail = 0;      // Punct: its Spacing; Group: its Delimiter; Hole: its index
  bool last_use = false;        // Hole: no later op fills the same hole
  uint16_t begin = 0;      // Ident, Literal: where its text starts in the template
  uint16_t length = 0;     // Ident, Literal: its text's length
  uint16_t end = 0;        // Root, Group: one past its last op
  uint16_t trees = 0;      // Root, Group: the trees directly inside, holes not counted
  uint32_t holes = 0;      // Root, Group: bit i set when hole i is used directly inside
};

inline constexpr size_t MAX_OPS = 512;
inline constexpr size_t MAX_HOLES = 32;
inline constexpr size_t MAX_DEPTH = 16;

struct Parsed {
  Array<Op, MAX_OPS> ops{};
  size_t size = 0;
  size_t holes = 0;             // distinct hole names
  const char* error = nullptr;  // why the text is outside the vocabulary
};

// The vocabulary's punctuation but `$`, which starts a hole here, and `'`,
// which is outside this vocabulary. Punctuation joins the next character
// when that is punctuation too, as the compiler's lexer decides: `::` is a
// joint `:` then an alone `:`, while `Pin< &mut` keeps `<` alone, and so
// does punctuation before a hole.
constexpr bool is_punct(char c) { return c != '$' && c != '\'' && is_punct_char(static_cast<unsigned char>(c)); }
constexpr bool is_ident_start(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
constexpr bool is_ident_continue(char c) { return is_ident_start(c) || (c >= '0' && c <= '9'); }
constexpr bool is_space(char c) { return c == ' ' || c == '\n' || c == '\t'; }

// Not a constant expression: `compile` calls it with the reason a text is
// outside the vocabulary, which makes the template a compile error there
// (`parse(text).error` says the reason).
inline void outside_vocabulary(const char*) {}

constexpr Parsed refused(Parsed& out, const char* why) {
  out.error = why;
  return out;
}

// Reads `text`; on the first thing outside the vocabulary, stops with the
// reason in `error`.
constexpr Parsed parse(Str text) {
  Parsed out;
  if (text.size() > 0xFFFF) return refused(out, "quote::Rust: the text is too long");
  Array<Str, MAX_HOLES> names{};
  Array<size_t, MAX_DEPTH> open{};  // the ops of the groups still open, the root first
  Array<Delimiter, MAX_DEPTH> delimiters{};
  size_t depth = 1;

  // False when there is no room for `op`.
  auto push = [&](Op op) {
    if (out.size == MAX_OPS) {
      out.error = "quote::Rust: too many tokens";
      return false;
    }
    Op& parent = out.ops[open[depth - 1]];
    if (op.kind == OpKind::Hole) {
      parent.holes |= uint32_t{1} << op.detail;
    } else {
      ++parent.trees;
    }
    out.ops[out.size++] = op;
    return true;
  };
  out.size = 1;  // the root

  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    const auto at = static_cast<uint16_t>(i);
    if (is_space(c)) {
      ++i;
    } else if (is_ident_start(c)) {
      while (i < text.size() && is_ident_continue(text[i])) ++i;
      if (i < text.size() && (text[i] == '"' || text[i] == '#')) {
        return refused(out, "quote::Rust: raw identifiers and prefixed literals are outside the vocabulary");
      }
      if (!push(Op{.kind = OpKind::Ident, .begin = at, .length = static_cast<uint16_t>(i - at)})) return out;
    } else if (c == '$') {
      size_t start = ++i;
      while (i < text.size() && is_ident_continue(text[i])) ++i;
      if (i == start) return refused(out, "quote::Rust: `$` must be followed by the hole's name");
      Str name = text.substr(start, i - start);
      size_t index = 0;
      while (index < out.holes && names[index] != name) ++index;
      if (index == out.holes) {
        if (out.holes == MAX_HOLES) return refused(out, "quote::Rust: too many holes");
        names[out.holes++] = name;
      }
      if (!push(Op{.kind = OpKind::Hole, .detail = static_cast<uint8_t>(index)})) return out;
    } else if (c == '"') {
      ++i;
      while (i < text.size() && text[i] != '"') {
        if (text[i] == '\\' || text[i] == '\n') return refused(out, "quote::Rust: string literals hold no escapes or line breaks");
        ++i;
      }
      if (i == text.size()) return refused(out, "quote::Rust: unterminated string literal");
      ++i;
      if (i < text.size() && is_ident_continue(text[i])) return refused(out, "quote::Rust: literal suffixes are outside the vocabulary");
      if (!push(Op{.kind = OpKind::Literal, .begin = at, .length = static_cast<uint16_t>(i - at)})) return out;
    } else if (is_punct(c)) {
      if (c == '/' && i + 1 < text.size() && (text[i + 1] == '/' || text[i + 1] == '*')) {
        return refused(out, "quote::Rust: comments are outside the vocabulary");
      }
      ++i;
      const bool joint = i < text.size() && is_punct(text[i]);
      if (!push(Op{.kind = OpKind::Punct,
              .ch = c,
              .detail = static_cast<uint8_t>(joint ? Spacing::Joint : Spacing::Alone)})) return out;
    } else if (Option<Delimiter> delimiter = delimiter_opened_by(static_cast<unsigned char>(c))) {
      ++i;
      if (!push(Op{.kind = OpKind::Group, .detail = static_cast<uint8_t>(*delimiter)})) return out;
      if (depth == MAX_DEPTH) return refused(out, "quote::Rust: groups nest too deep");
      delimiters[depth] = *delimiter;
      open[depth++] = out.size - 1;
    } else if (Option<Delimiter> delimiter = delimiter_closed_by(static_cast<unsigned char>(c))) {
      ++i;
      if (depth == 1 || delimiters[depth - 1] != *delimiter) return refused(out, "quote::Rust: unbalanced delimiters");
      out.ops[open[--depth]].end = static_cast<uint16_t>(out.size);
    } else {
      return refused(out, "quote::Rust: a character outside the vocabulary");
    }
  }
  if (depth != 1) return refused(out, "quote::Rust: unclosed delimiter");
  out.ops[0].end = static_cast<uint16_t>(out.size);

  // The last use of a hole may move what fills it.
  uint32_t seen = 0;
  for (size_t k = out.size; k-- > 1;) {
    Op& op = out.ops[k];
    if (op.kind != OpKind::Hole) continue;
    const uint32_t bit = uint32_t{1} << op.detail;
    op.last_use = (seen & bit) == 0;
    seen |= bit;
  }
  return out;
}

// The operations of `T`, exactly as many as it needs.
template <Text T>
consteval auto compile() {
  constexpr Parsed parsed = parse(T.view());
  if (parsed.error != nullptr) outside_vocabulary(parsed.error);
  Array<Op, parsed.size> ops{};
  for (size_t k = 0; k < parsed.size; ++k) ops[k] = parsed.ops[k];
  return ops;
}

}  // namespace rillo::quote::rust_text
