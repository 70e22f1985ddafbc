#pragma once

#include <string>

#include "tokens/token_stream.h"

// Helpers shared by the tests of the runtime-entry attributes.
namespace rillo::entry_test {

inline Span s(std::uint32_t handle) { return Span::from_handle(handle); }

// One token per word, each followed by `@` and its span's handle: `f@3`,
// `:~@1` for a joint `:`, `(@4 … )` for a group at span 4 (its delimiters'
// spans shown only when they differ from the whole span).
inline void dump(const TokenStream& stream, std::string& out);

inline void dump_tree(const TokenTree& tree, std::string& out) {
  if (!out.empty() && out.back() != ' ' && out.back() != '(' && out.back() != '[' && out.back() != '{') out += ' ';
  auto at = [&](Span span) { out += '@' + std::to_string(span.handle()); };
  if (const Ident* ident = tree.ident()) {
    out += (ident->raw ? "r#" : "") + ident->text;
    at(ident->span);
  } else if (const Punct* punct = tree.punct()) {
    out += punct->ch;
    if (punct->spacing == Spacing::Joint) out += '~';
    at(punct->span);
  } else if (const Literal* literal = tree.literal()) {
    out += literal->text;
    at(literal->span);
  } else {
    const Group& group = *tree.group();
    static constexpr const char* OPEN[] = {"(", "{", "[", "<<"};
    static constexpr const char* CLOSE[] = {")", "}", "]", ">>"};
    auto index = static_cast<int>(group.delimiter());
    out += OPEN[index];
    at(group.span());
    if (group.span_open() != group.span() || group.span_close() != group.span()) {
      out += '/' + std::to_string(group.span_open().handle()) + '/' + std::to_string(group.span_close().handle());
    }
    out += ' ';
    dump(group.stream(), out);
    if (!group.stream().empty()) out += ' ';
    out += CLOSE[index];
  }
}

inline void dump(const TokenStream& stream, std::string& out) {
  for (const TokenTree& tree : stream) dump_tree(tree, out);
}

inline std::string dump(const TokenStream& stream) {
  std::string out;
  dump(stream, out);
  return out;
}

inline Ident id(std::string text, std::uint32_t span) { return Ident{std::move(text), false, s(span)}; }
inline Punct p(char ch, std::uint32_t span, Spacing spacing = Spacing::Alone) { return Punct{ch, spacing, s(span)}; }
inline Group g(Delimiter delimiter, TokenStream inner, std::uint32_t span) {
  return Group(delimiter, std::move(inner), s(span));
}

}  // namespace rillo::entry_test
