#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "diagnostics.h"
#include "lib/macro_table.h"
#include "sources.h"

namespace rillo::expand {

// One expansion of a whole file: every item (at the top level or in an
// inline module) that carries
// `#[rillo::NAME]` or `#[rillo::NAME(...)]`, NAME an attribute macro of the
// table, replaced by what the macro returns for it.
struct FileExpansion {
  TokenStream tokens;  // the file's tokens with the expansions in place
  std::string text;    // the file's text with each expanded item replaced by its printed expansion
  std::string diagnostics;  // every compile error of the expansions, as rustc shows them
  int errors = 0;
};

// An item runs from its first outer attribute (a doc comment is one) to the
// first top-level brace group or `;` after the attributes, both included.
FileExpansion expand_file(const TokenStream& file, const SourceText& source, const Sources& sources);

// A function-like macro's panic, which ends the run as it ends rustc's call.
struct MacroPanicked : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Runs `decl` on the tokens, in the manner rustc calls it. Throws
// MacroPanicked when the macro panics.
TokenStream run_macro(const MacroDecl& decl, TokenStream args, TokenStream input);

}  // namespace rillo::expand
