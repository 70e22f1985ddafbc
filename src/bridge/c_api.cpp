/*
 * Wraps the macro table and the bridge's call in C functions that take pointers with lengths. An
 * expansion finds its macro by name, then hands the table entry and the still encoded streams to
 * call_macro, which decodes them, runs the macro and encodes the result. The buffer it fills is
 * the caller's to release.
 */
#include "bridge/c_api.h"

#include <cstdlib>
#include <string_view>

#include "bridge/call.h"
#include "lib/macro_table.h"

namespace {

// Null gives an empty view whatever the length, so a caller may pass null for an empty stream.
std::string_view view(const std::uint8_t* data, std::size_t len) {
  if (data == nullptr) return {};
  return {reinterpret_cast<const char*>(data), len};
}

}  // namespace

// Exported from the static core for the crate's own objects; the crate's
// shared library exports none of them.
extern "C" {

void rillo_buffer_free(RilloBuffer buffer) noexcept { std::free(buffer.data); }

std::size_t rillo_macro_count() noexcept { return rillo::macro_table().size(); }

std::uint8_t rillo_macro_kind(std::size_t index) noexcept {
  auto table = rillo::macro_table();
  return index < table.size() ? static_cast<std::uint8_t>(table[index].kind) : 0xff;
}

const std::uint8_t* rillo_macro_name(std::size_t index, std::size_t* len) noexcept {
  auto table = rillo::macro_table();
  *len = 0;
  if (index >= table.size()) return nullptr;
  std::string_view name = table[index].name;
  *len = name.size();
  return reinterpret_cast<const std::uint8_t*>(name.data());
}

RilloStatus rillo_expand(const std::uint8_t* name, std::size_t name_len, const std::uint8_t* args,
                         std::size_t args_len, const std::uint8_t* input, std::size_t input_len,
                         RilloBuffer* out) noexcept {
  // Checked first, since even a failure needs `out` for its message.
  if (out == nullptr) return RILLO_ERROR;
  const rillo::MacroDecl* entry = rillo::find_macro(view(name, name_len));
  if (entry == nullptr) return rillo::bridge::fail(RILLO_ERROR, "rillo-macros internal error: no such macro", out);
  return rillo::bridge::call_macro(*entry, view(args, args_len), view(input, input_len), out);
}

}
