#include <gtest/gtest.h>

#include "entry/statements.h"
#include "entry_support.h"

namespace rillo::entry {
namespace {

using namespace entry_test;

std::vector<std::string> dumps(const std::vector<TokenStream>& statements) {
  std::vector<std::string> out;
  for (const TokenStream& statement : statements) out.push_back(dump(statement));
  return out;
}

// The statements, which moving the trees out must give exactly as copying
// them does.
std::vector<std::string> split(const TokenStream& contents, std::size_t first = 0) {
  std::vector<std::string> copied = dumps(split_statements(contents, first));
  EXPECT_EQ(dumps(split_statements(TokenStream(contents), first)), copied);
  return copied;
}

using Strings = std::vector<std::string>;

TEST(SplitStatements, SplitsAtTopLevelSemicolonsOnly) {
  // `a; b`
  EXPECT_EQ(split({id("a", 1), p(';', 2), id("b", 3)}), (Strings{"a@1 ;@2", "b@3"}));
  // `a;;` gives `a;` and a statement of the lone `;`
  EXPECT_EQ(split({id("a", 1), p(';', 2), p(';', 3)}), (Strings{"a@1 ;@2", ";@3"}));
  EXPECT_EQ(split({p(';', 1)}), (Strings{";@1"}));
  EXPECT_EQ(split({}), Strings{});
  // `if x { y(); } z`: the `;` belongs to the brace group
  TokenStream braces{id("y", 4), g(Delimiter::Parenthesis, {}, 5), p(';', 6)};
  EXPECT_EQ(split({id("if", 1), id("x", 2), g(Delimiter::Brace, braces, 3), id("z", 7)}),
            (Strings{"if@1 x@2 {@3 y@4 (@5 ) ;@6 } z@7"}));
  // `let v = { 1; 2 }; v`
  TokenStream block{Literal{"1", s(5)}, p(';', 6), Literal{"2", s(7)}};
  EXPECT_EQ(split({id("let", 1), id("v", 2), p('=', 3), g(Delimiter::Brace, block, 4), p(';', 8), id("v", 9)}),
            (Strings{"let@1 v@2 =@3 {@4 1@5 ;@6 2@7 } ;@8", "v@9"}));
}

TEST(SplitStatements, SemicolonIsRecreatedAloneWithItsSpan) {
  const TokenStream contents{id("a", 1), p(';', 2, Spacing::Joint), id("b", 3), p(';', 4, Spacing::Joint)};
  for (const auto& statements : {split_statements(contents), split_statements(TokenStream(contents))}) {
    ASSERT_EQ(statements.size(), 2u);
    EXPECT_EQ(statements[0][1], TokenTree(p(';', 2, Spacing::Alone)));
    EXPECT_EQ(statements[1][1], TokenTree(p(';', 4, Spacing::Alone)));
  }
}

TEST(SplitStatements, InvisibleGroupsStayWholeAndStartFromFirst) {
  // An invisible group (a macro fragment) is one tree even when it holds `;`.
  TokenStream fragment{id("x", 3), p(';', 4)};
  EXPECT_EQ(split({p('#', 1), id("skip", 2), g(Delimiter::None, fragment, 5), id("y", 6)}, 2),
            (Strings{"<<@5 x@3 ;@4 >> y@6"}));
}

}  // namespace
}  // namespace rillo::entry
