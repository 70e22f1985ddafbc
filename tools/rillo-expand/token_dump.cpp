#include "token_dump.h"

#include <vector>

namespace rillo::expand {

std::string span_text(Span span, const SourceMap& map) {
  const SourceRange* r = map.find(span);
  if (r == nullptr) return "call_site";
  return std::to_string(r->line) + ":" + std::to_string(r->column) + "-" + std::to_string(r->end_line) + ":" +
         std::to_string(r->end_column);
}

namespace {

const char* delimiter_text(Delimiter delimiter) {
  switch (delimiter) {
    case Delimiter::Parenthesis: return "()";
    case Delimiter::Bracket: return "[]";
    case Delimiter::Brace: return "{}";
    case Delimiter::None: break;
  }
  return "none";
}

}  // namespace

std::string dump_tokens(const TokenStream& root, const SourceMap& map) {
  struct Frame {
    const TokenStream* stream;
    std::size_t index;
  };
  std::string out;
  std::vector<Frame> frames{{&root, 0}};
  while (!frames.empty()) {
    Frame& frame = frames.back();
    if (frame.index == frame.stream->size()) {
      frames.pop_back();
      continue;
    }
    const TokenTree& tree = (*frame.stream)[frame.index++];
    out.append(2 * (frames.size() - 1), ' ');
    if (const Group* group = tree.group()) {
      out += "group ";
      out += delimiter_text(group->delimiter());
      out += ' ' + span_text(group->span(), map) + '\n';
      frames.push_back({&group->stream(), 0});
    } else if (const Ident* ident = tree.ident()) {
      out += "ident " + std::string(ident->raw ? "r#" : "") + ident->text + ' ' + span_text(ident->span, map) + '\n';
    } else if (const Punct* punct = tree.punct()) {
      out += "punct ";
      out += punct->ch;
      out += punct->spacing == Spacing::Joint ? " joint " : " alone ";
      out += span_text(punct->span, map) + '\n';
    } else if (const Literal* literal = tree.literal()) {
      out += "literal " + literal->text + ' ' + span_text(literal->span, map) + '\n';
    }
  }
  return out;
}

}  // namespace rillo::expand
