/*
 * Keeps each lexed text together with the range of span handles its tokens received, and turns
 * positions back into text. `lex` fills one shared map, `origin` finds a span's text by its
 * handle, and `line` and `offset` use the line starts that `lex` records.
 */
#include "sources.h"

#include "lexer/lexer.h"

namespace rillo::expand {

std::string_view SourceText::line(std::uint32_t number) const {
  if (number == 0 || number > line_starts.size()) return {};
  std::size_t start = line_starts[number - 1];
  std::size_t end = number < line_starts.size() ? line_starts[number] - 1 : text.size();
  std::string_view line = std::string_view(text).substr(start, end - start);
  if (number == 1 && line.substr(0, 3) == "\xef\xbb\xbf") line.remove_prefix(3);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

std::size_t SourceText::offset(std::uint32_t line_number, std::uint32_t column) const {
  if (line_number == 0 || line_number > line_starts.size()) return text.size();
  std::size_t pos = line_starts[line_number - 1];
  if (line_number == 1 && text.compare(0, 3, "\xef\xbb\xbf") == 0) pos += 3;
  // Steps by character, skipping UTF-8 continuation bytes: in `é=`, column 2 is byte 2.
  for (std::uint32_t c = 1; c < column && pos < text.size(); ++c) {
    ++pos;
    while (pos < text.size() && (static_cast<unsigned char>(text[pos]) & 0xc0) == 0x80) ++pos;
  }
  return pos;
}

Result<TokenStream> Sources::lex(std::string name, std::string text) {
  SourceText& source = texts_.emplace_back();
  source.name = std::move(name);
  source.text = std::move(text);
  source.line_starts.push_back(0);
  for (std::size_t i = 0; i < source.text.size(); ++i) {
    if (source.text[i] == '\n') source.line_starts.push_back(i + 1);
  }
  // Handles count from 1. With 5 spans in the map and 3 added, the range is 6 up to but not
  // including 9.
  source.first_handle = static_cast<std::uint32_t>(map_.size()) + 1;
  auto tokens = rillo::lex(source.text, map_);
  // Set even when lexing fails, so the error's spans find their text.
  source.end_handle = static_cast<std::uint32_t>(map_.size()) + 1;
  return tokens;
}

const SourceText* Sources::origin(Span span) const {
  for (const SourceText& source : texts_) {
    if (span.handle() >= source.first_handle && span.handle() < source.end_handle) return &source;
  }
  return nullptr;
}

}  // namespace rillo::expand
