/*
 * Builds macro errors from a message and spans and compares the tokens they turn into, tree by
 * tree, with a hand-built `compile_error!` call. expect_compile_error holds that call's shape, and
 * the tests of construction, of escaping and of the failing table entries go through it. Span
 * handles such as 3 and 9 differ, so a start and an end that were swapped would show. The last
 * test reads the macro table itself and ties an entry's kind to its function pointers.
 */
#include <gtest/gtest.h>

#include "diag/macro_error.h"
#include "lib/macro_table.h"
#include "tokens/print.h"

namespace rillo {
namespace {

Span s(std::uint32_t h) { return Span::from_handle(h); }

// The eight trees of `::core::compile_error!{"…"}`, spacing and spans
// included, for a start span and an end span.
void expect_compile_error(const TokenStream& out, const std::string& literal, Span start, Span end) {
  // A failing ASSERT leaves this helper alone, and the calling test goes on.
  ASSERT_EQ(out.size(), 8u);
  // The seven trees up to the `!` take the start span; the brace group and the literal inside it
  // take the end span.
  const TokenStream expected{
      Punct{':', Spacing::Joint, start}, Punct{':', Spacing::Alone, start}, Ident{"core", false, start},
      Punct{':', Spacing::Joint, start}, Punct{':', Spacing::Alone, start},
      Ident{"compile_error", false, start}, Punct{'!', Spacing::Alone, start},
      Group(Delimiter::Brace, TokenStream{Literal{literal, end}}, end)};
  EXPECT_EQ(out, expected) << to_string(out);
}

TEST(MacroError, CompileErrorTokensCarryStartAndEndSpans) {
  MacroError error("boom", s(3), s(9));
  expect_compile_error(error.as_compile_error(), "\"boom\"", s(3), s(9));
  EXPECT_EQ(to_string(error.as_compile_error()), "::core::compile_error!{ \"boom\" }");
}

TEST(MacroError, MessageIsEscapedSoItReadsBackExactly) {
  // The nul row gives its length, 9: `nul`, the zero byte, `bell` and byte 7. Without it the
  // string would end at the zero byte.
  const struct {
    std::string message;
    std::string literal;
  } cases[] = {
      {"Use `#[rillo::test(flavor = \"multi_thread\")]`", R"("Use `#[rillo::test(flavor = \"multi_thread\")]`")"},
      {"back\\slash", R"("back\\slash")"},
      {"line\nbreak\ttab\r", R"("line\nbreak\ttab\r")"},
      {std::string("nul\0bell\x07", 9), R"("nul\0bell\x07")"},
      {"unicode é stays", "\"unicode é stays\""},
  };
  for (const auto& c : cases) {
    expect_compile_error(MacroError::at(s(1), c.message).as_compile_error(), c.literal, s(1), s(1));
  }
}

TEST(MacroError, SpanningTakesFirstAndLastTopLevelTree) {
  MacroError one = MacroError::spanning(TokenStream{Ident{"x", false, s(4)}}, "m");
  EXPECT_EQ(one.start(), s(4));
  EXPECT_EQ(one.end(), s(4));

  // `#[...]`: from the `#` to the whole bracket group, not its inner tokens.
  TokenStream attr{Punct{'#', Spacing::Alone, s(1)},
                   Group(Delimiter::Bracket, TokenStream{Ident{"test", false, s(3)}}, s(2), s(5), s(6))};
  // The end is the group's whole span, 2, and neither its opening delimiter's 5 nor its closing
  // one's 6.
  MacroError over = MacroError::spanning(attr, "m");
  EXPECT_EQ(over.start(), s(1));
  EXPECT_EQ(over.end(), s(2));

  // An empty stream has no first or last tree, so both ends fall back to the call site.
  MacroError none = MacroError::spanning(TokenStream{}, "m");
  EXPECT_EQ(none.start(), Span::call_site());
  EXPECT_EQ(none.end(), Span::call_site());
}

TEST(FailEntries, AnswerWithTheirMessageAtTheCallSiteAndDropTheItem) {
  const struct {
    std::string_view name;
    std::string literal;
  } cases[] = {
      {"main_fail", "\"The #[rillo::main] macro requires rt or rt-multi-thread.\""},
      {"test_fail", "\"The #[rillo::test] macro requires rt or rt-multi-thread.\""},
  };
  TokenStream args{Ident{"flavor", false, s(1)}, Punct{'=', Spacing::Alone, s(2)}, Literal{"1", s(3)}};
  TokenStream item{Ident{"fn", false, s(4)}, Ident{"f", false, s(5)}};
  for (const auto& c : cases) {
    const MacroDecl* decl = find_macro(c.name);
    ASSERT_NE(decl, nullptr) << c.name;
    EXPECT_EQ(decl->kind, MacroKind::AttributeMacro);
    expect_compile_error(decl->attribute(args, item), c.literal, Span::call_site(), Span::call_site());
    expect_compile_error(decl->attribute({}, {}), c.literal, Span::call_site(), Span::call_site());
  }
}

TEST(MacroTable, KindsAreNumberedAsTheCompilerNumbersThem) {
  EXPECT_EQ(static_cast<int>(MacroKind::DeriveMacro), 0);
  EXPECT_EQ(static_cast<int>(MacroKind::AttributeMacro), 1);
  EXPECT_EQ(static_cast<int>(MacroKind::FunctionLikeMacro), 2);
  for (const MacroDecl& decl : macro_table()) {
    EXPECT_NE(decl.kind, MacroKind::DeriveMacro);
    // Both sides are bools: the pointer is set exactly when the kind calls for it, so a missing
    // one and a stray one both fail.
    EXPECT_EQ(decl.attribute != nullptr, decl.kind == MacroKind::AttributeMacro) << decl.name;
    EXPECT_EQ(decl.function_like != nullptr, decl.kind == MacroKind::FunctionLikeMacro) << decl.name;
  }
}

}  // namespace
}  // namespace rillo
