#pragma once

#include "base/platform.h"

// The C ABI through which the compiler-side crate (rust/ffi.rs) drives the
// core. No function throws; every call stands alone, and nothing is kept
// from one call to the next.
extern "C" {

// What a call gives back.
enum RilloStatus : rillo::uint32_t {
  // `out` holds the encoded result stream (bridge/wire.h).
  RILLO_OK = 0,
  // The macro aborted the expansion (a function-like macro panicked); `out` holds its message.
  RILLO_PANIC = 1,
  // The call could not be carried out (bad input, unknown macro, out of
  // memory, an internal fault); `out` holds a message.
  RILLO_ERROR = 2,
};

// A buffer the core allocated; released with rillo_buffer_free. A null
// `data` with a non-OK status means even the message could not be allocated.
struct RilloBuffer {
  rillo::uint8_t* data;
  rillo::size_t len;
};

void rillo_buffer_free(RilloBuffer buffer) noexcept;

// The macro table, in declaration order: its length, then each entry's kind
// (numbered as rillo::MacroKind, 0xff past the end) and name (static UTF-8
// of `*len` bytes, not NUL-terminated; null past the end).
rillo::size_t rillo_macro_count() noexcept;
rillo::uint8_t rillo_macro_kind(rillo::size_t index) noexcept;
const rillo::uint8_t* rillo_macro_name(rillo::size_t index, rillo::size_t* len) noexcept;

// Runs the macro `name` of the table on encoded streams: an attribute macro
// on `args` and `input` (the annotated item), a function-like macro on
// `input` alone (`args` is ignored). Span handles are copied from input to
// output; handle 0 is the call site. `out` must not be null.
RilloStatus rillo_expand(const rillo::uint8_t* name, rillo::size_t name_len, const rillo::uint8_t* args,
                         rillo::size_t args_len, const rillo::uint8_t* input, rillo::size_t input_len,
                         RilloBuffer* out) noexcept;

// Entries for the bridge's own tests, built into the crate only with its
// `bridge-test` feature (bridge/testing/); called like rillo_expand:
// "echo" (function-like: the input decoded and encoded again),
// "echo_attribute" (the arguments followed by the item, both decoded and
// encoded again) and "panic" (function-like: panics with the message of the
// string literal after `panic`, and else expands to nothing).
RilloStatus rillo_bridge_test_expand(const rillo::uint8_t* name, rillo::size_t name_len, const rillo::uint8_t* args,
                                     rillo::size_t args_len, const rillo::uint8_t* input, rillo::size_t input_len,
                                     RilloBuffer* out) noexcept;
}
