#include "select/clean_pattern.h"

#include "syntax/cursor.h"

namespace rillo::select {
namespace {

using namespace syntax;

void clean_list(PatList& list) {
  for (Pat& elem : list.elems) clean_pattern(elem);
}

struct Cleaner {
  void operator()(PatIdent& pat) const {
    pat.by_ref.reset();
    pat.mutability.reset();
    if (pat.subpat) clean_pattern(*pat.subpat);
  }
  void operator()(PatReference& pat) const {
    pat.mutability.reset();
    clean_pattern(*pat.pat);
  }
  void operator()(PatTuple& pat) const { clean_list(pat.elems); }
  void operator()(PatTupleStruct& pat) const { clean_list(pat.elems); }
  void operator()(PatSlice& pat) const { clean_list(pat.elems); }
  void operator()(PatStruct& pat) const {
    for (FieldPat& field : pat.fields) clean_pattern(*field.pat);
  }
  void operator()(PatOr& pat) const {
    for (Pat& alternative : pat.cases) clean_pattern(alternative);
  }
  // Grouped patterns, `box` and the other opaque kinds stay as written.
  template <class Opaque>
  void operator()(Opaque&) const {}
};

}  // namespace

void clean_pattern(Pat& pattern) { std::visit(Cleaner{}, pattern.node()); }

TokenStream clean_pattern_macro(TokenStream input) {
  Result<Pat> pattern = [&]() -> Result<Pat> {
    TokenBuffer buffer(input);
    Cursor cursor(buffer);
    Result<Pat> parsed = parse_pattern_no_top_alt(cursor);
    if (!parsed) return parsed;
    RILLO_TRY(expect_end(cursor));
    return parsed;
  }();
  if (!pattern) return input;
  clean_pattern(*pattern);
  TokenStream out;
  pattern->to_tokens(out);
  return out;
}

}  // namespace rillo::select
