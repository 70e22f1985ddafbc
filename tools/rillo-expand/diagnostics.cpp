#include "diagnostics.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace rillo::expand {
namespace {

bool is_ident(const TokenTree& tree, const char* text) {
  const Ident* ident = tree.ident();
  return ident != nullptr && !ident->raw && ident->text == text;
}

// The eight trees `: : core : : compile_error ! {"…"}` at stream[i].
std::optional<CompileError> compile_error_at(const TokenStream& s, std::size_t i) {
  if (i + 8 > s.size()) return std::nullopt;
  if (!is_punct(s[i], ':') || !is_punct(s[i + 1], ':') || !is_ident(s[i + 2], "core") || !is_punct(s[i + 3], ':') ||
      !is_punct(s[i + 4], ':') || !is_ident(s[i + 5], "compile_error") || !is_punct(s[i + 6], '!')) {
    return std::nullopt;
  }
  const Group* group = s[i + 7].group();
  if (group == nullptr || group->delimiter() != Delimiter::Brace || group->stream().size() != 1) return std::nullopt;
  const Literal* literal = group->stream()[0].literal();
  if (literal == nullptr) return std::nullopt;
  return CompileError{string_literal_value(literal->text), s[i].span(), group->span()};
}

void append_utf8(std::string& out, std::uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xc0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xe0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  } else {
    out += static_cast<char>(0xf0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
    out += static_cast<char>(0x80 | (c & 0x3f));
  }
}

// Characters from the start of `line` to character column `column`.
std::size_t byte_of_column(std::string_view line, std::uint32_t column) {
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
        i += 7;
        continue;
      }
      if (const Group* group = (*stream)[i].group()) nested.push_back(&group->stream());
    }
    pending.insert(pending.end(), nested.rbegin(), nested.rend());
  }
  return found;
}

std::string string_literal_value(const std::string& text) {
  std::string_view body = text;
  if (!body.empty() && body[0] == 'r') {
    std::size_t hashes = body.find('"') - 1;
    if (body.size() < 2 * hashes + 3) return text;
    return std::string(body.substr(hashes + 2, body.size() - 2 * hashes - 3));
  }
  std::size_t close = body.rfind('"');
  if (body.empty() || body[0] != '"' || close == 0 || close == std::string_view::npos) return text;
  body = body.substr(1, close - 1);
  std::string out;
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\\' || i + 1 == body.size()) {
      out += body[i];
      continue;
    }
    char c = body[++i];
    switch (c) {
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case '0': out += '\0'; break;
      case '\\': case '\'': case '"': out += c; break;
      case '\n':
        while (i + 1 < body.size() && (body[i + 1] == ' ' || body[i + 1] == '\t' || body[i + 1] == '\n' ||
                                       body[i + 1] == '\r')) {
          ++i;
        }
        break;
      case 'x':
        if (i + 2 < body.size() && std::isxdigit(static_cast<unsigned char>(body[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(body[i + 2]))) {
          out += static_cast<char>(std::stoi(std::string(body.substr(i + 1, 2)), nullptr, 16));
          i += 2;
        } else {
          out += "\\x";
        }
        break;
      case 'u': {
        std::size_t end = body.find('}', i);
        if (i + 1 < body.size() && body[i + 1] == '{' && end != std::string_view::npos) {
          std::string digits;
          for (char d : body.substr(i + 2, end - i - 2)) {
            if (d != '_') digits += d;
          }
          if (!digits.empty() && digits.size() <= 6 &&
              digits.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos) {
            append_utf8(out, static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16)));
            i = end;
            break;
          }
        }
        out += "\\u";
        break;
      }
      default:
        out += '\\';
        out += c;
    }
  }
  return out;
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
  if (first.source == nullptr) first = last;
  if (last.source == nullptr || last.source != first.source) last = first;
  if (first.source == nullptr) {
    out += " --> " + call_site.label + "\n";
    return out;
  }
  const SourceRange& a = first.range;
  std::uint32_t end_line = last.range.end_line;
  std::uint32_t end_column = last.range.end_column;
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
  for (char c : line.substr(0, from)) {
    if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) pad += c == '\t' ? '\t' : ' ';
  }
  std::size_t width = end_line == a.line ? end_column - a.column : characters(line.substr(from));
  out += gutter + " | " + pad + std::string(std::max<std::size_t>(width, 1), '^');
  if (end_line != a.line) out += " (through line " + std::to_string(end_line) + ")";
  out += "\n";
  return out;
}

}  // namespace rillo::expand
