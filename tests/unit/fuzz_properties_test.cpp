// The properties the fuzz targets check, shown to catch the faults they are
// for, then held on the golden inputs, the real-world corpus and every input
// the fuzzers ever found.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "diag/macro_error.h"
#include "diag/macro_panic.h"
#include "lexer/lexer.h"
#include "lib/macro_table.h"
#include "properties.h"
#include "read_file.h"
#include "runners.h"
#include "tree_gen.h"
#include "tokens/print.h"

namespace rillo::fuzz {
namespace {

namespace fs = std::filesystem;

using rillo::test::read_file;

// A source that does not lex is recorded as a failure but does not stop the test: the caller goes
// on with an empty stream.
TokenStream lex_ok(std::string_view source, SourceMap& map) {
  Result<TokenStream> tokens = lex(source, map);
  EXPECT_TRUE(tokens.ok()) << source;
  return tokens.ok() ? *tokens : TokenStream{};
}

// The tokens of a compile error placed at the given span, for splicing into hand-made expansions.
TokenStream error_at(Span span) { return MacroError::at(span, "bad").as_compile_error(); }

// The first stream is taken by value and returned, so a caller's own stream, such as the fixture's
// item, stays as it was.
TokenStream concat(TokenStream a, const TokenStream& b) {
  a.append(b);
  return a;
}

// A hand-made rewrite of `async fn f() { a; b }` holding the body `times`
// times, the way the entry attributes print it.
TokenStream rewrite_with_body(const TokenStream& item, int times) {
  // The item must end in its body: the last tree is dereferenced as a group without a check.
  const Group& body = *item.back().group();
  TokenStream inner;
  // Each copy keeps the body's own stream and span, nested in the outer braces built below. One
  // copy gives `{ { a; b } }`, two give `{ { a; b } { a; b } }`, and none leaves the outer braces
  // empty.
  for (int i = 0; i < times; ++i) inner.push_back(Group(Delimiter::Brace, body.stream(), body.span()));
  TokenStream out;
  // The trees of the item are `async`, `fn`, `f`, `()` and the body, so indices 1 to 3 are copied
  // and the body is left for the group added after the loop.
  for (std::size_t i = 1; i + 1 < item.size(); ++i) out.push_back(item[i]);  // without `async`
  out.push_back(Group(Delimiter::Brace, inner, body.span()));
  return out;
}

// The members initialize in the order they are declared, and each needs the one before: the item
// is lexed into the map, and the first span is read from the item. Googletest builds a new fixture
// for each test, so changes do not carry over.
class AttributeProperty : public ::testing::Test {
 protected:
  SourceMap map;
  TokenStream item = lex_ok("async fn f() { a; b }", map);
  Span first_span = item.front().span();
};

// An answer may be an error alone, the unchanged item followed by an error, or a rewrite that
// holds the body once. The last case shows that a rewrite may also end in an error.
TEST_F(AttributeProperty, AcceptsTheThreeShapesOfAnExpansion) {
  EXPECT_EQ(check_attribute_expansion({}, item, error_at(first_span)), std::nullopt);
  EXPECT_EQ(check_attribute_expansion({}, item, concat(item, error_at(first_span))), std::nullopt);
  EXPECT_EQ(check_attribute_expansion({}, item, rewrite_with_body(item, 1)), std::nullopt);
  EXPECT_EQ(check_attribute_expansion({}, item, concat(rewrite_with_body(item, 1), error_at(first_span))),
            std::nullopt);
}

TEST_F(AttributeProperty, CatchesFaultyExpansions) {
  // One identifier more than the input had, so that an error after it no longer stands beside the
  // same item.
  TokenStream changed_item = item;
  changed_item.push_back(Ident{"x", false, Span::call_site()});
  TokenStream leaked = rewrite_with_body(item, 1);
  // The body inside the braces still holds `a`, so this copy after them is a second use of a token
  // that may appear once.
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
  // The name is printed on a failure, and EXPECT lets the loop go on, so one run shows which of
  // the faults are missed.
  for (const auto& [name, output] : faults) {
    EXPECT_NE(check_attribute_expansion({}, item, output), std::nullopt) << name;
  }
}

// The call-site span is accepted though no token of the item carries it, since an error may have
// nowhere better to point.
TEST_F(AttributeProperty, AnswersCarryOnlySpansOfTheInput) {
  EXPECT_EQ(check_spans_copied(concat(item, error_at(Span::call_site())), {}, item), std::nullopt);
  TokenStream invented = item;
  // A handle far above those of this short item, standing for a span that was made up rather than
  // copied.
  invented.push_back(Ident{"x", false, Span::from_handle(999'999)});
  EXPECT_NE(check_spans_copied(invented, {}, item), std::nullopt);
}

TEST_F(AttributeProperty, ErrorsInsideGroupsAndMalformedErrorsCount) {
  TokenStream nested = rewrite_with_body(item, 1);
  // A rewrite with one error at its end is accepted, so the violation expected here must come from
  // this other error, hidden in a parenthesis group.
  nested.push_back(Group(Delimiter::Parenthesis, error_at(first_span)));
  EXPECT_NE(check_attribute_expansion({}, item, concat(nested, error_at(first_span))), std::nullopt);
  TokenStream truncated = error_at(first_span);
  TokenStream seven;
  // An error cut off after seven trees. The item followed by it must not pass for the item
  // followed by a whole error.
  for (std::size_t i = 0; i < 7; ++i) seven.push_back(truncated[i]);
  EXPECT_NE(check_attribute_expansion({}, item, concat(item, seven)), std::nullopt);
}

// Pattern cleaners that are right and wrong in the ways the checks look for.
Expansion drop_ref_mut(TokenStream input) {
  // Only top-level trees are looked at: `ref mut x` becomes `x`, while a group is copied whole
  // with whatever keywords it holds.
  TokenStream out;
  for (const TokenTree& t : input) {
    if (!is_keyword(t, "ref") && !is_keyword(t, "mut")) out.push_back(t);
  }
  return out;
}
// Turns `Some(x)` into `(x)`, losing a name that is neither `ref` nor `mut`. An empty input gives
// an empty answer, as the loop starts at 1.
Expansion drop_first(TokenStream input) {
  TokenStream out;
  for (std::size_t i = 1; i < input.size(); ++i) out.push_back(input[i]);
  return out;
}
// Drops only the first `mut`, so its own answer can still change: `mut mut` gives `mut`, and a
// second run gives nothing.
Expansion drop_one_mut(TokenStream input) {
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
  EXPECT_EQ(check_clean_pattern(drop_ref_mut, pattern, *drop_ref_mut(pattern)), std::nullopt);
  TokenStream ident = lex_ok("Some(x)", map);
  EXPECT_NE(check_clean_pattern(drop_first, ident, *drop_first(ident)), std::nullopt);
  TokenStream two = lex_ok("mut mut", map);
  EXPECT_NE(check_clean_pattern(drop_one_mut, two, *drop_one_mut(two)), std::nullopt) << "not idempotent";
  // The commas of generic arguments separate no patterns; the printer
  // respaces the path, which the property allows.
  TokenStream turbofish = lex_ok("t::<Vec, Fn() -> A>(ref x)", map);
  EXPECT_EQ(check_clean_pattern(drop_ref_mut, turbofish, *drop_ref_mut(turbofish)), std::nullopt);
  // A fuzzing find: the cleaner's own answer, `:` of `::<` respaced.
  const FunctionLikeEntry cleaner = find_macro("select_priv_clean_pattern")->function_like;
  TokenStream generic = lex_ok("t::<Vec0o, A>", map);
  EXPECT_EQ(check_clean_pattern(cleaner, generic, *cleaner(generic)), std::nullopt);
  TokenStream alternatives = lex_ok("ref a | ref b", map);
  EXPECT_NE(check_clean_pattern(drop_ref_mut, alternatives, *drop_ref_mut(alternatives)), std::nullopt)
      << "top-level alternatives are not one pattern";
}

// An output-enum declaration that counts one branch too many past eight.
Expansion off_by_one_enum(TokenStream input) {
  // An empty input, or one whose first tree is no group such as `x (_)`, ends in a macro panic.
  const Group* group = input.empty() ? nullptr : input[0].group();
  if (group == nullptr) return macro_panic("unexpected macro input");
  // Each tree in the group counts as one branch, so `(_ _ _)` has three.
  std::size_t n = group->stream().size();
  std::string text = "pub(super) enum Out<";
  // For two branches the finished text is `pub(super) enum Out<_0, _1> { _0(_0), _1(_1), Disabled,
  // } pub(super) type Mask = u8;`.
  for (std::size_t i = 0; i < n; ++i) text += (i ? ", _" : "_") + std::to_string(i);
  text += "> { ";
  for (std::size_t i = 0; i < n; ++i) text += "_" + std::to_string(i) + "(_" + std::to_string(i) + "), ";
  // The mask needs one bit a branch, so `u8` is right up to eight. At nine this still says `u8`,
  // which is the planted fault; above that it says `u16` however many branches there are, and it
  // never panics for too many.
  text += std::string("Disabled, } pub(super) type Mask = ") + (n <= 9 ? "u8" : "u16") + ";";
  return *lex_at(text, Span::call_site());
}

TEST(OutputEnumProperty, AcceptsTheRightMaskAndCatchesAWrongOne) {
  SourceMap map;
  TokenStream eight = lex_ok("(_ _ _ _ _ _ _ _)", map);
  TokenStream nine = lex_ok("(_ _ _ _ _ _ _ _ _)", map);
  // Eight and nine lie on the two sides of the boundary: the same generator is right for the first
  // and wrong for the second.
  EXPECT_EQ(check_output_enum(off_by_one_enum, eight), std::nullopt);
  EXPECT_NE(check_output_enum(off_by_one_enum, nine), std::nullopt);
  std::string many = "(";
  for (int i = 0; i < 65; ++i) many += "_ ";
  EXPECT_NE(check_output_enum(off_by_one_enum, lex_ok(many + ")", map)), std::nullopt)
      << "65 or more branches must panic";
  // The first tree is an identifier, so the generator panics, and the property takes that as a
  // proper answer to a malformed input.
  EXPECT_EQ(check_output_enum(off_by_one_enum, lex_ok("x (_)", map)), std::nullopt);
}

// The sources include some that cannot lex, such as the unterminated string, so the property has
// to hold for lexing errors as well as for tokens.
TEST(LexProperty, HoldsOnTrickySources) {
  for (std::string_view source :
       {"", "a::b", "x.0.1", "1 . 0", "1. .x", "r#\"raw\"# 'a' b'x' 1e3 .5", "/// doc\nfn f() {}",
        "((([{}])))", "\"unterminated", "€", "a /* nested /* */ */ b", "'lifetime",
        // Found by fuzz_lexer: printed, these read back as other tokens.
        "0 .", "max_size(1) 0. .min_idle(1)", "(p | q, ..)", "# !"}) {
    EXPECT_EQ(check_lex(source), std::nullopt) << source;
  }
}

// The corpus of real-world inputs, in the shared folder beside the repository.
fs::path corpus_dir() { return RILLO_CORPUS_DIR; }

// The corpus's index files, one a project.
std::vector<std::string> corpus_projects() {
  std::vector<std::string> names;
  fs::path corpus = corpus_dir();
  // This list is built while tests are registered, before an assertion could run. A made-up
  // project keeps one test in the suite, and that test then fails with the message that there is
  // no corpus.
  if (!fs::is_directory(corpus / "index")) return {"missing"};
  for (const auto& entry : fs::directory_iterator(corpus / "index")) names.push_back(entry.path().stem().string());
  // Directory iteration has no set order; sorting keeps the order of the tests the same between
  // runs.
  std::sort(names.begin(), names.end());
  return names;
}

// Each annotated function of one project, as its index lines give it.
std::vector<std::string> corpus_items(const fs::path& corpus, const std::string& project) {
  std::vector<std::string> items;
  std::istringstream index(read_file(corpus / "index" / (project + ".tsv")));
  std::string line;
  while (std::getline(index, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string file;
    std::size_t first = 0, last = 0;
    // Fields are split at whitespace, so a file name must hold none. The rest of the line is
    // ignored.
    fields >> file >> first >> last;
    std::istringstream text(read_file(corpus / file));
    std::string item, l;
    for (std::size_t n = 1; std::getline(text, l) && n <= last; ++n) {
      if (n >= first) item += l + "\n";
    }
    items.push_back(item);
  }
  return items;
}

// Splits off the invoking `#[rillo::main(…)]` or `#[rillo::test(…)]`: the
// arguments, and the item without that attribute.
std::pair<TokenStream, TokenStream> split_invocation(const TokenStream& tokens) {
  TokenStream args, item;
  bool found = false;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    // Null for the last token as well as for a next tree that is no group, so the test below never
    // reads past the end.
    const Group* g = i + 1 < tokens.size() ? tokens[i + 1].group() : nullptr;
    // In `rillo::main(…)` the path is four trees, `rillo`, `:`, `:` and `main`, which puts the
    // name at index 3 and the arguments at index 4. Only the first match is taken out; a later one
    // stays in the item.
    if (!found && is_punct(tokens[i], '#') && g != nullptr && g->delimiter() == Delimiter::Bracket &&
        g->stream().size() >= 4 && is_keyword(g->stream()[0], "rillo") &&
        (is_keyword(g->stream()[3], "main") || is_keyword(g->stream()[3], "test"))) {
      found = true;
      // A bare `#[rillo::main]` has just the four trees, and the arguments stay empty.
      if (g->stream().size() > 4 && g->stream()[4].group() != nullptr) args = g->stream()[4].group()->stream();
      // Steps over the bracket group; the loop's own increment steps over the `#`.
      ++i;
      continue;
    }
    item.push_back(tokens[i]);
  }
  return {args, item};
}

// One test per project, so that they run in parallel.
class CorpusProperties : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusProperties, EveryItemAndPatternHoldsThem) {
  fs::path corpus = corpus_dir();
  ASSERT_TRUE(fs::is_directory(corpus / "index")) << "no corpus at " << corpus;
  std::size_t items = 0;
  for (const std::string& text : corpus_items(corpus, GetParam())) {
    // ASSERT ends the project's test at the first item that fails, with its text in the message.
    ASSERT_EQ(check_lex(text), std::nullopt) << text;
    SourceMap map;
    auto [args, item] = split_invocation(lex_ok(text, map));
    ASSERT_EQ(check_every_macro(args, item), std::nullopt) << text;
    ++items;
  }
  // An index that lists no items would otherwise pass without having checked anything.
  EXPECT_GT(items, 0u);
  fs::path patterns = corpus / "patterns" / (GetParam() + ".txt");
  // Not each project needs a file of patterns; without one, its test ends here.
  if (!fs::exists(patterns)) return;
  std::istringstream lines(read_file(patterns));
  std::string line;
  std::getline(lines, line);  // the source line
  while (std::getline(lines, line)) {
    SourceMap map;
    ASSERT_EQ(check_every_macro({}, lex_ok(line, map)), std::nullopt) << line;
  }
}

// Googletest takes only letters, digits and underscores in these names, so `a-b` becomes `a_b`.
// Names must also be unique, so two projects may not differ only in the characters replaced.
INSTANTIATE_TEST_SUITE_P(Projects, CorpusProperties, ::testing::ValuesIn(corpus_projects()),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             // The cast is needed because `isalnum` is undefined for a negative
                             // `char`, which a byte outside ASCII can be.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

TEST(CorpusPatterns, ThePatternsOfNoProjectHoldThem) {
  fs::path corpus = corpus_dir();
  ASSERT_TRUE(fs::is_directory(corpus / "patterns")) << "no corpus at " << corpus;
  for (const char* name : {"syntax-extra", "syntax-beyond-reference"}) {
    std::istringstream lines(read_file(corpus / "patterns" / (std::string(name) + ".txt")));
    std::string line;
    // As in the project files, the first line names the source and is no pattern.
    std::getline(lines, line);
    std::size_t count = 0;
    while (std::getline(lines, line)) {
      SourceMap map;
      ASSERT_EQ(check_every_macro({}, lex_ok(line, map)), std::nullopt) << line;
      ++count;
    }
    // A file with nothing after its first line fails here instead of passing unchecked.
    EXPECT_GT(count, 0u) << name;
  }
}

// The value of `--args` in a golden file's `// rillo-expand:` header, quoted
// as a shell would quote it; empty without one.
std::string header_args(const std::string& text) {
  // Only the first line can be the header. Without a newline, the whole text is that line.
  std::string first = text.substr(0, text.find('\n'));
  if (!first.starts_with("// rillo-expand:")) return {};
  std::size_t at = first.find("--args ");
  if (at == std::string::npos) return {};
  // Seven is the length of `--args ` with its space.
  std::string rest = first.substr(at + 7);
  if (rest.empty()) return {};
  char quote = rest[0];
  if (quote != '\'' && quote != '"') return rest.substr(0, rest.find(' '));
  // For `'a b' c` the closing quote is at 4, so three characters from index 1 give `a b`. Without
  // a closing quote the count is huge and `substr` takes all that is left.
  return rest.substr(1, rest.find(quote, 1) - 1);
}

TEST(GoldenProperties, EveryGoldenInputHoldsThem) {
  fs::path data(RILLO_TEST_DATA_DIR);
  ASSERT_TRUE(fs::is_directory(data)) << data;
  for (const auto& entry : fs::recursive_directory_iterator(data)) {
    if (entry.path().extension() != ".rs") continue;
    std::string text = read_file(entry.path());
    // Comes before the skips below, so that files meant to fail in the lexer are still held to the
    // lexing property.
    EXPECT_EQ(check_lex(text), std::nullopt) << entry.path();
    SourceMap map;
    Result<TokenStream> tokens = lex(text, map);
    if (!tokens) continue;  // a golden file of lexer errors
    auto [args, item] = split_invocation(*tokens);
    // Arguments from the header replace those found in the item's attribute.
    if (std::string header = header_args(text); !header.empty()) {
      Result<TokenStream> header_tokens = lex(header, map);
      if (!header_tokens) continue;  // a golden file of argument lexing errors
      args = *header_tokens;
    }
    EXPECT_EQ(check_every_macro(args, item), std::nullopt) << entry.path();
  }
}

// The tree builder makes the identifiers rustc recovers from its lexer's
// errors (the seed fuzz/seeds/trees/recovered-identifiers), and the macros
// take them through the bridge.
TEST(TreeGenerator, MakesCompilerRecoveredIdentifiers) {
  const std::string seed = read_file(fs::path(RILLO_TEST_DATA_DIR) / ".." / ".." / "fuzz" / "seeds" / "trees" /
                                     "recovered-identifiers");
  const Bytes bytes{reinterpret_cast<const std::uint8_t*>(seed.data()), seed.size()};
  const GeneratedCall call = generate_call(bytes);
  std::vector<std::string> idents;
  // Flattening also gives events for groups; only the leaves are wanted, in source order.
  for (const Event& e : flatten(call.item)) {
    if (e.kind != Event::Leaf) continue;
    if (const Ident* ident = e.tree->ident()) idents.push_back((ident->raw ? "r#" : "") + ident->text);
    // Quotes go into the same list as the names, so that the check below can look at what stands
    // just before a name.
    if (const Punct* punct = e.tree->punct(); punct != nullptr && punct->ch == '\'') idents.push_back("'");
  }
  // The last literal is in two parts because a hex escape takes as many hex digits as follow:
  // joined, `\x80b` would read as one escape.
  for (const char* wanted : {"r#crate", "r#self", "r#super", "r#Self", "r#_", "1a", "a\xf0\x9f\xa6\x80" "b"}) {
    EXPECT_NE(std::find(idents.begin(), idents.end(), wanted), idents.end()) << wanted;
  }
  // A lifetime's digit-first name follows a joint `'`.
  auto name = std::find(idents.begin(), idents.end(), "1a");
  // Guards the step back to the entry before the name, which does not exist at the start of the
  // list.
  ASSERT_NE(name, idents.begin());
  EXPECT_EQ(*(name - 1), "'");
  // The same bytes then go through the whole fuzz target, not just the tree builder.
  EXPECT_EQ(run_trees(bytes), std::nullopt);
}

// Every input a fuzzer found, kept under tests/data/fuzz/<target>/.
TEST(FuzzRegressions, FoundInputsHoldEveryProperty) {
  // Each name is both the folder of found inputs and the key to the function that replays them.
  const std::vector<std::pair<std::string, Violation (*)(Bytes)>> targets{
      {"lexer", run_lexer}, {"macros", run_macros}, {"trees", run_trees}, {"decoder", run_decoder}};
  fs::path root = fs::path(RILLO_TEST_DATA_DIR) / "fuzz";
  for (const auto& [name, run] : targets) {
    // A target with no folder has no found inputs to replay.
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
