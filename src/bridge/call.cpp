#include "bridge/call.h"

#include "base/option.h"
#include "base/string.h"

#include "bridge/decode.h"
#include "bridge/encode.h"
#include "diag/macro_panic.h"

namespace rillo::bridge {
namespace {

constexpr Str INTERNAL = "rillo-macros internal error: ";
constexpr Str OUT_OF_MEMORY = "rillo-macros: out of memory";
constexpr size_t ANSWER_ROOM = 2048;

// `first` followed by `second` in a buffer of the C allocator, which
// rillo_buffer_free releases; null data when the allocation fails.
RilloBuffer to_buffer(Str first, Str second = {}) noexcept {
  size_t size = first.size() + second.size();
  // One spare byte: malloc(0) may give null, and an empty result is valid.
  auto* data = static_cast<uint8_t*>(platform::allocate(size + 1));
  if (data == nullptr) return {nullptr, 0};
  if (!first.empty()) platform::copy(data, first.data(), first.size());
  if (!second.empty()) platform::copy(data + first.size(), second.data(), second.size());
  return {data, size};
}

RilloStatus fail(RilloStatus status, Str first, Str second,
                 RilloBuffer* out) noexcept {
  *out = to_buffer(first, second);
  return status;
}

// The encoded result, or the error that refused the input; a function-like
// macro's panic is kept apart in `panic`.
Result<String> run(const MacroDecl& entry, Str args, Str input, Reuse reuse, Option<String>& panic) {
  RILLO_TRY_ASSIGN(TokenStream item, decode(input, entry.foreign_body ? Foreign::InBody : Foreign::Refused));
  TokenStream result;
  if (entry.kind == MacroKind::AttributeMacro) {
    RILLO_TRY_ASSIGN(TokenStream arguments, decode(args, Foreign::PastTheBound));
    result = entry.attribute(rillo::move(arguments), rillo::move(item));
  } else {
    Expansion expansion = entry.function_like(rillo::move(item));
    if (!expansion) {
      panic = expansion.error().message();
      return String();
    }
    result = rillo::move(expansion).value();
  }
  String bytes;
  // The answer repeats the input or wraps it in some hundred trees: room
  // for both saves growing the bytes through every power of two.
  bytes.reserve(input.size() + args.size() + ANSWER_ROOM);
  if (reuse == Reuse::InputGroups) {
    InputGroups groups;
    groups.add(input);
    if (entry.kind == MacroKind::AttributeMacro) groups.add(args);
    encode(result, bytes, &groups);
  } else {
    encode(result, bytes);
  }
  return bytes;
}

}  // namespace

RilloStatus fail(RilloStatus status, Str message, RilloBuffer* out) noexcept {
  return fail(status, message, {}, out);
}

RilloStatus call_macro(const MacroDecl& entry, Str args, Str input,
                       RilloBuffer* out, Reuse reuse) noexcept {
  *out = {nullptr, 0};
  Option<String> panic;
  Result<String> bytes = run(entry, args, input, reuse, panic);
  if (panic) return fail(RILLO_PANIC, *panic, out);
  if (!bytes) return fail(RILLO_ERROR, INTERNAL, bytes.error().message(), out);
  *out = to_buffer(*bytes);
  if (out->data == nullptr) return fail(RILLO_ERROR, OUT_OF_MEMORY, out);
  return RILLO_OK;
}

}  // namespace rillo::bridge
