/*
 * Finds the compile errors that a macro left in its output and renders them as text in the style
 * of rustc. find_compile_errors searches the token tree and yields a message with two spans.
 * render_error maps those spans to source positions, falling back to the call site, and draws the
 * line with carets beneath it. Columns count characters from 1 while the source text is indexed by
 * bytes, so the helpers convert between the two.
 */
#include "diagnostics.h"

#include <algorithm>
#include <string>

#include "syntax/literal.h"

namespace rillo::expand {
namespace {

bool is_ident(const TokenTree& tree, const char* text) {
  const Ident* ident = tree.ident();
  return ident != nullptr && !ident->raw && ident->text == text;
}

// The eight trees `: : core : : compile_error ! {"…"}` at stream[i].
std::optional<CompileError> compile_error_at(const TokenStream& s, std::size_t i) {
  // The last index that can match is size - 8; the sum avoids unsigned wraparound on short
  // streams.
  if (i + 8 > s.size()) return std::nullopt;
  if (!is_punct(s[i], ':') || !is_punct(s[i + 1], ':') || !is_ident(s[i + 2], "core") || !is_punct(s[i + 3], ':') ||
      !is_punct(s[i + 4], ':') || !is_ident(s[i + 5], "compile_error") || !is_punct(s[i + 6], '!')) {
    return std::nullopt;
  }
  const Group* group = s[i + 7].group();
  if (group == nullptr || group->delimiter() != Delimiter::Brace || group->stream().size() != 1) return std::nullopt;
  if (group->stream()[0].literal() == nullptr) return std::nullopt;
  Result<String> message = syntax::Lit(group->stream()[0]).str_value();
  // A literal with no string value makes this no match, and the search goes on through these trees
  // as ordinary ones.
  if (!message) return std::nullopt;
  return CompileError{std::move(*message), s[i].span(), group->span()};
}

// Characters from the start of `line` to character column `column`.
std::size_t byte_of_column(std::string_view line, std::uint32_t column) {
  // The result is a byte offset. In "éx", column 2 gives 2, because the inner loop steps over the
  // second byte of é. A column past the end stops at the line's length.
  std::size_t pos = 0;
  for (std::uint32_t c = 1; c < column && pos < line.size(); ++c) {
    ++pos;
    while (pos < line.size() && (static_cast<unsigned char>(line[pos]) & 0xc0) == 0x80) ++pos;
  }
  return pos;
}

std::size_t characters(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xc0) != 0x80; }));
}

}  // namespace

// Uses its own stack instead of recursion. Errors directly in a stream are listed before those
// inside its groups. The stack holds pointers into `root`, which must stay unchanged meanwhile.
std::vector<CompileError> find_compile_errors(const TokenStream& root) {
  std::vector<CompileError> found;
  std::vector<const TokenStream*> pending{&root};
  while (!pending.empty()) {
    const TokenStream* stream = pending.back();
    pending.pop_back();
    std::vector<const TokenStream*> nested;
    for (std::size_t i = 0; i < stream->size(); ++i) {
      if (auto error = compile_error_at(*stream, i)) {
        found.push_back(std::move(*error));
        // With the loop's own increment this skips all eight trees, so the brace group is not
        // searched again.
        i += 7;
        continue;
      }
      if (const Group* group = (*stream)[i].group()) nested.push_back(&group->stream());
    }
    // Pushed in reverse so that the first group is popped first.
    pending.insert(pending.end(), nested.rbegin(), nested.rend());
  }
  return found;
}

std::string render_error(const std::string& message, Span start, Span end, const Sources& sources,
                         const CallSite& call_site) {
  std::string out = "error: " + message + "\n";
  // Each end of the range: a text and a position, the call site standing in
  // for call-site spans.
  struct End {
    const SourceText* source = nullptr;
    SourceRange range;
  };
  auto resolve = [&](Span span) -> End {
    if (const SourceText* source = sources.origin(span)) return {source, *sources.map().find(span)};
    if (call_site.source != nullptr) return {call_site.source, call_site.range};
    return {};
  };
  End first = resolve(start);
  End last = resolve(end);
  // If one end has no source, or the ends lie in different texts, both collapse to a single end,
  // since carets can span just one text.
  if (first.source == nullptr) first = last;
  if (last.source == nullptr || last.source != first.source) last = first;
  if (first.source == nullptr) {
    out += " --> " + call_site.label + "\n";
    return out;
  }
  const SourceRange& a = first.range;
  std::uint32_t end_line = last.range.end_line;
  std::uint32_t end_column = last.range.end_column;
  // A range that ends before it starts falls back to the start span's own end: start 3:5 to 3:8
  // with an end at 2:4 is drawn as 3:5 to 3:8.
  if (end_line < a.line || (end_line == a.line && end_column < a.column)) {
    end_line = a.end_line;
    end_column = a.end_column;
  }
  std::string number = std::to_string(a.line);
  std::string gutter(number.size(), ' ');
  out += gutter + "--> " + first.source->name + ":" + number + ":" + std::to_string(a.column) + "\n";
  out += gutter + " |\n";
  std::string_view line = first.source->line(a.line);
  out += number + " | " + std::string(line) + "\n";
  std::size_t from = byte_of_column(line, a.column);
  std::string pad;
  // Tabs are kept so the carets line up under the source at any tab width, and a multi-byte
  // character adds one space.
  for (char c : line.substr(0, from)) {
    if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) pad += c == '\t' ? '\t' : ' ';
  }
  // The end column is exclusive: 5 to 8 gives three carets. A range over several lines is marked
  // to the end of its first line, and an empty one still gets one caret.
  std::size_t width = end_line == a.line ? end_column - a.column : characters(line.substr(from));
  out += gutter + " | " + pad + std::string(std::max<std::size_t>(width, 1), '^');
  if (end_line != a.line) out += " (through line " + std::to_string(end_line) + ")";
  out += "\n";
  return out;
}

}  // namespace rillo::expand
