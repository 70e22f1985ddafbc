#include "runners.h"

#include <string_view>

#include "bridge/c_api.h"
#include "bridge/decode.h"
#include "bridge/encode.h"
#include "bridge/wire.h"
#include "lexer/lexer.h"
#include "tree_gen.h"

namespace rillo::fuzz {

namespace {

// The wire round trip of a stream the core holds.
Violation check_round_trip(const TokenStream& stream) {
  std::string bytes;
  bridge::encode(stream, bytes);
  Result<TokenStream> back = bridge::decode(bytes);
  if (!back) return "the decoder refuses what the encoder wrote: " + back.error().message();
  if (!same_tokens(*back, stream)) return "decoding an encoded stream gives another stream";
  std::string again;
  bridge::encode(*back, again);
  if (again != bytes) return "encoding is not stable over a round trip";
  return std::nullopt;
}

}  // namespace

Violation run_trees(Bytes bytes) {
  GeneratedCall call = generate_call(bytes);
  if (Violation v = check_round_trip(call.args)) return v;
  if (Violation v = check_round_trip(call.item)) return v;
  return check_every_macro(call.args, call.item);
}

namespace {

std::string_view text_of(Bytes bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

Violation run_lexer(Bytes bytes) { return check_lex(text_of(bytes)); }

Violation run_macros(Bytes bytes) {
  std::string_view text = text_of(bytes);
  std::string_view args, item = text;
  if (std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    args = text.substr(0, nul);
    item = text.substr(nul + 1);
  }
  SourceMap map;
  Result<TokenStream> args_tokens = lex(args, map);
  Result<TokenStream> item_tokens = lex(item, map);
  if (!args_tokens || !item_tokens) return std::nullopt;
  return check_every_macro(*args_tokens, *item_tokens);
}

namespace {

// One call through the C ABI; `decodes` says whether the decoder takes the
// streams it was given.
Violation check_abi_call(const MacroDecl& decl, std::string_view args, std::string_view input, bool decodes) {
  RilloBuffer out{nullptr, 0};
  auto bytes = [](std::string_view s) { return reinterpret_cast<const std::uint8_t*>(s.data()); };
  RilloStatus status = rillo_expand(bytes(decl.name), decl.name.size(), bytes(args), args.size(), bytes(input),
                                    input.size(), &out);
  std::string answer(reinterpret_cast<const char*>(out.data), out.len);
  rillo_buffer_free(out);
  std::string who(decl.name);
  switch (status) {
    case RILLO_OK: {
      if (!decodes) return who + ": answered input the decoder refuses";
      Result<TokenStream> result = bridge::decode(answer);
      // An answer may nest a level or two deeper than its input, which the
      // decoder (for input) refuses and the compiler side takes; and it may
      // hold references to input groups (ORIGINAL), which the compiler
      // side reads and the core's decoder does not, so a check of the
      // answer stops at the first one.
      const std::string& message = result ? std::string() : result.error().message();
      const std::string at_byte = " at byte ";
      const std::size_t offset_at = message.rfind(at_byte);
      const bool at_reference = message.find("unknown tag") != std::string::npos && offset_at != std::string::npos &&
                                answer[std::stoul(message.substr(offset_at + at_byte.size()))] == bridge::wire::ORIGINAL;
      if (!result && !at_reference && message.find("nested deeper") == std::string::npos) {
        return who + ": the answer does not decode: " + result.error().message();
      }
      return std::nullopt;
    }
    case RILLO_PANIC:
      if (decl.kind != MacroKind::FunctionLikeMacro || !decodes) return who + ": panicked: " + answer;
      return std::nullopt;
    case RILLO_ERROR:
      if (decodes) return who + ": failed on input that decodes: " + answer;
      return std::nullopt;
  }
  return who + ": unknown status";
}

}  // namespace

Violation run_decoder(Bytes bytes) {
  std::string_view text = text_of(bytes);
  Result<TokenStream> stream = bridge::decode(text);
  if (stream) {
    if (nesting_depth(*stream) > MAX_TOKEN_DEPTH) return "the decoder lets nesting beyond MAX_TOKEN_DEPTH through";
    if (Violation v = check_round_trip(*stream)) return v;
  }
  // The entry macros' items may hold foreign groups in their bodies.
  const bool decodes_with_foreign = bridge::decode(text, bridge::Foreign::InBody).ok();
  for (const MacroDecl& decl : macro_table()) {
    if (Violation v = check_abi_call(decl, {}, text, decl.foreign_body ? decodes_with_foreign : stream.ok())) return v;
    if (decl.kind == MacroKind::AttributeMacro) {
      if (Violation v = check_abi_call(decl, text, {}, stream.ok())) return v;
    }
  }
  return std::nullopt;
}

}  // namespace rillo::fuzz
