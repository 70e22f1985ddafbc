#include "runners.h"

#include <optional>
#include <string_view>
#include <unordered_map>

#include "bridge/c_api.h"
#include "bridge/call.h"
#include "bridge/decode.h"
#include "bridge/encode.h"
#include "bridge/wire.h"
#include "bridge/wire_reader.h"
#include "lexer/lexer.h"
#include "tree_gen.h"

namespace rillo::fuzz {

namespace {

// The wire round trip of a stream the core holds.
Violation check_round_trip(const TokenStream& stream) {
  String bytes;
  bridge::encode(stream, bytes);
  Result<TokenStream> back = bridge::decode(bytes);
  if (!back) return "the decoder refuses what the encoder wrote: " + back.error().message();
  if (!same_tokens(*back, stream)) return "decoding an encoded stream gives another stream";
  String again;
  bridge::encode(*back, again);
  if (again != bytes) return "encoding is not stable over a round trip";
  return std::nullopt;
}

}  // namespace

Violation check_bridge_calls(const TokenStream& args, const TokenStream& item);

Violation run_trees(Bytes bytes) {
  GeneratedCall call = generate_call(bytes);
  if (Violation v = check_round_trip(call.args)) return v;
  if (Violation v = check_round_trip(call.item)) return v;
  if (Violation v = check_every_macro(call.args, call.item)) return v;
  return check_bridge_calls(call.args, call.item);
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

// Reads the wire format far enough to copy it: the answer of a call with
// every ORIGINAL reference replaced by the encoding of the input group it
// names. Null when the bytes are malformed or a reference names no single
// input group.
class Expander {
 public:
  explicit Expander(std::string_view args, std::string_view input) {
    for (std::string_view bytes : {args, input}) {
      Result<TokenStream> stream = bridge::decode(bytes);
      if (stream) streams_.push_back(std::move(*stream));
    }
    for (const TokenStream& stream : streams_) index(stream);
  }

  std::optional<std::string> expand(std::string_view bytes) const {
    String out;
    bridge::WireReader in(bytes);
    while (!in.at_end()) {
      std::size_t start = in.pos();
      std::uint8_t tag = *in.byte();
      bool ok = true;
      switch (tag) {
        case bridge::wire::END: break;
        case bridge::wire::GROUP: ok = in.byte() && in.u32() && in.u32() && in.u32(); break;
        case bridge::wire::IDENT:
        case bridge::wire::RAW_IDENT:
        case bridge::wire::LITERAL: ok = in.u32() && in.text(); break;
        case bridge::wire::PUNCT_ALONE:
        case bridge::wire::PUNCT_JOINT: ok = in.byte() && in.u32(); break;
        case bridge::wire::ORIGINAL: {
          Option<std::uint32_t> handle = in.u32();
          auto found = handle ? groups_.find(*handle) : groups_.end();
          if (found == groups_.end() || found->second == nullptr) return std::nullopt;
          TokenStream one;
          one.push_back(*found->second);
          bridge::encode(one, out);
          continue;
        }
        default: return std::nullopt;
      }
      if (!ok) return std::nullopt;
      out.append(bytes.substr(start, in.pos() - start));
    }
    return out;
  }

 private:
  // Every input group by its whole span; null for a handle that several
  // groups share.
  void index(const TokenStream& stream) {
    for (const Event& e : flatten(stream)) {
      if (e.kind != Event::Open) continue;
      auto [it, fresh] = groups_.emplace(e.tree->group()->span().handle(), e.tree);
      if (!fresh) it->second = nullptr;
    }
  }

  std::vector<TokenStream> streams_;
  std::unordered_map<std::uint32_t, const TokenTree*> groups_;
};

// Equality of decoded answers, where a group handed back by reference may
// differ from a rebuilt one in its delimiters' own spans.
bool same_answers(const TokenStream& a, const TokenStream& b) {
  auto ea = flatten(a);
  auto eb = flatten(b);
  if (ea.size() != eb.size()) return false;
  for (std::size_t i = 0; i < ea.size(); ++i) {
    if (ea[i].kind != eb[i].kind) return false;
    if (ea[i].kind == Event::Open) {
      const Group& x = *ea[i].tree->group();
      const Group& y = *eb[i].tree->group();
      if (x.delimiter() != y.delimiter() || x.span() != y.span()) return false;
    } else if (ea[i].kind == Event::Leaf && !(*ea[i].tree == *eb[i].tree)) {
      return false;
    }
  }
  return true;
}

struct Answer {
  RilloStatus status;
  String bytes;
};

Answer call(const MacroDecl& decl, std::string_view args, std::string_view input, bridge::Reuse reuse) {
  RilloBuffer out{nullptr, 0};
  RilloStatus status = bridge::call_macro(decl, args, input, &out, reuse);
  Answer answer{status, std::string(reinterpret_cast<const char*>(out.data), out.len)};
  rillo_buffer_free(out);
  return answer;
}

// One call through the bridge as the compiler makes it (groups handed back
// by reference); `decodes` says whether the decoder takes the streams given.
// The answer, its references expanded, must decode to what the same call
// gives with every group rebuilt.
Violation check_abi_call(const MacroDecl& decl, std::string_view args, std::string_view input, bool decodes) {
  Answer answer = call(decl, args, input, bridge::Reuse::InputGroups);
  Answer rebuilt = call(decl, args, input, bridge::Reuse::No);
  std::string who(decl.name);
  if (answer.status != rebuilt.status) return who + ": handing groups back by reference changes the status";
  switch (answer.status) {
    case RILLO_OK: {
      if (!decodes) return who + ": answered input the decoder refuses";
      // Foreign body groups stay on the compiler's side, so an answer that
      // refers to them cannot be rebuilt here; the unit tests of the bridge
      // compare such answers with those for full bodies.
      if (decl.foreign_body && !bridge::decode(input).ok()) return std::nullopt;
      std::optional<std::string> expanded = Expander(args, input).expand(answer.bytes);
      if (!expanded) return who + ": the answer refers to no input group, or is malformed";
      Result<TokenStream> result = bridge::decode(*expanded);
      Result<TokenStream> plain = bridge::decode(rebuilt.bytes);
      // An answer may nest a level or two deeper than its input, which the
      // decoder (for input) refuses and the compiler side takes.
      if (!result || !plain) {
        const MacroError& e = !result ? result.error() : plain.error();
        if (e.message().find("nested deeper") != std::string::npos) return std::nullopt;
        return who + ": the answer does not decode: " + e.message();
      }
      if (!same_answers(*result, *plain)) return who + ": a group handed back by reference is not the group answered";
      return std::nullopt;
    }
    case RILLO_PANIC:
      if (decl.kind != MacroKind::FunctionLikeMacro || !decodes) return who + ": panicked: " + answer.bytes;
      return std::nullopt;
    case RILLO_ERROR:
      if (decodes) return who + ": failed on input that decodes: " + answer.bytes;
      return std::nullopt;
  }
  return who + ": unknown status";
}

}  // namespace

// Every macro of the table on the streams, through the bridge.
Violation check_bridge_calls(const TokenStream& args, const TokenStream& item) {
  String args_bytes, item_bytes;
  bridge::encode(args, args_bytes);
  bridge::encode(item, item_bytes);
  for (const MacroDecl& decl : macro_table()) {
    if (Violation v = check_abi_call(decl, args_bytes, item_bytes, true)) return v;
  }
  return std::nullopt;
}

Violation run_decoder(Bytes bytes) {
  std::string_view text = text_of(bytes);
  Result<TokenStream> stream = bridge::decode(text);
  if (stream) {
    if (nesting_depth(*stream) > MAX_TOKEN_DEPTH) return "the decoder lets nesting beyond MAX_TOKEN_DEPTH through";
    if (Violation v = check_round_trip(*stream)) return v;
  }
  // The entry macros' items may hold foreign groups in their bodies, and
  // every attribute's arguments in place of groups past the bound.
  const bool decodes_with_foreign = bridge::decode(text, bridge::Foreign::InBody).ok();
  const bool decodes_as_arguments = bridge::decode(text, bridge::Foreign::PastTheBound).ok();
  for (const MacroDecl& decl : macro_table()) {
    if (Violation v = check_abi_call(decl, {}, text, decl.foreign_body ? decodes_with_foreign : stream.ok())) return v;
    if (decl.kind == MacroKind::AttributeMacro) {
      if (Violation v = check_abi_call(decl, text, {}, decodes_as_arguments)) return v;
    }
  }
  return std::nullopt;
}

}  // namespace rillo::fuzz
