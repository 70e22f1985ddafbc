/*
 * Flattens a token stream into tagged bytes in one depth-first walk. Each leaf becomes a tag and
 * its fields; a group becomes a header, its contents and an END, or just a short reference when
 * the receiver already has it.
 */
#include "bridge/encode.h"

#include "bridge/wire.h"
#include "tokens/tree_walk.h"

namespace rillo::bridge {
namespace {

// Seven bits to a byte, lowest first, with the high bit set on all but the last: 300 becomes 0xac
// 0x02, and values below 128 take one byte.
void put_u32(String& out, uint32_t value) {
  while (value >= 0x80) {
    out += static_cast<char>((value & 0x7f) | 0x80);
    value >>= 7;
  }
  out += static_cast<char>(value);
}

void put_text(String& out, const String& text) {
  put_u32(out, static_cast<uint32_t>(text.size()));
  out += text;
}

void put_tag(String& out, wire::Tag tag) { out += static_cast<char>(tag); }

}  // namespace

void encode(const TokenStream& stream, String& out, InputGroups* input) {
  TreeWalk walk(stream);
  while (TreeWalk::Step step = walk.next()) {
    if (step.tree == nullptr) {
      // A step with neither a tree nor `left` closes no group, so it writes nothing.
      if (step.left != nullptr) put_tag(out, wire::END);
      continue;
    }
    const TokenTree& tree = *step.tree;
    if (const Group* group = tree.group()) {
      // A foreign group's contents are the compiler's: it goes back as a
      // reference whatever the caller asked for.
      if (group->is_foreign() || (input != nullptr && input->same(*group))) {
        // The span handle alone identifies the group. As the walk does not enter it, neither its
        // contents nor an END follow.
        put_tag(out, wire::ORIGINAL);
        put_u32(out, group->span().handle());
        continue;
      }
      put_tag(out, wire::GROUP);
      out += static_cast<char>(group->delimiter());
      put_u32(out, group->span().handle());
      put_u32(out, group->span_open().handle());
      put_u32(out, group->span_close().handle());
      // Entered only after the whole header is out, so that the contents come right behind it.
      walk.enter(*group);
    } else if (const Ident* ident = tree.ident()) {
      put_tag(out, ident->raw ? wire::RAW_IDENT : wire::IDENT);
      put_u32(out, ident->span.handle());
      put_text(out, ident->text);
    } else if (const Punct* punct = tree.punct()) {
      put_tag(out, punct->spacing == Spacing::Joint ? wire::PUNCT_JOINT : wire::PUNCT_ALONE);
      out += punct->ch;
      put_u32(out, punct->span.handle());
    } else if (const Literal* literal = tree.literal()) {
      put_tag(out, wire::LITERAL);
      put_u32(out, literal->span.handle());
      put_text(out, literal->text);
    }
  }
}

}  // namespace rillo::bridge
