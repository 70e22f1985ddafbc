#include "file_mode.h"

#include "tokens/print.h"

namespace rillo::expand {
namespace {

bool is_attribute_at(const TokenStream& s, std::size_t i) {
  if (i + 1 >= s.size() || !is_punct(s[i], '#')) return false;
  const Group* group = s[i + 1].group();
  return group != nullptr && group->delimiter() == Delimiter::Bracket;
}

// The macro a `[rillo::NAME]` or `[rillo::NAME(...)]` attribute body names,
// with the arguments.
const MacroDecl* rillo_attribute(const TokenStream& body, TokenStream& args) {
  if (body.size() != 4 && body.size() != 5) return nullptr;
  if (!is_keyword(body[0], "rillo") || !is_punct(body[1], ':') || body[1].punct()->spacing != Spacing::Joint ||
      !is_punct(body[2], ':') || body[3].ident() == nullptr || body[3].ident()->raw) {
    return nullptr;
  }
  const MacroDecl* decl = find_macro(body[3].ident()->text);
  if (decl == nullptr || decl->kind != MacroKind::AttributeMacro) return nullptr;
  if (body.size() == 5) {
    const Group* group = body[4].group();
    if (group == nullptr || group->delimiter() != Delimiter::Parenthesis) return nullptr;
    args = group->stream();
  } else {
    args = TokenStream();
  }
  return decl;
}

SourceRange range_of(const Sources& sources, Span first, Span last) {
  const SourceRange* a = sources.map().find(first);
  const SourceRange* b = sources.map().find(last);
  if (a == nullptr || b == nullptr) return {};
  return {a->line, a->column, b->end_line, b->end_column};
}

}  // namespace

TokenStream run_macro(const MacroDecl& decl, TokenStream args, TokenStream input) {
  if (decl.kind == MacroKind::AttributeMacro) return decl.attribute(std::move(args), std::move(input));
  return decl.function_like(std::move(input));
}

FileExpansion expand_file(const TokenStream& file, const SourceText& source, const Sources& sources) {
  FileExpansion result;
  std::size_t copied = 0;  // bytes of the source text already in result.text
  std::size_t i = 0;
  const std::size_t n = file.size();
  while (i < n) {
    const std::size_t start = i;
    // An inner attribute belongs to no item.
    if (i + 2 < n && is_punct(file[i], '#') && is_punct(file[i + 1], '!') && file[i + 2].group() != nullptr) {
      for (; i < start + 3; ++i) result.tokens.push_back(file[i]);
      continue;
    }
    std::size_t attribute = n;  // index of the `#` of the invoking attribute
    const MacroDecl* decl = nullptr;
    TokenStream args;
    while (is_attribute_at(file, i)) {
      if (decl == nullptr) {
        decl = rillo_attribute(file[i + 1].group()->stream(), args);
        if (decl != nullptr) attribute = i;
      }
      i += 2;
    }
    while (i < n) {
      const TokenTree& tree = file[i++];
      if (is_punct(tree, ';')) break;
      if (const Group* group = tree.group(); group != nullptr && group->delimiter() == Delimiter::Brace) break;
    }
    if (decl == nullptr) {
      for (std::size_t k = start; k < i; ++k) result.tokens.push_back(file[k]);
      continue;
    }
    TokenStream item;
    for (std::size_t k = start; k < i; ++k) {
      if (k != attribute && k != attribute + 1) item.push_back(file[k]);
    }
    TokenStream output = run_macro(*decl, std::move(args), std::move(item));

    CallSite call_site{&source, range_of(sources, file[attribute].span(), file[attribute + 1].span()), ""};
    for (const CompileError& error : find_compile_errors(output)) {
      result.diagnostics += render_error(error.message, error.start, error.end, sources, call_site);
      ++result.errors;
    }
    SourceRange whole = range_of(sources, file[start].span(), file[i - 1].span());
    std::size_t from = source.offset(whole.line, whole.column);
    std::size_t to = source.offset(whole.end_line, whole.end_column);
    result.text.append(source.text, copied, from - copied);
    result.text += to_string(output);
    copied = to;
    result.tokens.append(std::move(output));
  }
  result.text.append(source.text, copied, std::string::npos);
  return result;
}

}  // namespace rillo::expand
