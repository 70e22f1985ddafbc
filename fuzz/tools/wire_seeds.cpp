// Seeds for the decoder target: every file of IN_DIR lexed and written to
// OUT_DIR in the bridge's wire encoding (files that do not lex are skipped),
// and twice more as the compiler's side sends an entry macro's item: the
// groups directly inside the last top-level brace group as FOREIGN, and
// the body's trees after its inner attributes as one FOREIGN with the
// invisible delimiter (the rest of the body, see bridge/wire.h); and once
// more with the identifiers rustc recovers from its lexer's errors (see
// recovered()).
// Usage: wire_seeds IN_DIR OUT_DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bridge/encode.h"
#include "bridge/wire.h"
#include "lexer/lexer.h"

namespace {

using rillo::Delimiter;

void put_u32(std::string& out, std::uint32_t value) {
  for (; value >= 0x80; value >>= 7) out += static_cast<char>((value & 0x7f) | 0x80);
  out += static_cast<char>(value);
}

void put_group_header(std::string& out, std::uint8_t tag, const rillo::Group& group) {
  out += static_cast<char>(tag);
  out += static_cast<char>(group.delimiter());
  put_u32(out, group.span().handle());
  put_u32(out, group.span_open().handle());
  put_u32(out, group.span_close().handle());
}

// The index of the last top-level brace group (an item's body), or the
// stream's size when there is none.
std::size_t body_index(const rillo::TokenStream& tokens) {
  std::size_t body = tokens.size();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const rillo::Group* group = tokens[i].group();
    if (group != nullptr && group->delimiter() == Delimiter::Brace) body = i;
  }
  return body;
}

// `tokens` with the body's parenthesised and braced children sent as
// FOREIGN; empty when the stream has no top-level brace group.
std::string with_foreign_body(const rillo::TokenStream& tokens) {
  const std::size_t body = body_index(tokens);
  if (body == tokens.size()) return {};
  String out;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    if (i != body) {
      rillo::bridge::encode(rillo::TokenStream{tokens[i]}, out);
      continue;
    }
    const rillo::Group& group = *tokens[i].group();
    put_group_header(out, rillo::bridge::wire::GROUP, group);
    for (const rillo::TokenTree& tree : group.stream()) {
      const rillo::Group* inner = tree.group();
      if (inner != nullptr && (inner->delimiter() == Delimiter::Parenthesis || inner->delimiter() == Delimiter::Brace)) {
        put_group_header(out, rillo::bridge::wire::FOREIGN, *inner);
      } else {
        rillo::bridge::encode(rillo::TokenStream{tree}, out);
      }
    }
    out += static_cast<char>(rillo::bridge::wire::END);
  }
  return out;
}

// `tokens` with the body's trees after its leading inner attributes sent as
// the rest of the body; empty without a body, without such trees, or with a
// joint `;` among them (which the compiler's side sends otherwise).
std::string with_rest_of_body(const rillo::TokenStream& tokens) {
  const std::size_t body = body_index(tokens);
  if (body == tokens.size()) return {};
  const rillo::Group& group = *tokens[body].group();
  const rillo::TokenStream& trees = group.stream();
  std::size_t first = 0;
  while (first + 1 < trees.size() && rillo::is_punct(trees[first], '#') && rillo::is_punct(trees[first + 1], '!') &&
         !(first + 2 < trees.size() && trees[first + 2].group() != nullptr &&
           trees[first + 2].group()->delimiter() == Delimiter::None)) {
    first += 3;
  }
  if (first >= trees.size()) return {};
  std::size_t last = first;  // the last statement's first tree
  for (std::size_t k = first; k < trees.size(); ++k) {
    const rillo::Punct* punct = trees[k].punct();
    if (punct == nullptr || punct->ch != ';') continue;
    if (punct->spacing == rillo::Spacing::Joint) return {};
    if (k + 1 < trees.size()) last = k + 1;
  }
  String out;
  for (std::size_t i = 0; i < body; ++i) rillo::bridge::encode(rillo::TokenStream{tokens[i]}, out);
  put_group_header(out, rillo::bridge::wire::GROUP, group);
  for (std::size_t i = 0; i < first; ++i) rillo::bridge::encode(rillo::TokenStream{trees[i]}, out);
  out += static_cast<char>(rillo::bridge::wire::FOREIGN);
  out += static_cast<char>(Delimiter::None);
  put_u32(out, group.span().handle());
  put_u32(out, trees[last].span().handle());
  put_u32(out, trees.back().span().handle());
  out += static_cast<char>(rillo::bridge::wire::END);
  for (std::size_t i = body + 1; i < tokens.size(); ++i) rillo::bridge::encode(rillo::TokenStream{tokens[i]}, out);
  return out;
}

// `tokens` as rustc would hand them had its lexer recovered from errors
// there: `_`, `crate`, `self`, `super` and `Self` raw, and a digit before
// every lifetime's name; `changed` says whether anything did.
rillo::TokenStream recovered(const rillo::TokenStream& tokens, bool& changed) {
  rillo::TokenStream out;
  bool lifetime = false;
  for (const rillo::TokenTree& tree : tokens) {
    if (const rillo::Group* group = tree.group()) {
      out.push_back(rillo::Group(group->delimiter(), recovered(group->stream(), changed), group->span(),
                                 group->span_open(), group->span_close()));
    } else if (const rillo::Ident* ident = tree.ident()) {
      rillo::Ident copy = *ident;
      if (lifetime) {
        copy.text = "1" + copy.text;
      } else if (copy.text == "_" || copy.text == "crate" || copy.text == "self" || copy.text == "super" ||
                 copy.text == "Self") {
        copy.raw = true;
      }
      changed = changed || !(copy == *ident);
      out.push_back(std::move(copy));
    } else {
      out.push_back(tree);
    }
    const rillo::Punct* punct = tree.punct();
    lifetime = punct != nullptr && punct->ch == '\'' && punct->spacing == rillo::Spacing::Joint;
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  if (argc != 3) {
    std::fprintf(stderr, "usage: wire_seeds IN_DIR OUT_DIR\n");
    return 2;
  }
  fs::create_directories(argv[2]);
  std::size_t written = 0;
  for (const auto& entry : fs::directory_iterator(argv[1])) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    rillo::SourceMap map;
    rillo::Result<rillo::TokenStream> tokens = rillo::lex(text.str(), map);
    if (!tokens) continue;
    String bytes;
    rillo::bridge::encode(*tokens, bytes);
    std::ofstream(fs::path(argv[2]) / entry.path().filename(), std::ios::binary) << bytes;
    ++written;
    if (std::string foreign = with_foreign_body(*tokens); !foreign.empty()) {
      fs::path name = entry.path().filename();
      name += ".foreign";
      std::ofstream(fs::path(argv[2]) / name, std::ios::binary) << foreign;
      ++written;
    }
    bool changed = false;
    if (rillo::TokenStream odd = recovered(*tokens, changed); changed) {
      String odd_bytes;
      rillo::bridge::encode(odd, odd_bytes);
      fs::path name = entry.path().filename();
      name += ".recovered";
      std::ofstream(fs::path(argv[2]) / name, std::ios::binary) << odd_bytes;
      ++written;
    }
    if (std::string rest = with_rest_of_body(*tokens); !rest.empty()) {
      fs::path name = entry.path().filename();
      name += ".rest";
      std::ofstream(fs::path(argv[2]) / name, std::ios::binary) << rest;
      ++written;
    }
  }
  std::printf("wire_seeds: %zu seeds\n", written);
  return 0;
}
