#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "diag/result.h"
#include "lexer/source_map.h"
#include "tokens/token_stream.h"

namespace rillo::expand {

// One lexed text: where it came from and the span handles its tokens got.
struct SourceText {
  std::string name;  // a file name, `<stdin>` or `<args>`
  std::string text;
  std::uint32_t first_handle = 0;  // handles [first_handle, end_handle)
  std::uint32_t end_handle = 0;
  std::vector<std::size_t> line_starts;  // byte offset of each line

  // The text of a 1-based line, without its line end.
  std::string_view line(std::uint32_t number) const;
  // The byte offset of a 1-based line and character column, as the lexer
  // counts them (a leading byte order mark is not a character).
  std::size_t offset(std::uint32_t line, std::uint32_t column) const;
};

// The texts of one run, lexed into one SourceMap, so that any span of the
// output can be traced back to the text and line it came from.
class Sources {
 public:
  Result<TokenStream> lex(std::string name, std::string text);

  const SourceMap& map() const { return map_; }
  // The text lexed last.
  const SourceText& last() const { return texts_.back(); }
  // The text whose lexing registered `span`, or null (the call site).
  const SourceText* origin(Span span) const;

 private:
  SourceMap map_;
  std::deque<SourceText> texts_;
};

}  // namespace rillo::expand
