// The properties the fuzz targets check, shown to catch the faults they are
// for, then held on the golden inputs, the real-world corpus and every input
// the fuzzers ever found.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "diag/macro_error.h"
#include "lexer/lexer.h"
#include "properties.h"
#include "runners.h"
#include "tokens/print.h"

namespace rillo::fuzz {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TokenStream lex_ok(std::string_view source, SourceMap& map) {
  Result<TokenStream> tokens = lex(source, map);
  EXPECT_TRUE(tokens.ok()) << source;
  return tokens.ok() ? *tokens : TokenStream{};
}

TokenStream error_at(Span span) { return MacroError::at(span, "bad").as_compile_error(); }

TokenStream concat(TokenStream a, const TokenStream& b) {
  a.append(b);
  return a;
}

// A hand-made rewrite of `async fn f() { a; b }` holding the body `times`
// times, the way the entry attributes print it.
TokenStream rewrite_with_body(const TokenStream& item, int times) {
  const Group& body = *item.back().group();
  TokenStream inner;
  for (int i = 0; i < times; ++i) inner.push_back(Group(Delimiter::Brace, body.stream(), body.span()));
  TokenStream out;
  for (std::size_t i = 1; i + 1 < item.size(); ++i) out.push_back(item[i]);  // without `async`
  out.push_back(Group(Delimiter::Brace, inner, body.span()));
  return out;
}

class AttributeProperty : public ::testing::Test {
 protected:
  SourceMap map;
  TokenStream item = lex_ok("async fn f() { a; b }", map);
  Span first_span = item.front().span();
};

TEST_F(AttributeProperty, AcceptsTheThreeShapesOfAnExpansion) {
  EXPECT_EQ(check_attribute_expansion({}, item, error_at(first_span)), std::nullopt);
  EXPECT_EQ(check_attribute_expansion({}, item, concat(item, error_at(first_span))), std::nullopt);
  EXPECT_EQ(check_attribute_expansion({}, item, rewrite_with_body(item, 1)), std::nullopt);
  EXPECT_EQ(check_attribute_expansion({}, item, concat(rewrite_with_body(item, 1), error_at(first_span))),
            std::nullopt);
}

TEST_F(AttributeProperty, CatchesFaultyExpansions) {
  TokenStream changed_item = item;
  changed_item.push_back(Ident{"x", false, Span::call_site()});
  TokenStream leaked = rewrite_with_body(item, 1);
  leaked.push_back(item.back().group()->stream()[0]);  // `a` twice
  const std::vector<std::pair<const char*, TokenStream>> faults{
      {"two errors", concat(concat(item, error_at(first_span)), error_at(first_span))},
      {"error not last", concat(error_at(first_span), item)},
      {"item unchanged, no error", item},
      {"item dropped, no error", {}},
      {"item changed beside its error", concat(changed_item, error_at(first_span))},
      {"statements twice", rewrite_with_body(item, 2)},
      {"statements lost", rewrite_with_body(item, 0)},
      {"statement token leaked", leaked},
  };
  for (const auto& [name, output] : faults) {
    EXPECT_NE(check_attribute_expansion({}, item, output), std::nullopt) << name;
  }
}

TEST_F(AttributeProperty, ErrorsInsideGroupsAndMalformedErrorsCount) {
  TokenStream nested = rewrite_with_body(item, 1);
  nested.push_back(Group(Delimiter::Parenthesis, error_at(first_span)));
  EXPECT_NE(check_attribute_expansion({}, item, concat(nested, error_at(first_span))), std::nullopt);
  TokenStream truncated = error_at(first_span);
  TokenStream seven;
  for (std::size_t i = 0; i < 7; ++i) seven.push_back(truncated[i]);
  EXPECT_NE(check_attribute_expansion({}, item, concat(item, seven)), std::nullopt);
}

// Pattern cleaners that are right and wrong in the ways the checks look for.
TokenStream drop_ref_mut(TokenStream input) {
  TokenStream out;
  for (const TokenTree& t : input) {
    if (!is_keyword(t, "ref") && !is_keyword(t, "mut")) out.push_back(t);
  }
  return out;
}
TokenStream drop_first(TokenStream input) {
  TokenStream out;
  for (std::size_t i = 1; i < input.size(); ++i) out.push_back(input[i]);
  return out;
}
TokenStream drop_one_mut(TokenStream input) {
  TokenStream out;
  bool dropped = false;
  for (const TokenTree& t : input) {
    if (!dropped && is_keyword(t, "mut")) {
      dropped = true;
      continue;
    }
    out.push_back(t);
  }
  return out;
}

TEST(PatternProperty, AcceptsCleaningAndCatchesOtherChanges) {
  SourceMap map;
  TokenStream pattern = lex_ok("ref mut x", map);
  EXPECT_EQ(check_clean_pattern(drop_ref_mut, pattern, drop_ref_mut(pattern)), std::nullopt);
  TokenStream ident = lex_ok("Some(x)", map);
  EXPECT_NE(check_clean_pattern(drop_first, ident, drop_first(ident)), std::nullopt);
  TokenStream two = lex_ok("mut mut", map);
  EXPECT_NE(check_clean_pattern(drop_one_mut, two, drop_one_mut(two)), std::nullopt) << "not idempotent";
  TokenStream alternatives = lex_ok("ref a | ref b", map);
  EXPECT_NE(check_clean_pattern(drop_ref_mut, alternatives, drop_ref_mut(alternatives)), std::nullopt)
      << "top-level alternatives are not one pattern";
}

TEST(LexProperty, HoldsOnTrickySources) {
  for (std::string_view source :
       {"", "a::b", "x.0.1", "1 . 0", "1. .x", "r#\"raw\"# 'a' b'x' 1e3 .5", "/// doc\nfn f() {}",
        "((([{}])))", "\"unterminated", "€", "a /* nested /* */ */ b", "'lifetime"}) {
    EXPECT_EQ(check_lex(source), std::nullopt) << source;
  }
}

// The shared folder beside the repository (or RILLO_SHARED) holds the corpus.
fs::path corpus_dir() {
  std::vector<fs::path> candidates;
  if (const char* shared = std::getenv("RILLO_SHARED")) candidates.emplace_back(shared);
  candidates.push_back(fs::path(RILLO_SOURCE_DIR).parent_path() / "shared");
  candidates.emplace_back("/work/shared");
  for (const fs::path& c : candidates) {
    if (fs::is_directory(c / "corpus" / "index")) return c / "corpus";
  }
  return {};
}

// Each annotated function of the corpus, as its index lines give it.
std::vector<std::string> corpus_items(const fs::path& corpus) {
  std::vector<std::string> items;
  for (const auto& entry : fs::directory_iterator(corpus / "index")) {
    std::istringstream index(read_file(entry.path()));
    std::string line;
    while (std::getline(index, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream fields(line);
      std::string file;
      std::size_t first = 0, last = 0;
      fields >> file >> first >> last;
      std::istringstream text(read_file(corpus / file));
      std::string item, l;
      for (std::size_t n = 1; std::getline(text, l) && n <= last; ++n) {
        if (n >= first) item += l + "\n";
      }
      items.push_back(item);
    }
  }
  return items;
}

// Splits off the invoking `#[rillo::main(…)]` or `#[rillo::test(…)]`: the
// arguments, and the item without that attribute.
std::pair<TokenStream, TokenStream> split_invocation(const TokenStream& tokens) {
  TokenStream args, item;
  bool found = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Group* g = i + 1 < tokens.size() ? tokens[i + 1].group() : nullptr;
    if (!found && is_punct(tokens[i], '#') && g != nullptr && g->delimiter() == Delimiter::Bracket &&
        g->stream().size() >= 4 && is_keyword(g->stream()[0], "rillo") &&
        (is_keyword(g->stream()[3], "main") || is_keyword(g->stream()[3], "test"))) {
      found = true;
      if (g->stream().size() > 4 && g->stream()[4].group() != nullptr) args = g->stream()[4].group()->stream();
      ++i;
      continue;
    }
    item.push_back(tokens[i]);
  }
  return {args, item};
}

TEST(CorpusProperties, EveryItemAndPatternHoldsThem) {
  fs::path corpus = corpus_dir();
  if (corpus.empty()) GTEST_SKIP() << "no corpus beside the repository";
  std::size_t items = 0;
  for (const std::string& text : corpus_items(corpus)) {
    ASSERT_EQ(check_lex(text), std::nullopt) << text;
    SourceMap map;
    auto [args, item] = split_invocation(lex_ok(text, map));
    ASSERT_EQ(check_every_macro(args, item), std::nullopt) << text;
    ++items;
  }
  EXPECT_GT(items, 2000u);
  for (const auto& entry : fs::directory_iterator(corpus / "patterns")) {
    std::istringstream lines(read_file(entry.path()));
    std::string line;
    std::getline(lines, line);  // the source line
    while (std::getline(lines, line)) {
      SourceMap map;
      ASSERT_EQ(check_every_macro({}, lex_ok(line, map)), std::nullopt) << line;
    }
  }
}

// The value of `--args` in a golden file's `// rillo-expand:` header, quoted
// as a shell would quote it; empty without one.
std::string header_args(const std::string& text) {
  std::string first = text.substr(0, text.find('\n'));
  if (!first.starts_with("// rillo-expand:")) return {};
  std::size_t at = first.find("--args ");
  if (at == std::string::npos) return {};
  std::string rest = first.substr(at + 7);
  if (rest.empty()) return {};
  char quote = rest[0];
  if (quote != '\'' && quote != '"') return rest.substr(0, rest.find(' '));
  return rest.substr(1, rest.find(quote, 1) - 1);
}

TEST(GoldenProperties, EveryGoldenInputHoldsThem) {
  fs::path data(RILLO_TEST_DATA_DIR);
  if (!fs::is_directory(data)) GTEST_SKIP() << "no golden files yet";
  for (const auto& entry : fs::recursive_directory_iterator(data)) {
    if (entry.path().extension() != ".rs") continue;
    std::string text = read_file(entry.path());
    EXPECT_EQ(check_lex(text), std::nullopt) << entry.path();
    SourceMap map;
    Result<TokenStream> tokens = lex(text, map);
    if (!tokens) continue;  // a golden file of lexer errors
    auto [args, item] = split_invocation(*tokens);
    if (std::string header = header_args(text); !header.empty()) {
      Result<TokenStream> header_tokens = lex(header, map);
      if (!header_tokens) continue;  // a golden file of argument lexing errors
      args = *header_tokens;
    }
    EXPECT_EQ(check_every_macro(args, item), std::nullopt) << entry.path();
  }
}

// Every input a fuzzer found, kept under tests/data/fuzz/<target>/.
TEST(FuzzRegressions, FoundInputsHoldEveryProperty) {
  const std::vector<std::pair<std::string, Violation (*)(Bytes)>> targets{
      {"lexer", run_lexer}, {"macros", run_macros}, {"trees", run_trees}, {"decoder", run_decoder}};
  fs::path root = fs::path(RILLO_TEST_DATA_DIR) / "fuzz";
  for (const auto& [name, run] : targets) {
    if (!fs::is_directory(root / name)) continue;
    for (const auto& entry : fs::directory_iterator(root / name)) {
      std::string bytes = read_file(entry.path());
      Violation v = run({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
      EXPECT_EQ(v, std::nullopt) << entry.path();
    }
  }
}

}  // namespace
}  // namespace rillo::fuzz
