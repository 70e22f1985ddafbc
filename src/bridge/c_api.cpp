/*
 * Adapts the core to plain pointers and lengths: the table queries answer by index, and
 * `rillo_expand` looks a macro up by name and hands its streams to `call_macro`. Failures come
 * back as a status or a sentinel value.
 */
#include "bridge/c_api.h"

#include "base/str.h"

#include "bridge/call.h"
#include "lib/macro_table.h"

namespace {

// A null pointer gives an empty view whatever `len` says, so a caller may pass null for a stream
// it does not have.
rillo::Str view(const rillo::uint8_t* data, rillo::size_t len) {
  if (data == nullptr) return {};
  return {reinterpret_cast<const char*>(data), len};
}

}  // namespace

// Exported from the static core for the crate's own objects; the crate's
// shared library exports none of them.
extern "C" {

void rillo_buffer_free(RilloBuffer buffer) noexcept { rillo::platform::release(buffer.data); }

rillo::size_t rillo_macro_count() noexcept { return rillo::macro_table().size(); }

rillo::uint8_t rillo_macro_kind(rillo::size_t index) noexcept {
  auto table = rillo::macro_table();
  return index < table.size() ? static_cast<rillo::uint8_t>(table[index].kind) : 0xff;
}

const rillo::uint8_t* rillo_macro_name(rillo::size_t index, rillo::size_t* len) noexcept {
  auto table = rillo::macro_table();
  *len = 0;
  // `*len` is already zero here, so an index past the end leaves a consistent null and zero pair.
  if (index >= table.size()) return nullptr;
  rillo::Str name = table[index].name;
  *len = name.size();
  return reinterpret_cast<const rillo::uint8_t*>(name.data());
}

RilloStatus rillo_expand(const rillo::uint8_t* name, rillo::size_t name_len, const rillo::uint8_t* args,
                         rillo::size_t args_len, const rillo::uint8_t* input, rillo::size_t input_len,
                         RilloBuffer* out) noexcept {
  // Without `out` there is nowhere to put a message, so the status alone reports it.
  if (out == nullptr) return RILLO_ERROR;
  const rillo::MacroDecl* entry = rillo::find_macro(view(name, name_len));
  if (entry == nullptr) return rillo::bridge::fail(RILLO_ERROR, "rillo-macros internal error: no such macro", out);
  return rillo::bridge::call_macro(*entry, view(args, args_len), view(input, input_len), out);
}

}
