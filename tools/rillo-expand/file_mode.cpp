/*
 * Expands the attribute macros on the items of a token stream, and produces the new tokens, the
 * edited source text and the rendered errors together. FileExpander::items cuts a stream into
 * items and sends each one either to expand, which runs the macro, or to module_body, which calls
 * items again for an inline module. Text is built by copying the source up to each expanded item
 * and then adding the printed output, so items have to be visited in source order.
 */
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
  // Four trees are `rillo`, two colons and the name; a fifth is the argument group.
  if (body.size() != 4 && body.size() != 5) return nullptr;
  // The first colon must be Joint, so `rillo: :name` is not taken as a path, and a raw name does
  // not match either.
  if (!is_keyword(body[0], "rillo") || !is_punct(body[1], ':') || body[1].punct()->spacing != Spacing::Joint ||
      !is_punct(body[2], ':') || body[3].ident() == nullptr || body[3].ident()->raw) {
    return nullptr;
  }
  const MacroDecl* decl = find_macro(body[3].ident()->text);
  // An unknown name, or a macro of another kind, leaves the attribute in place as part of the
  // item.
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

// Runs from the start of `first` to the end of `last`, or is a default range when either span has
// no source position.
SourceRange range_of(const Sources& sources, Span first, Span last) {
  const SourceRange* a = sources.map().find(first);
  const SourceRange* b = sources.map().find(last);
  if (a == nullptr || b == nullptr) return {};
  return {a->line, a->column, b->end_line, b->end_column};
}

}  // namespace

// A function-like macro reports failure through its Expansion, which becomes an exception here. An
// attribute macro returns plain tokens, and expand looks for errors in them.
TokenStream run_macro(const MacroDecl& decl, TokenStream args, TokenStream input) {
  if (decl.kind == MacroKind::AttributeMacro) return decl.attribute(std::move(args), std::move(input));
  Expansion expanded = decl.function_like(std::move(input));
  if (!expanded) throw MacroPanicked(std::string(expanded.error().message()));
  return std::move(expanded).value();
}

namespace {

// Walks the items of a stream, the bodies of inline modules included, and
// collects the expanded tokens, text and diagnostics.
class FileExpander {
 public:
  // Both references are kept, so the source and the span map must outlive this object.
  FileExpander(const SourceText& source, const Sources& sources) : source_(source), sources_(sources) {}

  FileExpansion run(const TokenStream& file) {
    result_.tokens = items(file);
    // Adds what follows the last expanded item, or the whole source if none was expanded. It must
    // come after items, which moves copied_.
    result_.text.append(source_.text, copied_, std::string::npos);
    return std::move(result_);
  }

 private:
  const SourceText& source_;
  const Sources& sources_;
  FileExpansion result_;
  std::size_t copied_ = 0;  // bytes of the source text already in result_.text

  TokenStream items(const TokenStream& s) {
    TokenStream out;
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
      const std::size_t start = i;
      // An inner attribute belongs to no item.
      if (i + 2 < n && is_punct(s[i], '#') && is_punct(s[i + 1], '!') && s[i + 2].group() != nullptr) {
        for (; i < start + 3; ++i) out.push_back(s[i]);
        continue;
      }
      std::size_t attribute = n;  // index of the `#` of the invoking attribute
      const MacroDecl* decl = nullptr;
      TokenStream args;
      while (is_attribute_at(s, i)) {
        // The first matching attribute wins. In `#[rillo::a] #[rillo::b] fn f() {}` with both
        // known, `a` runs and receives `b` as part of its item.
        if (decl == nullptr) {
          decl = rillo_attribute(s[i + 1].group()->stream(), args);
          if (decl != nullptr) attribute = i;
        }
        i += 2;
      }
      // An item ends with its first top-level `;` or brace group. Semicolons inside a group are
      // not seen, because a group is one tree. Afterwards `i` is one past the item.
      while (i < n) {
        const TokenTree& tree = s[i++];
        if (is_punct(tree, ';')) break;
        if (const Group* group = tree.group(); group != nullptr && group->delimiter() == Delimiter::Brace) break;
      }
      // An item with a macro goes to it whole, so attributes inside an annotated module are not
      // expanded here.
      if (decl != nullptr) {
        out.append(expand(s, start, i, attribute, *decl, std::move(args)));
      } else {
        for (std::size_t k = start; k < i; ++k) out.push_back(k + 1 == i ? module_body(s, start, k) : s[k]);
      }
    }
    return out;
  }

  // The last tree of an item, the items inside expanded when the item is an
  // inline module `… mod NAME { … }`.
  TokenTree module_body(const TokenStream& s, std::size_t start, std::size_t last) {
    const Group* body = s[last].group();
    // The `last < start + 2` test keeps `last - 2` inside the item: in `mod a { }` from index 0,
    // last is 2 and `mod` is at 0.
    if (body == nullptr || body->delimiter() != Delimiter::Brace || last < start + 2 ||
        !is_keyword(s[last - 2], "mod") || s[last - 1].ident() == nullptr) {
      return s[last];
    }
    return Group(body->delimiter(), items(body->stream()), body->span(), body->span_open(), body->span_close());
  }

  TokenStream expand(const TokenStream& s, std::size_t start, std::size_t end, std::size_t attribute,
                     const MacroDecl& decl, TokenStream args) {
    TokenStream item;
    for (std::size_t k = start; k < end; ++k) {
      // Drops the `#` and the bracket group of the invoking attribute; other attributes stay on
      // the item.
      if (k != attribute && k != attribute + 1) item.push_back(s[k]);
    }
    TokenStream output = run_macro(decl, std::move(args), std::move(item));
    // Errors whose spans are at the call site are shown under the attribute.
    CallSite call_site{&source_, range_of(sources_, s[attribute].span(), s[attribute + 1].span()), ""};
    for (const CompileError& error : find_compile_errors(output)) {
      result_.diagnostics += render_error(error.message, error.start, error.end, sources_, call_site);
      ++result_.errors;
    }
    SourceRange whole = range_of(sources_, s[start].span(), s[end - 1].span());
    std::size_t from = source_.offset(whole.line, whole.column);
    std::size_t to = source_.offset(whole.end_line, whole.end_column);
    // With copied_ at 0 and an item at bytes 10 to 40, this copies bytes 0 to 10, adds the output
    // and sets copied_ to 40. A range that is backwards or begins before copied_ leaves the text
    // alone, though the tokens are still returned.
    if (from >= copied_ && to >= from) {
      result_.text.append(source_.text, copied_, from - copied_);
      result_.text += to_string(output);
      copied_ = to;
    }
    return output;
  }
};

}  // namespace

FileExpansion expand_file(const TokenStream& file, const SourceText& source, const Sources& sources) {
  return FileExpander(source, sources).run(file);
}

}  // namespace rillo::expand
