#include "base/array.h"
#include "base/str.h"
#include "base/string.h"

#include "bridge/c_api.h"
#include "bridge/call.h"
#include "diag/macro_panic.h"
#include "lib/macro_table.h"

// Function-like entries that exercise the bridge itself; the crate builds
// this file only with its `bridge-test` feature.
namespace rillo::bridge {
namespace {

// The input as it arrived: the bridge decoded it and encodes it again.
Expansion echo(TokenStream input) { return input; }

TokenStream echo_attribute(TokenStream args, TokenStream item) {
  args.append(rillo::move(item));
  return args;
}

// Panics when the input says `panic`, with the message of the string literal
// that follows, to show how a panic reaches the compiler; else expands to
// nothing.
Expansion panic_named(TokenStream input) {
  Str what = !input.empty() && input[0].ident() ? Str(input[0].ident()->text) : "";
  if (what != "panic") return TokenStream();
  String message = "bridge test panic";
  if (input.size() > 1 && input[1].literal()) {
    // The string literal's text without its quotes; escapes stay as written.
    const String& text = input[1].literal()->text;
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') message = text.substr(1, text.size() - 2);
  }
  return macro_panic(message);
}

constexpr Array TEST_TABLE{
    MacroDecl{MacroKind::FunctionLikeMacro, "echo", nullptr, echo, false},
    MacroDecl{MacroKind::AttributeMacro, "echo_attribute", echo_attribute, nullptr, false},
    MacroDecl{MacroKind::FunctionLikeMacro, "panic", nullptr, panic_named, false},
};

}  // namespace
}  // namespace rillo::bridge

extern "C" RilloStatus rillo_bridge_test_expand(const rillo::uint8_t* name, rillo::size_t name_len,
                                                const rillo::uint8_t* args, rillo::size_t args_len,
                                                const rillo::uint8_t* input, rillo::size_t input_len,
                                                RilloBuffer* out) noexcept {
  if (out == nullptr) return RILLO_ERROR;
  auto view = [](const rillo::uint8_t* data, rillo::size_t len) {
    return data == nullptr ? rillo::Str() : rillo::Str(reinterpret_cast<const char*>(data), len);
  };
  for (const rillo::MacroDecl& entry : rillo::bridge::TEST_TABLE) {
    if (entry.name == view(name, name_len)) {
      return rillo::bridge::call_macro(entry, view(args, args_len), view(input, input_len), out,
                                       rillo::bridge::Reuse::No);
    }
  }
  return rillo::bridge::fail(RILLO_ERROR, "rillo-macros internal error: no such test entry", out);
}
