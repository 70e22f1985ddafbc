#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "diag/macro_error.h"
#include "lexer/lexer.h"
#include "lexer/source_map.h"
#include "tokens/token_stream.h"

// Source text for the tests of the runtime-entry attributes: lexed with its
// spans, so that an error can be checked by the text it blames.
namespace rillo::entry_test {

struct Lexed {
  std::string source;
  SourceMap map;
  TokenStream tokens;

  explicit Lexed(std::string text) : source(std::move(text)) {
    Result<TokenStream> lexed = lex(source, map);
    EXPECT_TRUE(lexed.ok()) << source;
    if (lexed) tokens = std::move(lexed).value();
  }

  // The byte offset of a 1-based line and character column.
  std::size_t offset(std::uint32_t line, std::uint32_t column) const {
    std::size_t at = 0;
    for (std::uint32_t l = 1; l < line; ++l) at = source.find('\n', at) + 1;
    for (std::uint32_t c = 1; c < column && at < source.size(); ++c) {
      ++at;
      while (at < source.size() && (static_cast<unsigned char>(source[at]) & 0xC0) == 0x80) ++at;
    }
    return at;
  }

  // The source text from the start of `start` to the end of `end`, or
  // "<call site>" when either is the call site.
  std::string text(Span start, Span end) const {
    const SourceRange* first = map.find(start);
    const SourceRange* last = map.find(end);
    if (first == nullptr || last == nullptr) return "<call site>";
    std::size_t from = offset(first->line, first->column);
    std::size_t to = offset(last->end_line, last->end_column);
    return to >= from ? source.substr(from, to - from) : "<reversed>";
  }
  std::string text(Span span) const { return text(span, span); }
  std::string text(const MacroError& error) const { return text(error.start(), error.end()); }
};

// An item with its `#[rillo::NAME]` or `#[rillo::NAME(ARGS)]` attribute taken
// off, as the compiler hands both to the macro.
struct Annotated {
  std::string macro;  // "main" or "test"
  TokenStream args;
  TokenStream item;
};

// The first outer attribute at the top level of `tokens` that names
// `rillo::main` or `rillo::test`, removed; null when there is none.
inline std::optional<Annotated> take_entry_attribute(const TokenStream& tokens) {
  for (std::size_t i = 0; i + 1 < tokens.size(); i += 2) {
    const Group* brackets = tokens[i + 1].group();
    if (!is_punct(tokens[i], '#') || brackets == nullptr || brackets->delimiter() != Delimiter::Bracket) break;
    const TokenStream& meta = brackets->stream();
    if (meta.size() < 4 || !is_keyword(meta[0], "rillo") || !is_punct(meta[1], ':') || !is_punct(meta[2], ':')) {
      continue;
    }
    const Ident* name = meta[3].ident();
    if (name == nullptr || (name->text != "main" && name->text != "test")) continue;
    Annotated annotated{name->text, {}, {}};
    if (meta.size() == 5 && meta[4].group() != nullptr && meta[4].group()->delimiter() == Delimiter::Parenthesis) {
      annotated.args = meta[4].group()->stream();
    } else if (meta.size() != 4) {
      continue;
    }
    for (std::size_t k = 0; k < tokens.size(); ++k) {
      if (k != i && k != i + 1) annotated.item.push_back(tokens[k]);
    }
    return annotated;
  }
  return std::nullopt;
}

}  // namespace rillo::entry_test

namespace rillo::entry_test {

// The tokens' texts one word each, groups as their delimiters, spans and
// spacing ignored: what two streams must share to read as the same code.
inline void shape(const TokenStream& stream, std::string& out) {
  for (const TokenTree& tree : stream) {
    if (!out.empty()) out += ' ';
    if (const Ident* ident = tree.ident()) {
      out += (ident->raw ? "r#" : "") + ident->text;
    } else if (const Punct* punct = tree.punct()) {
      out += punct->ch;
    } else if (const Literal* literal = tree.literal()) {
      out += literal->text;
    } else {
      const Group& group = *tree.group();
      static constexpr const char* OPEN[] = {"(", "{", "[", "«"};
      static constexpr const char* CLOSE[] = {")", "}", "]", "»"};
      out += OPEN[static_cast<int>(group.delimiter())];
      shape(group.stream(), out);
      out += ' ';
      out += CLOSE[static_cast<int>(group.delimiter())];
    }
  }
}

inline std::string shape(const TokenStream& stream) {
  std::string out;
  shape(stream, out);
  return out;
}

inline std::string shape(std::string_view source) {
  SourceMap map;
  Result<TokenStream> lexed = lex(source, map);
  EXPECT_TRUE(lexed.ok()) << source;
  return lexed ? shape(*lexed) : std::string();
}

// The error at the end of an expansion, if the expansion ends with the eight
// trees of `::core::compile_error!{"…"}`; `rest` gets the trees before it.
struct TrailingError {
  std::string literal;
  Span start;
  Span end;
};

inline std::optional<TrailingError> trailing_error(const TokenStream& out, TokenStream* rest = nullptr) {
  if (out.size() < 8) return std::nullopt;
  std::size_t at = out.size() - 8;
  const Ident* name = out[at + 5].ident();
  const Group* braces = out[at + 7].group();
  if (name == nullptr || name->text != "compile_error" || braces == nullptr || braces->stream().size() != 1 ||
      braces->stream()[0].literal() == nullptr) {
    return std::nullopt;
  }
  if (rest != nullptr) {
    rest->clear();
    for (std::size_t i = 0; i < at; ++i) rest->push_back(out[i]);
  }
  return TrailingError{braces->stream()[0].literal()->text, out[at].span(), braces->span()};
}

// How many `compile_error` identifiers the stream holds, at any depth.
inline int count_compile_errors(const TokenStream& stream) {
  int count = 0;
  for (const TokenTree& tree : stream) {
    if (const Group* group = tree.group()) count += count_compile_errors(group->stream());
    if (is_keyword(tree, "compile_error")) ++count;
  }
  return count;
}

}  // namespace rillo::entry_test
