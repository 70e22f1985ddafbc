#include "bridge/call.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "bridge/decode.h"
#include "bridge/encode.h"
#include "diag/macro_panic.h"

namespace rillo::bridge {
namespace {

constexpr std::string_view INTERNAL = "rillo-macros internal error: ";
constexpr std::string_view OUT_OF_MEMORY = "rillo-macros: out of memory";
constexpr std::size_t ANSWER_ROOM = 2048;

// `first` followed by `second` in a buffer of the C allocator, which
// rillo_buffer_free releases; null data when the allocation fails. Never
// throws, so that it can report from inside a handler.
RilloBuffer to_buffer(std::string_view first, std::string_view second = {}) noexcept {
  std::size_t size = first.size() + second.size();
  // One spare byte: malloc(0) may give null, and an empty result is valid.
  auto* data = static_cast<std::uint8_t*>(std::malloc(size + 1));
  if (data == nullptr) return {nullptr, 0};
  if (!first.empty()) std::memcpy(data, first.data(), first.size());
  if (!second.empty()) std::memcpy(data + first.size(), second.data(), second.size());
  return {data, size};
}

RilloStatus fail(RilloStatus status, std::string_view first, std::string_view second,
                 RilloBuffer* out) noexcept {
  *out = to_buffer(first, second);
  return status;
}

// The encoded result, or the error that refused the input.
Result<std::string> run(const MacroDecl& entry, std::string_view args, std::string_view input, Reuse reuse) {
  RILLO_TRY_ASSIGN(TokenStream item, decode(input, entry.foreign_body ? Foreign::InBody : Foreign::Refused));
  TokenStream result;
  if (entry.kind == MacroKind::AttributeMacro) {
    RILLO_TRY_ASSIGN(TokenStream arguments, decode(args, Foreign::PastTheBound));
    result = entry.attribute(std::move(arguments), std::move(item));
  } else {
    result = entry.function_like(std::move(item));
  }
  std::string bytes;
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

RilloStatus fail(RilloStatus status, std::string_view message, RilloBuffer* out) noexcept {
  return fail(status, message, {}, out);
}

RilloStatus call_macro(const MacroDecl& entry, std::string_view args, std::string_view input,
                       RilloBuffer* out, Reuse reuse) noexcept {
  *out = {nullptr, 0};
  try {
    Result<std::string> bytes = run(entry, args, input, reuse);
    if (!bytes) return fail(RILLO_ERROR, INTERNAL, bytes.error().message(), out);
    *out = to_buffer(*bytes);
    if (out->data == nullptr) return fail(RILLO_ERROR, OUT_OF_MEMORY, out);
    return RILLO_OK;
  } catch (const MacroPanic& panic) {
    return fail(RILLO_PANIC, panic.what(), out);
  } catch (const std::bad_alloc&) {
    return fail(RILLO_ERROR, OUT_OF_MEMORY, out);
  } catch (const std::exception& other) {
    return fail(RILLO_ERROR, INTERNAL, other.what(), out);
  } catch (...) {
    return fail(RILLO_ERROR, INTERNAL, "unknown exception", out);
  }
}

}  // namespace rillo::bridge
