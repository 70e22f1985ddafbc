#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "bridge/call.h"
#include "bridge/decode.h"
#include "bridge/encode.h"
#include "bridge/input_groups.h"
#include "bridge/wire.h"
#include "entry_lexed.h"
#include "lib/macro_table.h"
#include "tokens/print.h"

// Groups of an entry macro's function body that cross without their
// contents (wire::FOREIGN in, wire::ORIGINAL out).
namespace rillo::bridge {
namespace {

Span s(std::uint32_t h) { return Span::from_handle(h); }
TokenTree ident(const char* text, std::uint32_t h) { return Ident{text, false, s(h)}; }
TokenTree punct(char ch, std::uint32_t h) { return Punct{ch, Spacing::Alone, s(h)}; }

// Writes LEB128: seven bits a byte, lowest first, the high bit set while more follow. For 300 the
// low seven bits are 0x2c, written as 0xac, and 300 >> 7 leaves 2, so the bytes are ac 02. Values
// below 0x80, zero included, take one byte.
void put_u32(std::string& out, std::uint32_t value) {
  for (; value >= 0x80; value >>= 7) out += static_cast<char>((value & 0x7f) | 0x80);
  out += static_cast<char>(value);
}

// Encodes without InputGroups, so ordinary groups are written out in full, while a foreign group
// still becomes an ORIGINAL reference because it has no contents to write.
std::string encoded(const TokenStream& stream) {
  String out;
  encode(stream, out);
  return out;
}

// Layout is the tag, one delimiter byte, then the span, open and close handles as LEB128. Tests
// patch byte 1 to change the delimiter and cut at byte 2 to replace the spans, so both offsets
// depend on this order.
std::string foreign_bytes(const Group& group) {
  std::string out(1, static_cast<char>(wire::FOREIGN));
  out += static_cast<char>(group.delimiter());
  put_u32(out, group.span().handle());
  put_u32(out, group.span_open().handle());
  put_u32(out, group.span_close().handle());
  return out;
}

// A reference carries the group's own span handle alone; the open and close spans and the
// delimiter are not repeated.
std::string original_bytes(std::uint32_t handle) {
  std::string out(1, static_cast<char>(wire::ORIGINAL));
  put_u32(out, handle);
  return out;
}

// What the compiler's side sends for `stream`: a foreign group as FOREIGN,
// anything else as encode() writes it.
std::string sent(const TokenStream& stream) {
  // encode() can't be called on the whole stream, since it would turn nested foreign groups into
  // ORIGINAL. Trees are therefore written one by one and joined, which works because a stream has
  // no header or count in front of it.
  String out;
  for (const TokenTree& tree : stream) {
    const Group* group = tree.group();
    if (group != nullptr && group->is_foreign()) {
      out += foreign_bytes(*group);
    } else if (group != nullptr) {
      // An empty group with the same delimiter and spans gives the header bytes; its END is taken
      // off, the contents are added by recursion, and the END is put back after them.
      std::string header = encoded(TokenStream{Group(group->delimiter(), {}, group->span(), group->span_open(),
                                                     group->span_close())});
      header.pop_back();  // the END of the empty group
      out += header + sent(group->stream()) + std::string(1, '\0');
    } else {
      out += encoded(TokenStream{tree});
    }
  }
  return out;
}

// `fn f() { g(x); { y } #![a] }` with the body's paren and brace groups
// foreign; the body is the group of handle 6.
TokenStream item_with_foreign() {
  // Each span has its own handle from 1 to 22, so a span that ends up in the wrong place makes the
  // comparison fail. The bracket group is left in full to have both kinds of group side by side in
  // one body.
  TokenStream attribute{ident("a", 22)};
  TokenStream body{ident("g", 9),
                   Group::foreign(Delimiter::Parenthesis, s(10), s(11), s(12)),
                   punct(';', 13),
                   Group::foreign(Delimiter::Brace, s(14), s(15), s(16)),
                   punct('#', 17),
                   punct('!', 18),
                   Group(Delimiter::Bracket, attribute, s(19), s(20), s(21))};
  return TokenStream{ident("fn", 1), ident("f", 2), Group(Delimiter::Parenthesis, {}, s(3), s(4), s(5)),
                     Group(Delimiter::Brace, body, s(6), s(7), s(8))};
}

TEST(BridgeForeign, GroupModelKeepsTheFlag) {
  const Group foreign = Group::foreign(Delimiter::Brace, s(4), s(5), s(6));
  EXPECT_TRUE(foreign.is_foreign());
  EXPECT_TRUE(foreign.stream().empty());
  EXPECT_EQ(foreign.span_open(), s(5));
  const TokenStream stream{foreign};
  // The flag has to survive a copy: a copy that lost it would look like a group that really is
  // empty, and would be encoded as one.
  const TokenStream copy = stream;  // NOLINT: the copy is the point
  ASSERT_TRUE(copy[0].group() != nullptr);
  EXPECT_TRUE(copy[0].group()->is_foreign());
  // Never equal to, nor printed as, the empty group it is not.
  EXPECT_NE(stream, (TokenStream{Group(Delimiter::Brace, {}, s(4), s(5), s(6))}));
  EXPECT_EQ(to_string(TokenStream{ident("f", 1), Group::foreign(Delimiter::Parenthesis, s(2), s(2), s(2))}),
            "f(\u2026)");
}

TEST(BridgeForeign, DecodesIntoForeignGroupsAndEncodesReferences) {
  const TokenStream item = item_with_foreign();
  const std::string bytes = sent(item);
  EXPECT_FALSE(decode(bytes).ok());  // refused unless the caller takes them
  Result<TokenStream> decoded = decode(bytes, Foreign::InBody);
  ASSERT_TRUE(decoded.ok()) << decoded.error().message();
  EXPECT_EQ(*decoded, item);

  // `fn {FOREIGN}` in the bytes rust/wire.rs pins for its writer.
  const std::string pinned = encoded(TokenStream{ident("fn", 1)}) + "\x01\x01\x02\x03\x04" +
                             std::string("\x08\x01\x0a\xac\x02\x0c", 6) + std::string(1, '\0');
  // After `fn` the bytes read: group 01, brace 01, spans 2, 3 and 4, then foreign 08, brace 01,
  // spans 10, 300 (ac 02) and 12, then the END of the outer group. The two-byte span in the middle
  // shows that the fields are read as variable length.
  Result<TokenStream> small = decode(pinned, Foreign::InBody);
  ASSERT_TRUE(small.ok()) << small.error().message();
  EXPECT_EQ(*small, (TokenStream{ident("fn", 1),
                                 Group(Delimiter::Brace, TokenStream{Group::foreign(Delimiter::Brace, s(10), s(300), s(12))},
                                       s(2), s(3), s(4))}));

  // Back tree by tree, the foreign groups as references to their handles.
  TokenStream body_start{ident("g", 9)};
  std::string expected = encoded(TokenStream{ident("fn", 1), ident("f", 2),
                                             Group(Delimiter::Parenthesis, {}, s(3), s(4), s(5))});
  std::string body_header = encoded(TokenStream{Group(Delimiter::Brace, {}, s(6), s(7), s(8))});
  body_header.pop_back();
  // With no InputGroups given, the two foreign groups come out as references 10 and 14, but the
  // bracket group between the same braces is spelled out, although it also came from the input.
  expected += body_header + encoded(TokenStream{ident("g", 9)}) + original_bytes(10) +
              encoded(TokenStream{punct(';', 13)}) + original_bytes(14) +
              encoded(TokenStream{punct('#', 17), punct('!', 18),
                                  Group(Delimiter::Bracket, TokenStream{ident("a", 22)}, s(19), s(20), s(21))}) +
              std::string(1, '\0');
  EXPECT_EQ(encoded(*decoded), expected);

  // Unchanged, the whole body is one reference, its foreign groups included.
  InputGroups groups;
  // The encoder compares against the input bytes registered here. The parameter list and the body
  // are unchanged, so they shrink to references 3 and 6, and the inner references 10 and 14 are no
  // longer written.
  groups.add(bytes);
  String reused;
  encode(*decoded, reused, &groups);
  EXPECT_EQ(reused, encoded(TokenStream{ident("fn", 1), ident("f", 2)}) + original_bytes(3) + original_bytes(6));
  // A foreign group swapped for another defeats the body's reference.
  TokenStream changed = *decoded;
  // Only the group's span changes, from 14 to 10; delimiter, open and close stay the same. Foreign
  // groups have no contents to compare, so this span alone has to tell the encoder that the body
  // differs from the input.
  changed[3].group()->stream()[3] = Group::foreign(Delimiter::Brace, s(10), s(15), s(16));
  String out;
  encode(changed, out, &groups);
  EXPECT_EQ(out.find(original_bytes(6)), std::string::npos);
}

TEST(BridgeForeign, MisplacedOrMalformedForeignGroupsAreRefused) {
  const std::string paren = foreign_bytes(Group::foreign(Delimiter::Parenthesis, s(10), s(11), s(12)));
  const std::string brace = foreign_bytes(Group::foreign(Delimiter::Brace, s(10), s(11), s(12)));
  // Wraps raw bytes in a group without looking at them, which is what lets the cases below hold
  // contents that are malformed or out of place.
  auto group_of = [](Delimiter delimiter, const std::string& contents) {
    std::string header = encoded(TokenStream{Group(delimiter, {}, s(6), s(7), s(8))});
    header.pop_back();
    return header + contents + std::string(1, '\0');
  };
  const std::string fn = encoded(TokenStream{ident("fn", 1), ident("f", 2)});
  const std::string params = encoded(TokenStream{Group(Delimiter::Parenthesis, {}, s(3), s(4), s(5))});
  std::string with_delimiter = [&](Delimiter d) {
    std::string b = paren;
    b[1] = static_cast<char>(d);
    return b;
  }(Delimiter::Bracket);
  // A foreign group with no delimiter stands for the rest of the body, so it is held to a stricter
  // rule than the others: nothing may follow it.
  std::string invisible = paren;
  invisible[1] = static_cast<char>(Delimiter::None);
  std::string unknown_delimiter = paren;
  unknown_delimiter[1] = 9;
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The cases vary one thing at a time around a single rule: a foreign group may only be a direct
  // child of the last top-level brace group. The truncated one keeps the tag, the delimiter and
  // the first span, leaving two spans missing. The overlong one spells 10 as 8a 00, although 0a is
  // enough.
  const std::vector<Case> cases = {
      {"at the top level", fn + paren + group_of(Delimiter::Brace, {})},
      {"among the parameters", fn + group_of(Delimiter::Parenthesis, paren) + group_of(Delimiter::Brace, {})},
      {"nested in the body", fn + params + group_of(Delimiter::Brace, group_of(Delimiter::Brace, brace))},
      {"in a bracket group", fn + params + group_of(Delimiter::Brace, group_of(Delimiter::Bracket, brace))},
      {"in a brace group that is not the last",
       fn + params + group_of(Delimiter::Brace, brace) + group_of(Delimiter::Brace, {})},
      {"in two brace groups", fn + group_of(Delimiter::Brace, brace) + group_of(Delimiter::Brace, paren)},
      {"rest of the body before another tree", fn + params + group_of(Delimiter::Brace, invisible + brace)},
      {"rest of the body before an identifier",
       fn + params + group_of(Delimiter::Brace, invisible + encoded(TokenStream{ident("x", 9)}))},
      {"rest of the body outside it", fn + params + group_of(Delimiter::Brace, {}) + invisible},
      {"unknown delimiter", fn + params + group_of(Delimiter::Brace, unknown_delimiter)},
      {"truncated", fn + params + group_of(Delimiter::Brace, paren.substr(0, 3))},
      {"overlong span", fn + params + group_of(Delimiter::Brace, paren.substr(0, 2) + "\x8a\x00\x0b\x0c")},
  };
  for (const Case& c : cases) {
    Result<TokenStream> decoded = decode(c.bytes, Foreign::InBody);
    EXPECT_FALSE(decoded.ok()) << c.what;
    if (!decoded.ok()) {
      EXPECT_NE(decoded.error().message().find("malformed token stream"), std::string::npos);
    }
  }
  // The counterparts that must pass, built from the same pieces, so that the refusals above are
  // down to position or damage and not to the pieces themselves. The last one shows that other
  // trees may come before the rest-of-body group.
  EXPECT_TRUE(decode(fn + params + group_of(Delimiter::Brace, paren + brace), Foreign::InBody).ok());
  EXPECT_TRUE(decode(fn + params + group_of(Delimiter::Brace, with_delimiter), Foreign::InBody).ok());
  EXPECT_TRUE(decode(fn + params + group_of(Delimiter::Brace, paren + invisible), Foreign::InBody).ok());
}

TEST(BridgeForeign, EveryPrefixDecodesSafely) {
  const TokenStream item = item_with_foreign();
  const std::string bytes = sent(item);
  const std::size_t body_start = sent(TokenStream{item[0], item[1], item[2]}).size();
  // Starts one byte into the body because the prefix of exactly body_start bytes is the complete
  // stream `fn f()`, which is not cut inside a group.
  for (std::size_t n = body_start + 1; n < bytes.size(); ++n) {
    // Every one of these prefixes ends inside the body group.
    EXPECT_FALSE(decode(bytes.substr(0, n), Foreign::InBody).ok()) << n;
  }
}

// `tree` with the direct delimited children of `body` after its leading
// inner attributes foreign, as rust/bridge.rs sends a body with a joint `;`.
TokenStream with_foreign_body(TokenStream item) {
  // Searches from the end, since the body is the last top-level brace group; the break below
  // leaves earlier ones alone.
  for (std::size_t i = item.size(); i-- > 0;) {
    Group* body = item[i].group();
    if (body == nullptr || body->delimiter() != Delimiter::Brace) continue;
    TokenStream& trees = body->stream();
    std::size_t first = 0;
    // Steps over `#`, `!` and the attribute's group together. For `#![test] #![cfg(x)] [1][0];`
    // first goes 0, 3, 6, so both attributes stay in full and `[1]` and `[0]` become foreign. With
    // a lone `#!` it lands past the end and the loop below does nothing.
    while (first + 1 < trees.size() && is_punct(trees[first], '#') && is_punct(trees[first + 1], '!') &&
           !(first + 2 < trees.size() && trees[first + 2].group() != nullptr &&
             trees[first + 2].group()->delimiter() == Delimiter::None)) {
      first += 3;
    }
    for (std::size_t k = first; k < trees.size(); ++k) {
      const Group* group = trees[k].group();
      if (group != nullptr && group->delimiter() != Delimiter::None) {
        trees[k] = Group::foreign(group->delimiter(), group->span(), group->span_open(), group->span_close());
      }
    }
    break;
  }
  return item;
}

// `stream` with every group that is one of `originals` (by delimiter and
// spans; contents aside) foreign.
TokenStream foreign_where(TokenStream stream, const std::vector<Group>& originals, std::size_t& count) {
  for (TokenTree& tree : stream) {
    Group* group = tree.group();
    if (group == nullptr) continue;
    auto same = [&](const Group& g) {
      return g.delimiter() == group->delimiter() && g.span() == group->span() &&
             g.span_open() == group->span_open() && g.span_close() == group->span_close();
    };
    // A match is replaced whole and not searched further, as its contents are gone; only groups
    // that don't match are descended into. Assigning to tree also replaces what group points to,
    // so group can't be used afterwards.
    if (std::find_if(originals.begin(), originals.end(), same) != originals.end()) {
      tree = Group::foreign(group->delimiter(), group->span(), group->span_open(), group->span_close());
      ++count;
    } else {
      group->stream() = foreign_where(std::move(group->stream()), originals, count);
    }
  }
  return stream;
}

// The entry macros give the same answer whether the body's inner groups
// came in full or as foreign groups: they never read them, and every one of
// them comes back (as a reference) where the full answer has it.
TEST(BridgeForeign, EntryMacrosNeverReadForeignGroups) {
  const char* const items[] = {
      "fn f() { g(x); { y } }",
      "async fn main() { #![allow(unused)] let v = vec![1, 2]; if v.is_empty() { return; } println!(\"{}\", v[0]); }",
      "async fn t() -> Result<(), E> { let x = async move { 1 }; (x.await, ()); Ok(()) }",
      "#[ignore] async fn t() { #![doc = \"d\"] #![cfg_attr(a, b)] loop { break } ; match x { _ => {} } }",
      "pub(crate) async fn t<T: Into<u8>>(x: T) where T: Copy { { let a = (1, [2]); } x.into() }",
      "async fn t() { let a = 1 }",
      "async fn t() {}",
      "fn not_async() { f(); }",
      "async fn t(self) { m!{ x; y } }",
      "async fn t() { #![test] #![cfg(x)] [1][0]; #[allow(a)] let a = [2]; a[0]; }",
      "struct S { a: u8 }",
  };
  const char* const arguments[] = {"", "flavor = \"current_thread\"", "worker_threads = 2, bad_option"};
  for (std::string_view name : {"main", "main_rt", "test", "test_rt"}) {
    const MacroDecl* decl = find_macro(name);
    ASSERT_NE(decl, nullptr);
    ASSERT_TRUE(decl->foreign_body);
    for (const char* args_text : arguments) {
      for (const char* item_text : items) {
        entry_test::Lexed lexed(std::string(args_text) + " " + item_text);
        // Split the arguments off by their tokens: lex them apart.
        entry_test::Lexed args_only(args_text);
        TokenStream args, item;
        // Arguments and item are lexed as one text and divided by count: `flavor =
        // "current_thread"` alone gives three trees, so the first three go to args and the rest to
        // item.
        for (std::size_t i = 0; i < lexed.tokens.size(); ++i) {
          (i < args_only.tokens.size() ? args : item).push_back(lexed.tokens[i]);
        }
        const TokenStream foreign_item = with_foreign_body(item);
        std::vector<Group> originals;
        for (const TokenTree& tree : foreign_item) {
          if (const Group* body = tree.group()) {
            for (const TokenTree& inner : body->stream()) {
              if (inner.group() && inner.group()->is_foreign()) originals.push_back(*inner.group());
            }
          }
        }
        RilloBuffer out{nullptr, 0};
        const std::string args_bytes = encoded(args), item_bytes = sent(foreign_item);
        // Reuse::No keeps the answer comparable with encoded(), which is given no InputGroups
        // either; otherwise unchanged groups could come back as references and the bytes would
        // differ.
        ASSERT_EQ(call_macro(*decl, args_bytes, item_bytes, &out, Reuse::No), RILLO_OK) << item_text;
        const std::string answer(reinterpret_cast<const char*>(out.data), out.len);
        rillo_buffer_free(out);

        std::size_t count = 0;
        const TokenStream expected = foreign_where(decl->attribute(args, item), originals, count);
        EXPECT_EQ(answer, encoded(expected)) << name << " " << args_text << " " << item_text;
        // Equal bytes alone would also pass if both answers dropped the same group. The count
        // requires as many replacements in the direct answer as there were foreign groups in the
        // input.
        EXPECT_EQ(count, originals.size()) << name << " " << item_text;
      }
    }
  }
}

// The body's trees after its leading inner attributes as the compiler's
// side sends them (rust/bridge.rs, Body::Summary): one foreign invisible
// group whose delimiters' spans are those of the last statement's first and
// last tree. Empty when the body has no such trees or a joint `;`.
struct Rest {
  std::vector<TokenTree> trees;
  std::size_t first = 0;  // index of the first in the body
  // Identifies the body inside an expansion, where it may sit at another depth than in the item.
  Span body;
  // A placeholder to make the struct constructible; rest_of_body() replaces it before returning.
  Group marker = Group::foreign(Delimiter::None, Span::call_site(), Span::call_site(), Span::call_site());
};

std::optional<Rest> rest_of_body(const TokenStream& item, std::uint32_t handle) {
  for (std::size_t i = item.size(); i-- > 0;) {
    const Group* body = item[i].group();
    if (body == nullptr || body->delimiter() != Delimiter::Brace) continue;
    const TokenStream& trees = body->stream();
    Rest rest;
    rest.body = body->span();
    while (rest.first + 1 < trees.size() && is_punct(trees[rest.first], '#') && is_punct(trees[rest.first + 1], '!') &&
           !(rest.first + 2 < trees.size() && trees[rest.first + 2].group() != nullptr &&
             trees[rest.first + 2].group()->delimiter() == Delimiter::None)) {
      rest.first += 3;
    }
    // Covers an empty body and one with inner attributes only, and guarantees that trees.back()
    // below has a tree to return.
    if (rest.first >= trees.size()) return std::nullopt;
    std::size_t start = rest.first;  // of the last statement
    for (std::size_t k = rest.first; k < trees.size(); ++k) {
      const Punct* p = trees[k].punct();
      if (p != nullptr && p->ch == ';') {
        if (p->spacing == Spacing::Joint) return std::nullopt;
        // A closing `;` belongs to the statement before it, so start moves only when something
        // follows. In `g(x); { y }` it moves to 3, and both marker spans are that of `{ y }`; in
        // `x;` it stays 0, and they run from `x` to `;`.
        if (k + 1 < trees.size()) start = k + 1;
      }
      rest.trees.push_back(trees[k]);
    }
    rest.marker = Group::foreign(Delimiter::None, s(handle), trees[start].span(), trees.back().span());
    return rest;
  }
  return std::nullopt;
}

// `stream` with the rest's trees, where a group at the body's span ends
// with them, replaced by the marker.
TokenStream with_marker(TokenStream stream, const Rest& rest, std::size_t& count) {
  for (TokenTree& tree : stream) {
    Group* group = tree.group();
    if (group == nullptr) continue;
    TokenStream& inner = group->stream();
    const std::size_t n = rest.trees.size();
    // The span alone is not enough, as the group must also end with exactly these trees. The size
    // test comes first so that the iterator arithmetic can't step before the beginning.
    if (group->span() == rest.body && inner.size() >= n &&
        std::equal(rest.trees.begin(), rest.trees.end(), inner.end() - static_cast<std::ptrdiff_t>(n))) {
      TokenStream replaced;
      // Keeps whatever stands before the rest, such as leading inner attributes. Adding n to i
      // instead of subtracting it from the size keeps the unsigned arithmetic from wrapping.
      for (std::size_t i = 0; i + n < inner.size(); ++i) replaced.push_back(inner[i]);
      replaced.push_back(rest.marker);
      inner = replaced;
      ++count;
    } else {
      inner = with_marker(std::move(inner), rest, count);
    }
  }
  return stream;
}

// With the body's top level sent as one reference, the entry macros answer
// as with the body in full, the reference where the body's trees were: the
// builder and the final block keep the last statement's spans.
TEST(BridgeForeign, RestOfTheBodyIsOneReference) {
  const char* const items[] = {
      "fn f() { g(x); { y } }",
      "async fn main() { #![allow(unused)] let v = vec![1, 2]; if v.is_empty() { return; } println!(\"{}\", v[0]); }",
      "async fn t() -> Result<(), E> { let x = async move { 1 }; (x.await, ()); Ok(()) }",
      "#[ignore] async fn t() { #![doc = \"d\"] #![cfg_attr(a, b)] loop { break } ; match x { _ => {} } }",
      "async fn t() { let a = 1 }",
      "async fn t() { x; }",
      "async fn t() { f() }",
      "async fn t() { #![a] }",
      "async fn t() { #! }",
      "async fn t() { a;; }",
      "fn not_async() { f(); }",
      "struct S { a: u8 }",
  };
  const char* const arguments[] = {"", "flavor = \"current_thread\"", "worker_threads = 2, bad_option"};
  std::size_t sent_as_reference = 0;
  for (std::string_view name : {"main", "test"}) {
    const MacroDecl* decl = find_macro(name);
    ASSERT_NE(decl, nullptr);
    for (const char* args_text : arguments) {
      for (const char* item_text : items) {
        SCOPED_TRACE(std::string(name) + " " + args_text + " " + item_text);
        entry_test::Lexed args(args_text), item(item_text);
        std::optional<Rest> rest = rest_of_body(item.tokens, 100000);
        // Items with nothing to summarise are skipped, which is why the number actually sent is
        // counted and checked to be above zero at the end.
        if (!rest) continue;
        ++sent_as_reference;
        std::size_t count = 0;
        const TokenStream summary = with_marker(item.tokens, *rest, count);
        // In the input the body occurs once, so exactly one replacement is expected; in the
        // expansion below, at least one is enough.
        ASSERT_EQ(count, 1u);
        RilloBuffer out{nullptr, 0};
        ASSERT_EQ(call_macro(*decl, encoded(args.tokens), sent(summary), &out, Reuse::No), RILLO_OK);
        const std::string answer(reinterpret_cast<const char*>(out.data), out.len);
        rillo_buffer_free(out);
        count = 0;
        const TokenStream expected = with_marker(decl->attribute(args.tokens, item.tokens), *rest, count);
        EXPECT_GE(count, 1u);
        EXPECT_EQ(answer, encoded(expected));
      }
    }
  }
  EXPECT_GT(sent_as_reference, 0u);
}

TEST(BridgeForeign, OtherMacrosRefuseForeignGroups) {
  const std::string bytes = sent(item_with_foreign());
  for (const MacroDecl& decl : macro_table()) {
    if (decl.foreign_body) continue;
    RilloBuffer out{nullptr, 0};
    // On failure the buffer holds the error message instead of tokens, so it is read as text and
    // has to be freed just as after a success.
    RilloStatus status = call_macro(decl, {}, bytes, &out);
    const std::string answer(reinterpret_cast<const char*>(out.data), out.len);
    rillo_buffer_free(out);
    EXPECT_EQ(status, RILLO_ERROR) << decl.name;
    EXPECT_NE(answer.find("malformed token stream"), std::string::npos) << decl.name << ": " << answer;
  }
}

}  // namespace
}  // namespace rillo::bridge
