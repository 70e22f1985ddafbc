/*
 * Builds errors from a message and two spans, which `at` sets to the same span and `spanning`
 * takes from the ends of a token stream, and renders one as tokens that make the compiler report
 * it.
 */
#include "diag/macro_error.h"

#include "tokens/string_literal.h"

namespace rillo {

MacroError::MacroError(String message, Span start, Span end)
    : message_(rillo::move(message)), start_(start), end_(end) {}
MacroError::MacroError(const MacroError& other) = default;
MacroError::MacroError(MacroError&& other) noexcept = default;
MacroError& MacroError::operator=(const MacroError& other) = default;
MacroError& MacroError::operator=(MacroError&& other) noexcept = default;
MacroError::~MacroError() = default;

MacroError MacroError::at(Span span, String message) { return MacroError(rillo::move(message), span, span); }
MacroError MacroError::at(Span span, const char* message) { return MacroError(message, span, span); }

MacroError MacroError::spanning(const TokenStream& tokens, String message) {
  // `front()` and `back()` need at least one tree, so an empty stream has to leave here.
  if (tokens.empty()) return at(Span::call_site(), rillo::move(message));
  return MacroError(rillo::move(message), tokens.front().span(), tokens.back().span());
}

TokenStream MacroError::as_compile_error() const {
  TokenStream out;
  // Seven trees for `::core::compile_error!` and one brace group make eight.
  out.reserve(8);
  // A joint `:` followed by an alone `:` is how `::` is spelled in punctuation tokens.
  out.push_back(Punct{':', Spacing::Joint, start_});
  out.push_back(Punct{':', Spacing::Alone, start_});
  out.push_back(Ident{"core", false, start_});
  out.push_back(Punct{':', Spacing::Joint, start_});
  out.push_back(Punct{':', Spacing::Alone, start_});
  out.push_back(Ident{"compile_error", false, start_});
  out.push_back(Punct{'!', Spacing::Alone, start_});
  TokenStream message;
  message.push_back(Literal{string_literal_text(message_), end_});
  out.push_back(Group(Delimiter::Brace, rillo::move(message), end_));
  return out;
}

}  // namespace rillo
