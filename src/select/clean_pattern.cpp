#include "select/clean_pattern.h"

#include "syntax/cursor.h"

namespace rillo::select {
namespace {

void clean_list(syntax::PatList& list) {
  for (syntax::Pat& elem : list.elems) clean_pattern(elem);
}

struct Cleaner {
  void operator()(syntax::PatIdent& pat) const {
    pat.by_ref.reset();
    pat.mutability.reset();
    if (pat.subpat) clean_pattern(*pat.subpat);
  }
  void operator()(syntax::PatReference& pat) const {
    pat.mutability.reset();
    clean_pattern(*pat.pat);
  }
  void operator()(syntax::PatTuple& pat) const { clean_list(pat.elems); }
  void operator()(syntax::PatTupleStruct& pat) const { clean_list(pat.elems); }
  void operator()(syntax::PatSlice& pat) const { clean_list(pat.elems); }
  void operator()(syntax::PatStruct& pat) const {
    for (syntax::FieldPat& field : pat.fields) clean_pattern(*field.pat);
  }
  void operator()(syntax::PatOr& pat) const {
    for (syntax::Pat& alternative : pat.cases) clean_pattern(alternative);
  }
  // Grouped patterns, `box` and the other opaque kinds stay as written.
  template <class Opaque>
  void operator()(Opaque&) const {}
};

}  // namespace

void clean_pattern(syntax::Pat& pattern) { std::visit(Cleaner{}, pattern.node()); }

TokenStream clean_pattern_macro(TokenStream input) {
  Result<syntax::Pat> pattern = [&]() -> Result<syntax::Pat> {
    syntax::TokenBuffer buffer(input);
    syntax::Cursor cursor(buffer);
    Result<syntax::Pat> parsed = syntax::parse_pattern_no_top_alt(cursor);
    if (!parsed) return parsed;
    RILLO_TRY(syntax::expect_end(cursor));
    return parsed;
  }();
  if (!pattern) return input;
  clean_pattern(*pattern);
  TokenStream out;
  pattern->to_tokens(out);
  return out;
}

}  // namespace rillo::select
