#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

#include "bridge/call.h"
#include "bridge/encode.h"
#include "diag/result.h"

namespace rillo {
namespace {

Result<std::string> failed() { return MacroError::at(Span::from_handle(4), "bad"); }
Result<std::string> succeeded() { return std::string("good"); }

// Reading the wrong alternative stops the process, whichever accessor does
// it: the core has no exceptions to unwind with, and going on would read the
// other member of the union.
TEST(ResultContractDeathTest, ReadingTheWrongAlternativeStops) {
  const std::pair<const char*, std::function<void()>> misuses[] = {
      {"value&", [] { auto r = failed(); (void)r.value(); }},
      {"value const&", [] { const auto r = failed(); (void)r.value(); }},
      {"value&&", [] { (void)failed().value(); }},
      {"operator*", [] { (void)*failed(); }},
      {"operator->", [] { auto r = failed(); (void)r->size(); }},
      {"error const&", [] { const auto r = succeeded(); (void)r.error(); }},
      {"error&&", [] { (void)succeeded().error(); }},
  };
  for (const auto& [name, misuse] : misuses) EXPECT_DEATH(misuse(), "") << name;
}

// Copies, moves and assignments between the two alternatives keep what was
// stored (ASan and valgrind watch the destruction of the other one).
TEST(ResultContract, CopiesMovesAndAssignmentsKeepTheAlternative) {
  Result<std::string> r = succeeded();
  Result<std::string> copy = r;
  ASSERT_TRUE(copy.ok());
  EXPECT_EQ(*copy, "good");
  r = failed();
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message(), "bad");
  EXPECT_EQ(*copy, "good");
  copy = std::move(r);
  ASSERT_FALSE(copy.ok());
  EXPECT_EQ(copy.error().start(), Span::from_handle(4));
  copy = succeeded();
  ASSERT_TRUE(copy.ok());
  EXPECT_EQ(std::move(copy).value(), "good");
}

// A macro that breaks the contract: nothing can unwind from it, so the call
// stops the process rather than read the wrong member.
Expansion misusing_macro(TokenStream) {
  Result<TokenStream> nothing = MacroError::at(Span::call_site(), "no stream");
  return *nothing;
}

TEST(ResultContractDeathTest, ABrokenContractStopsTheCall) {
  const MacroDecl decl{MacroKind::FunctionLikeMacro, "misusing", nullptr, misusing_macro, false};
  String input;
  bridge::encode(TokenStream{}, input);
  RilloBuffer out{nullptr, 0};
  EXPECT_DEATH(bridge::call_macro(decl, {}, input, &out), "");
}

}  // namespace
}  // namespace rillo
