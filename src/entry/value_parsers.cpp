/*
 * Converts the literal given to an attribute option into an integer, string, bool or path. Each
 * parser checks the literal's kind before reading its value, and reports a failure at the span it
 * was given, with the option's name in the message.
 */
#include "entry/configuration.h"
#include "syntax/path_in_string.h"

namespace rillo::entry {
namespace {

MacroError failed(Span span, Str option, Str as) {
  return MacroError::at(span, "Failed to parse value of `" + String(option) + "` as " + String(as) + ".");
}

}  // namespace

Result<uint64_t> parse_int(const syntax::Lit& value, Span span, Str option) {
  if (value.kind() != syntax::LitKind::Int) return failed(span, option, "integer");
  Result<uint64_t> count = value.int_value();
  // The literal is an integer but could not be read as one, so the reason is added to the message.
  if (!count) {
    return MacroError::at(span, "Failed to parse value of `" + String(option) +
                                    "` as integer: " + count.error().message());
  }
  return count;
}

Result<String> parse_string(const syntax::Lit& value, Span span, Str option) {
  // Comes before the kind check below, which would reject it; the text is passed on as it stands.
  if (value.kind() == syntax::LitKind::Unclassified) return value.text();
  if (value.kind() != syntax::LitKind::Str) return failed(span, option, "string");
  Result<String> text = value.str_value();
  if (!text) return failed(span, option, "string");
  return text;
}

Result<bool> parse_bool(const syntax::Lit& value, Span span, Str option) {
  if (value.kind() != syntax::LitKind::Bool) return failed(span, option, "bool");
  return value.bool_value();
}

Result<syntax::Path> parse_path(const syntax::Lit& value, Span span, Str option) {
  if (value.kind() != syntax::LitKind::Str) return failed(span, option, "path");
  Result<String> text = value.str_value();
  if (!text) return failed(span, option, "path");
  Result<syntax::Path> path = syntax::parse_path_in_string(*text, span);
  if (!path) {
    // Quotes the string's decoded value, which is what the path parser was given, not the
    // literal's source.
    return MacroError::at(span, "Failed to parse value of `" + String(option) + "` as path: \"" + *text + "\"");
  }
  return path;
}

}  // namespace rillo::entry
