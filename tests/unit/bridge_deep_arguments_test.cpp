#include <gtest/gtest.h>

#include <string>

#include "bridge/call.h"
#include "bridge/decode.h"
#include "bridge/encode.h"
#include "bridge/wire.h"
#include "entry_lexed.h"
#include "lib/macro_table.h"
#include "tokens/string_literal.h"

// An attribute's arguments nested deeper than the bridge takes arrive with
// the first group past the bound as a foreign group (rust/bridge.rs,
// Deep::Foreign): the entry macros report it as an argument error, the
// function rewritten with the fallback runtime.
namespace rillo::bridge {
namespace {

using namespace entry_test;

constexpr std::uint32_t DEEP_GROUP = 90000;  // the span handle of the group past the bound

// `worker_threads = (((…FOREIGN…)))`, the FOREIGN inside `depth` groups.
std::string deep_arguments(std::uint32_t depth) {
  String encoded;
  encode(TokenStream{Ident{"worker_threads", false, Span::from_handle(80000)},
                     Punct{'=', Spacing::Alone, Span::from_handle(80001)}},
         encoded);
  std::string out(encoded);
  for (std::uint32_t i = 0; i < depth; ++i) out += std::string{wire::GROUP, 0, 0, 0, 0};
  out += static_cast<char>(wire::FOREIGN);
  out += static_cast<char>(Delimiter::Parenthesis);
  for (int i = 0; i < 3; ++i) out += "\x90\xbf\x05";  // DEEP_GROUP in LEB128
  out.append(depth, static_cast<char>(wire::END));
  return out;
}

TEST(BridgeDeepArguments, OnlyTheGroupPastTheBoundMayBeForeign) {
  Result<TokenStream> at_bound = decode(deep_arguments(wire::MAX_DEPTH), Foreign::PastTheBound);
  ASSERT_TRUE(at_bound.ok()) << at_bound.error().message();
  const Group* group = &*(*at_bound)[2].group();
  for (std::uint32_t i = 1; i < wire::MAX_DEPTH; ++i) group = group->stream()[0].group();
  ASSERT_EQ(group->stream().size(), 1u);
  ASSERT_NE(group->stream()[0].group(), nullptr);
  EXPECT_TRUE(group->stream()[0].group()->is_foreign());
  EXPECT_EQ(group->stream()[0].group()->span(), Span::from_handle(DEEP_GROUP));

  for (std::uint32_t depth : {0u, 1u, wire::MAX_DEPTH - 1}) {
    Result<TokenStream> decoded = decode(deep_arguments(depth), Foreign::PastTheBound);
    ASSERT_FALSE(decoded.ok()) << depth;
    EXPECT_NE(decoded.error().message().find("foreign group within the nesting bound"), std::string::npos);
  }
  EXPECT_FALSE(decode(deep_arguments(wire::MAX_DEPTH)).ok());
  EXPECT_FALSE(decode(deep_arguments(wire::MAX_DEPTH), Foreign::InBody).ok());
}

// What each attribute answers to such arguments on `item`, through the
// bridge as rustc calls it: the expansion it gives for other bad arguments,
// the error at the deep group; and where the arguments are never read, the
// answer it gives for any.
TEST(BridgeDeepArguments, EntryMacrosAnswerWithTheFallbackAndTheError) {
  const std::string too_deep =
      "this group is nested deeper than " + std::to_string(MAX_TOKEN_DEPTH) + " groups, more than rillo's macros take";
  const struct {
    const char* macro;
    const char* item;
    bool deep_error;  // else: the answer to the arguments `bogus`
  } cases[] = {
      {"main", "async fn main() { run().await }", true},
      {"main_rt", "async fn main() {}", true},
      {"test", "#[ignore] async fn t() -> u8 { 1 }", true},
      {"test_rt", "async fn t() {}", true},
      {"main", "async fn main(x: u8) {}", false},
      {"test", "#[test] async fn t() {}", false},
      {"main", "struct S;", false},
      {"main_fail", "async fn main() {}", false},
      {"test_fail", "async fn t() {}", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.macro) + " " + c.item);
    const MacroDecl* decl = find_macro(c.macro);
    ASSERT_NE(decl, nullptr);
    Lexed item(c.item), bogus("bogus");
    String item_bytes;
    encode(item.tokens, item_bytes);
    RilloBuffer out{nullptr, 0};
    ASSERT_EQ(call_macro(*decl, deep_arguments(wire::MAX_DEPTH), item_bytes, &out, Reuse::No), RILLO_OK);
    Result<TokenStream> answer = decode(std::string_view(reinterpret_cast<const char*>(out.data), out.len));
    rillo_buffer_free(out);
    ASSERT_TRUE(answer.ok()) << answer.error().message();

    const TokenStream with_bogus = decl->attribute(bogus.tokens, item.tokens);
    if (!c.deep_error) {
      EXPECT_EQ(*answer, with_bogus);
      continue;
    }
    TokenStream code, bogus_code;
    std::optional<TrailingError> error = trailing_error(*answer, &code);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->literal, string_literal_text(too_deep));
    EXPECT_EQ(error->start, Span::from_handle(DEEP_GROUP));
    EXPECT_EQ(error->end, Span::from_handle(DEEP_GROUP));
    ASSERT_TRUE(trailing_error(with_bogus, &bogus_code).has_value());
    EXPECT_EQ(code, bogus_code);  // the fallback expansion, spans included
  }
}

}  // namespace
}  // namespace rillo::bridge
