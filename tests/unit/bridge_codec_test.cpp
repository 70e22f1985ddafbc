/*
 * Checks the byte form in which token streams cross the C interface, then the interface itself.
 * Streams are built with chosen span handles, encoded, decoded and encoded again, so that both the
 * tokens and the bytes can be compared. Broken and shortened bytes go straight to the decoder,
 * which must refuse them with a message. The call tests pass encoded streams through the C
 * functions; two helpers copy the returned buffer and free it, and the status tells whether its
 * contents are a stream or a message.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/c_api.h"
#include "bridge/decode.h"
#include "bridge/encode.h"
#include "bridge/wire.h"
#include "lib/entries.h"
#include "tokens/print.h"

namespace rillo::bridge {
namespace {

Span s(std::uint32_t h) { return Span::from_handle(h); }

// Appends byte by byte, so zeros inside the list are kept, which a C string literal would cut off.
// Values from 0x80 up keep their bit pattern in the cast.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// Every kind of tree, both spacings, raw and plain identifiers, all four
// delimiters with distinct whole/open/close spans, an empty group, and span
// handles that need one to five bytes.
TokenStream every_kind() {
  // The groups are built from the inside out, and each variable is named for the group its tokens
  // go into: `none` fills the invisible group, which alone makes up `bracket`, and so on.
  TokenStream none{Ident{"x", false, s(9)}, Punct{'+', Spacing::Alone, s(10)}, Literal{"1u8", s(11)}};
  TokenStream bracket{Group(Delimiter::None, none, s(6), s(7), s(8))};
  TokenStream brace{Ident{"match", true, s(200)}, Group(Delimiter::Bracket, bracket, s(3), s(4), s(5)),
                    Group(Delimiter::Parenthesis, {}, s(0), s(0), s(0))};
  // Handles are written seven bits to a byte: 200 takes two bytes, 1 << 21 takes four, and 1 << 28
  // and the largest value take five. The number of top-level trees here is relied on by the prefix
  // test below.
  return TokenStream{
      Punct{':', Spacing::Joint, s(1)},
      Punct{':', Spacing::Alone, s(0xffffffffu)},
      Ident{"ünïcode_ident", false, s(1u << 21)},
      Punct{'\'', Spacing::Joint, s(12)},
      Ident{"a", false, s(13)},
      Ident{"$crate", false, s(18)},
      Literal{R"(r#"raw "str""#)", s(1u << 28)},
      Literal{"b'\\n'", s(14)},
      Group(Delimiter::Brace, brace, s(15), s(16), s(17)),
  };
}

TEST(BridgeCodec, RoundTripKeepsEveryTokenAndSpan) {
  const TokenStream input = every_kind();
  String encoded;
  encode(input, encoded);
  Result<TokenStream> decoded = decode(encoded);
  ASSERT_TRUE(decoded.ok()) << decoded.error().message();
  EXPECT_EQ(*decoded, input);  // equality covers spans, open and close included
  String again;
  encode(*decoded, again);
  // Equal bytes the second time show that the decoder lost nothing that the encoder writes.
  EXPECT_EQ(again, encoded);
}

// The exact bytes of a small stream; rust/wire.rs decodes the same bytes.
TEST(BridgeCodec, EncodingIsTheDocumentedFormat) {
  TokenStream input{Ident{"f", false, s(1)},
                    Group(Delimiter::Parenthesis,
                          TokenStream{Ident{"r", true, s(300)}, Punct{'=', Spacing::Joint, s(0)},
                                      Literal{"\"a\"", s(2)}},
                          s(3), s(4), s(5))};
  String encoded;
  encode(input, encoded);
  // Tag 0x02 is a plain identifier: span 1, length 1, text. Tag 0x01 opens a group with its
  // delimiter and three spans, and the final 0x00 closes it. Span 300 is 2 * 128 + 44, so its low
  // byte is 44 with the continuation bit, 0xac, followed by 0x02. Punctuation puts its character
  // before the span, while identifiers and literals put the span first.
  EXPECT_EQ(encoded, bytes({0x02, 1, 1, 'f', 0x01, 0, 3, 4, 5, 0x03, 0xac, 0x02, 1, 'r', 0x05, '=', 0, 0x06, 2,
                            3, '"', 'a', '"', 0x00}));
  // A stream has no header or terminator, so no bytes at all are a valid empty stream.
  EXPECT_TRUE(decode("").ok());
  EXPECT_TRUE(decode("")->empty());
}

TEST(BridgeCodec, MalformedInputIsRefused) {
  struct Case {
    const char* name;
    // Held with its length, because many cases contain zero bytes.
    String input;
    const char* message;
  };
  // Most cases break one rule. In "varint past u32" the fifth byte may only add four bits: 0x0f is
  // the most, as in "huge length", and 0x10 would set bit 32. "Overlong varint" spells 1 in two
  // bytes, which would give one value two encodings. The stray end is reported at byte 4 because
  // the identifier before it takes bytes 0 to 3. The UTF-8 cases are a NUL in two bytes, the
  // surrogate U+D800, and a sequence cut after its first byte.
  const std::vector<Case> cases{
      {"unknown tag", bytes({0x07}), "unknown tag at byte 0"},
      {"end at top level", bytes({0x02, 0, 1, 'x', 0x00}), "end of a group that was not opened at byte 4"},
      {"unterminated group", bytes({0x01, 0, 0, 0, 0}), "unterminated group"},
      {"unknown delimiter", bytes({0x01, 4, 0, 0, 0, 0x00}), "unknown delimiter"},
      {"truncated group", bytes({0x01}), "truncated group"},
      {"truncated span", bytes({0x01, 0, 0x80}), "bad span of a group"},
      {"six-byte varint", bytes({0x04, '+', 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}), "bad span of a punctuation"},
      {"varint past u32", bytes({0x04, '+', 0xff, 0xff, 0xff, 0xff, 0x10}), "bad span of a punctuation"},
      {"overlong varint", bytes({0x04, '+', 0x81, 0x00}), "bad span of a punctuation"},
      {"overlong length", bytes({0x02, 0, 0x81, 0x00, 'x'}), "truncated identifier"},
      {"length past the end", bytes({0x02, 0, 5, 'a', 'b'}), "truncated identifier"},
      {"huge length", bytes({0x06, 0, 0xff, 0xff, 0xff, 0xff, 0x0f}), "truncated literal"},
      {"letter as punct", bytes({0x04, 'a', 0}), "invalid punctuation character"},
      {"nul as punct", bytes({0x05, 0, 0}), "invalid punctuation character"},
      {"truncated punct", bytes({0x05}), "truncated punctuation"},
      {"empty identifier", bytes({0x02, 0, 0}), "invalid identifier"},
      {"identifier with a space", bytes({0x02, 0, 3, 'a', ' ', 'b'}), "invalid identifier"},
      {"raw $crate", bytes({0x03, 0, 6, '$', 'c', 'r', 'a', 't', 'e'}), "invalid identifier"},
      {"other $word", bytes({0x02, 0, 5, '$', 'c', 'r', 'a', 't'}), "invalid identifier"},
      {"lone $", bytes({0x02, 0, 1, '$'}), "invalid identifier"},
      {"overlong utf-8", bytes({0x02, 0, 2, 0xc0, 0x80}), "invalid identifier"},
      {"surrogate in a literal", bytes({0x06, 0, 3, 0xed, 0xa0, 0x80}), "invalid literal"},
      {"cut utf-8 in a literal", bytes({0x06, 0, 2, '"', 0xe2}), "invalid literal"},
      {"empty literal", bytes({0x06, 0, 0}), "invalid literal"},
  };
  for (const Case& c : cases) {
    Result<TokenStream> decoded = decode(c.input);
    ASSERT_FALSE(decoded.ok()) << c.name;
    // The expected text may sit anywhere in the message, but the check below demands the common
    // prefix at its very start.
    EXPECT_NE(decoded.error().message().find(c.message), std::string::npos)
        << c.name << ": " << decoded.error().message();
    EXPECT_EQ(decoded.error().message().rfind("malformed token stream: ", 0), 0u) << c.name;
  }
}

// Truncating a valid encoding anywhere gives an error, or, cut between two
// top-level trees, exactly the trees before the cut; never a crash (the
// sanitizer builds check the "never").
TEST(BridgeCodec, EveryPrefixDecodesSafely) {
  String encoded;
  encode(every_kind(), encoded);
  int accepted = 0;
  for (std::size_t n = 0; n < encoded.size(); ++n) {
    std::string_view prefix = std::string_view(encoded).substr(0, n);
    Result<TokenStream> decoded = decode(prefix);
    // A refused prefix is a correct outcome; only the accepted ones have something left to prove.
    if (!decoded.ok()) continue;
    ++accepted;
    String again;
    encode(*decoded, again);
    // Equal bytes mean that the trees decoded are exactly those before the cut, with none dropped
    // or made up.
    EXPECT_EQ(again, prefix);
  }
  // The input has nine top-level trees. Eight of them come before the group, and with the empty
  // prefix that makes nine; the whole encoding is not tried. Adding a top-level tree to
  // every_kind() changes this number.
  EXPECT_EQ(accepted, 9);  // the empty prefix and one after each tree before the final group
}

// What rustc's lexer hands a macro after it reported an error: raw
// identifiers of the words that cannot be raw, a lifetime whose name starts
// with a digit, identifiers with emoji.
TokenStream compiler_recovered() {
  // The joint apostrophe and "1a" together are the lifetime. The decoder takes these names
  // although Rust source could not spell them, but it still refuses a raw `$crate` or a name with
  // a space, as the malformed cases show.
  return TokenStream{Ident{"crate", true, s(1)},  Ident{"self", true, s(2)},           Ident{"super", true, s(3)},
                     Ident{"Self", true, s(4)},   Ident{"_", true, s(5)},              Punct{'\'', Spacing::Joint, s(6)},
                     Ident{"1a", false, s(7)},    Ident{"a\U0001F980b", false, s(8)}, Ident{"\U0001F980", false, s(9)}};
}

TEST(BridgeCodec, CompilerRecoveredIdentifiersCrossAsMade) {
  String encoded;
  encode(compiler_recovered(), encoded);
  Result<TokenStream> decoded = decode(encoded);
  ASSERT_TRUE(decoded.ok()) << decoded.error().message();
  EXPECT_EQ(*decoded, compiler_recovered());
}

// Each level costs five bytes to open, a tag, a delimiter and three spans, and one zero byte to
// close. A depth of 2 is therefore 10 + 4 + 2 = 16 bytes, the four being the identifier in the
// middle.
std::string nested(std::uint32_t depth) {
  std::string out;
  for (std::uint32_t i = 0; i < depth; ++i) out += bytes({0x01, 0, 0, 0, 0});
  out += bytes({0x02, 0, 1, 'x'});
  out.append(depth, '\0');
  return out;
}

TEST(BridgeCodec, NestingIsBounded) {
  Result<TokenStream> deepest = decode(nested(wire::MAX_DEPTH));
  ASSERT_TRUE(deepest.ok()) << deepest.error().message();
  String again;
  encode(*deepest, again);
  EXPECT_EQ(again, nested(wire::MAX_DEPTH));

  // One level more than the accepted depth, so the pair of checks fixes the bound exactly.
  Result<TokenStream> too_deep = decode(nested(wire::MAX_DEPTH + 1));
  ASSERT_FALSE(too_deep.ok());
  // The number is written out, so a change of wire::MAX_DEPTH must be matched here.
  EXPECT_EQ(too_deep.error().message(), "token stream nested deeper than 2048 groups");
}

// On RILLO_OK the text is an encoded stream; on an error or a panic it is a readable message.
struct Call {
  RilloStatus status;
  std::string out;
};

// Encodes both streams and calls the public entry point, which fills the buffer whatever the
// status.
Call expand(std::string_view name, const TokenStream& args, const TokenStream& input) {
  String a, i;
  encode(args, a);
  encode(input, i);
  RilloBuffer out;
  RilloStatus status = rillo_expand(reinterpret_cast<const std::uint8_t*>(name.data()), name.size(),
                                    reinterpret_cast<const std::uint8_t*>(a.data()), a.size(),
                                    reinterpret_cast<const std::uint8_t*>(i.data()), i.size(), &out);
  // Copied by length, since encoded streams contain zero bytes, and copied before the buffer is
  // given back to the library that filled it.
  Call call{status, std::string(reinterpret_cast<const char*>(out.data), out.len)};
  rillo_buffer_free(out);
  return call;
}

// Takes bytes that are already encoded, so a test can also send malformed ones, and calls the
// separate entry point for test macros. Arguments left out arrive as a null pointer with length 0.
Call test_expand(std::string_view name, std::string_view input, std::string_view args = {}) {
  RilloBuffer out;
  RilloStatus status =
      rillo_bridge_test_expand(reinterpret_cast<const std::uint8_t*>(name.data()), name.size(),
                               reinterpret_cast<const std::uint8_t*>(args.data()), args.size(),
                               reinterpret_cast<const std::uint8_t*>(input.data()), input.size(), &out);
  Call call{status, std::string(reinterpret_cast<const char*>(out.data), out.len)};
  rillo_buffer_free(out);
  return call;
}

TEST(BridgeCall, RunsTheNamedMacro) {
  Call call = expand("main_fail", TokenStream{Ident{"x", false, s(1)}}, every_kind());
  ASSERT_EQ(call.status, RILLO_OK) << call.out;
  Result<TokenStream> result = decode(call.out);
  ASSERT_TRUE(result.ok());
  // The direct call gets empty streams while the bridged one got real tokens, so equality also
  // shows that this macro's output does not depend on its input.
  EXPECT_EQ(*result, entries::main_fail({}, {}));
}

TEST(BridgeCall, TableIsListed) {
  ASSERT_GE(rillo_macro_count(), 2u);
  std::size_t len = 0;
  // The count itself is the first index past the end: the name is then null, and the kind below is
  // 0xff.
  EXPECT_EQ(rillo_macro_name(rillo_macro_count(), &len), nullptr);
  EXPECT_EQ(rillo_macro_kind(rillo_macro_count()), 0xff);
  const std::uint8_t* name = rillo_macro_name(0, &len);
  ASSERT_NE(name, nullptr);
  EXPECT_FALSE(std::string_view(reinterpret_cast<const char*>(name), len).empty());
}

TEST(BridgeCall, FailuresBecomeStatusAndMessage) {
  Call unknown = expand("no_such_macro", {}, {});
  EXPECT_EQ(unknown.status, RILLO_ERROR);
  // Errors of the bridge carry this prefix, unlike a macro's panic, whose message is passed on
  // bare, as in "boom" below.
  EXPECT_EQ(unknown.out, "rillo-macros internal error: no such macro");

  RilloBuffer out;
  std::string bad = bytes({0x07});
  // The name is 9 bytes long and passed without relying on a terminator. The arguments are null
  // with length 0, yet the error reported is about the bad byte in the input.
  RilloStatus status = rillo_expand(reinterpret_cast<const std::uint8_t*>("main_fail"), 9, nullptr, 0,
                                    reinterpret_cast<const std::uint8_t*>(bad.data()), bad.size(), &out);
  EXPECT_EQ(status, RILLO_ERROR);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data), out.len),
            "rillo-macros internal error: malformed token stream: unknown tag at byte 0");
  rillo_buffer_free(out);

  // The first identifier picks the behaviour: "panic" makes the test macro panic with the
  // literal's text, without its quotes, and "calm" makes it succeed with an empty stream.
  auto panicking = [](std::string_view what) {
    String input;
    encode(TokenStream{Ident{std::string(what), false, s(1)}, Literal{"\"boom\"", s(2)}}, input);
    return test_expand("panic", input);
  };
  EXPECT_EQ(panicking("panic").status, RILLO_PANIC);
  EXPECT_EQ(panicking("panic").out, "boom");
  EXPECT_EQ(panicking("calm").status, RILLO_OK);
  EXPECT_EQ(panicking("calm").out, "");
}

TEST(BridgeCall, EchoGivesTheInputBack) {
  String input;
  encode(every_kind(), input);
  Call call = test_expand("echo", input);
  ASSERT_EQ(call.status, RILLO_OK);
  EXPECT_EQ(call.out, input);

  // An attribute gets both streams: the arguments, then the item.
  String args;
  encode(TokenStream{Ident{"arg", false, s(40)}}, args);
  Call attribute = test_expand("echo_attribute", input, args);
  ASSERT_EQ(attribute.status, RILLO_OK);
  // Streams have no header or terminator, so joining the two encodings gives the encoding of the
  // arguments followed by the item.
  EXPECT_EQ(attribute.out, args + input);

  // A malformed second stream is refused like the first.
  Call bad_args = test_expand("echo_attribute", input, bytes({0x00}));
  EXPECT_EQ(bad_args.status, RILLO_ERROR);
  EXPECT_NE(bad_args.out.find("malformed token stream"), std::string::npos);
}

// Without a buffer there is nowhere to put a message, so the status alone must report the failure.
TEST(BridgeCall, NullOutIsRefused) {
  EXPECT_EQ(rillo_expand(reinterpret_cast<const std::uint8_t*>("main_fail"), 9, nullptr, 0, nullptr, 0, nullptr),
            RILLO_ERROR);
}

}  // namespace
}  // namespace rillo::bridge
