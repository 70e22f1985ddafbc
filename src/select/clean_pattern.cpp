#include "select/clean_pattern.h"

#include "base/string.h"

#include "syntax/cursor.h"
#include "syntax/pattern.h"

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

Result<syntax::Pat> parse_whole(const syntax::TokenBuffer& buffer) {
  syntax::Cursor cursor(buffer);
  Result<syntax::Pat> parsed = syntax::parse_pattern_no_top_alt(cursor);
  if (!parsed) return parsed;
  RILLO_TRY(syntax::expect_end(cursor));
  return parsed;
}

// Whether a `ref` or `mut` stands anywhere in the input, at any depth.
bool holds_binding_mode(const syntax::TokenBuffer& buffer) {
  for (const syntax::TokenBuffer::Entry& entry : buffer.entries()) {
    if (entry.tree != nullptr && (is_keyword(*entry.tree, "ref") || is_keyword(*entry.tree, "mut"))) return true;
  }
  return false;
}

}  // namespace

void clean_pattern(syntax::Pat& pattern) { pattern.visit(Cleaner{}); }

TokenStream clean_pattern_macro(TokenStream input) {
  const syntax::TokenBuffer buffer(input);
  Result<syntax::Pat> pattern = parse_whole(buffer);
  if (!pattern) {
    // Past the parser's bound (see MAX_NESTING) nothing can be cleaned; input
    // without a binding mode needs no cleaning, other input gets a message
    // rather than an error about binding modes that the user did not cause.
    if (pattern.error().message() == syntax::NESTING_MESSAGE && holds_binding_mode(buffer)) {
      return MacroError::at(pattern.error().start(),
                            "this pattern is nested more than " + to_string(syntax::MAX_NESTING) +
                                " levels deep, too deep for `select!` to remove its `ref` and `mut`")
          .as_compile_error();
    }
    return input;
  }
  clean_pattern(*pattern);
  TokenStream out;
  pattern->to_tokens(out);
  return out;
}

}  // namespace rillo::select
