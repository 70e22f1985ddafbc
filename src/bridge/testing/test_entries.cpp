#include <array>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "bridge/c_api.h"
#include "bridge/call.h"
#include "diag/macro_panic.h"
#include "lib/macro_table.h"

// Function-like entries that exercise the bridge itself; the crate builds
// this file only with its `bridge-test` feature.
namespace rillo::bridge {
namespace {

// The input as it arrived: the bridge decoded it and encodes it again.
TokenStream echo(TokenStream input) { return input; }

TokenStream echo_attribute(TokenStream args, TokenStream item) {
  args.append(std::move(item));
  return args;
}

// Throws what the input names, to show how each failure reaches the compiler.
TokenStream throw_named(TokenStream input) {
  std::string_view what = !input.empty() && input[0].ident() ? std::string_view(input[0].ident()->text) : "";
  if (what == "panic") {
    std::string message = "bridge test panic";
    if (input.size() > 1 && input[1].literal()) {
      // The string literal's text without its quotes; escapes stay as written.
      const std::string& text = input[1].literal()->text;
      if (text.size() >= 2 && text.front() == '"' && text.back() == '"') message = text.substr(1, text.size() - 2);
    }
    throw MacroPanic(message);
  }
  if (what == "bad_alloc") throw std::bad_alloc();
  if (what == "runtime_error") throw std::runtime_error("bridge test runtime error");
  if (what == "other") throw 42;
  return {};
}

constexpr std::array TEST_TABLE{
    MacroDecl{MacroKind::FunctionLikeMacro, "echo", nullptr, echo, false},
    MacroDecl{MacroKind::AttributeMacro, "echo_attribute", echo_attribute, nullptr, false},
    MacroDecl{MacroKind::FunctionLikeMacro, "throw", nullptr, throw_named, false},
};

}  // namespace
}  // namespace rillo::bridge

extern "C" RilloStatus rillo_bridge_test_expand(const std::uint8_t* name, std::size_t name_len,
                                                const std::uint8_t* args, std::size_t args_len,
                                                const std::uint8_t* input, std::size_t input_len,
                                                RilloBuffer* out) noexcept {
  if (out == nullptr) return RILLO_ERROR;
  auto view = [](const std::uint8_t* data, std::size_t len) {
    return data == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), len);
  };
  for (const rillo::MacroDecl& entry : rillo::bridge::TEST_TABLE) {
    if (entry.name == view(name, name_len)) {
      return rillo::bridge::call_macro(entry, view(args, args_len), view(input, input_len), out,
                                       rillo::bridge::Reuse::No);
    }
  }
  return rillo::bridge::fail(RILLO_ERROR, "rillo-macros internal error: no such test entry", out);
}
