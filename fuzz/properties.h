#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lib/macro_table.h"
#include "tokens/token_stream.h"

// Properties that every expansion must have, whatever the input. The fuzz
// targets abort on a violation; unit tests call the same checks on golden and
// corpus inputs. Every walk here is iterative, so that the checks themselves
// survive the deepest trees the entry points let through.
namespace rillo::fuzz {

// Empty when the property holds, otherwise what went wrong.
using Violation = std::optional<std::string>;

// One step of a depth-first walk over a stream: a group's opening, its end,
// or a token that is not a group.
struct Event {
  enum Kind { Open, Close, Leaf } kind;
  const TokenTree* tree;  // null for Close
};

// The walk of `stream` in source order. With `dissolve_invisible`, groups with
// the invisible delimiter leave only their contents.
std::vector<Event> flatten(const TokenStream& stream, bool dissolve_invisible = false);

// Token-for-token equality, spans, spacing and delimiters included.
bool same_tokens(const TokenStream& a, const TokenStream& b);

// Equality that ignores spans (and, if asked, the spacing of punctuation).
bool same_tokens_ignoring_spans(const TokenStream& a, const TokenStream& b, bool ignore_spacing = false);

// The nesting depth of groups in `stream` (0 for a flat stream).
std::size_t nesting_depth(const TokenStream& stream);

// The compile errors an expansion holds: every `::core::compile_error!{"…"}`
// whose seven leading tokens share one span (the user's own tokens never do,
// their spans being unique). Reports a malformed one as a violation.
struct ErrorScan {
  std::size_t count = 0;
  bool last = false;  // the one error found is the last eight top-level trees
  Violation malformed;
};
ErrorScan scan_errors(const TokenStream& output);

// For an attribute macro of this library, called with `args` and `item`
// (spans unique, none the call site) and answering `output`:
// - at most one compile error, and it comes last;
// - without the error, the output is empty (the item dropped), the item
//   unchanged (then the error is required), or a rewrite of the function that
//   holds its statements exactly once: one brace group with the body's span
//   holding every statement token as written, and no statement token's span
//   anywhere else but on the generated tokens that borrow the first and last
//   token of the last statement.
Violation check_attribute_expansion(const TokenStream& args, const TokenStream& item,
                                    const TokenStream& output);

// For the pattern cleaner `clean`, called with `input` and answering `output`
// (it never panics; a panic counts as a violation):
// - the output is the input with some non-raw `ref` and `mut` identifiers
//   dropped and some invisible groups dissolved, every other token with its
//   span;
// - input that cannot be one pattern (empty, or with `,`, `;` or `|` at its
//   top level) comes back unchanged;
// - cleaning the output again changes nothing.
Violation check_clean_pattern(FunctionLikeEntry clean, const TokenStream& input, const TokenStream& output);

// For the lexer on `source`: an error's spans are registered in the map; a
// success registers every span, nests no deeper than MAX_TOKEN_DEPTH, lexes
// the same with `lex_at` (every span then the one given), and its printed
// text lexes back to the same tokens.
Violation check_lex(std::string_view source);

// For the output-enum declaration `declare`, called with `input`: the
// branches are the trees inside the input's first tree, a group; up to 64
// give `Out` with one variant per branch and the narrowest `Mask`, more
// panic with "up to 64 branches supported", and an input that does not start
// with a group panics with "unexpected macro input".
Violation check_output_enum(FunctionLikeEntry declare, const TokenStream& input);

// The core only copies spans: every span of `output` is the call site or a
// span of `args` or `item`.
Violation check_spans_copied(const TokenStream& output, const TokenStream& args, const TokenStream& item);

// Runs every macro of the table on the input and checks what each answers:
// attribute macros with `args` and `item`, function-like ones with `item`;
// every span of an answer is the call site or one of the input's.
// A function-like macro may panic, except the pattern cleaner.
Violation check_every_macro(const TokenStream& args, const TokenStream& item);

}  // namespace rillo::fuzz
