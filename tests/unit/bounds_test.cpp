// Inputs far deeper or larger than anyone writes: each must be answered with
// a message or a correct expansion, never a crash of the stack. (Their speed
// is measured by bench/bounds_bench.cpp, not here.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/decode.h"
#include "bridge/wire.h"
#include "diag/macro_panic.h"
#include "lexer/lexer.h"
#include "lib/macro_table.h"
#include "properties.h"
#include "tokens/print.h"

namespace rillo::fuzz {
namespace {

std::string repeat(std::string_view s, std::size_t n) {
  std::string out;
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// Two levels of "(" around "x" give "((x))". The opening and closing texts need not be delimiters
// to the lexer, as with "Vec<" and ">".
std::string nested(std::string_view open, std::string_view inner, std::string_view close, std::size_t n) {
  return repeat(open, n) + std::string(inner) + repeat(close, n);
}

TEST(LexerBounds, NestingBeyondTheBoundIsRefusedWithAMessage) {
  // One level past the bound catches an off-by-one in the check; 100,000 levels would exhaust the
  // stack if the depth were only noticed after recursing.
  for (std::size_t n : {MAX_TOKEN_DEPTH + 1, std::size_t{100'000}}) {
    for (auto [open, close] : {std::pair{"(", ")"}, {"[", "]"}, {"{", "}"}}) {
      SourceMap map;
      Result<TokenStream> tokens = lex(nested(open, "x", close, n), map);
      ASSERT_FALSE(tokens.ok()) << n << open;
      EXPECT_EQ(tokens.error().message(), "delimiters nested more than " + std::to_string(MAX_TOKEN_DEPTH) + " deep");
      // The error must point into text that this map knows, so that a caller can show where it
      // happened.
      EXPECT_NE(map.find(tokens.error().start()), nullptr);
    }
  }
  SourceMap map;
  // With no closing characters at all, either the depth or the missing end may be reported, so the
  // message is left open.
  Result<TokenStream> unclosed = lex(repeat("(", 100'000), map);
  EXPECT_FALSE(unclosed.ok());
}

TEST(LexerBounds, NestingAtTheBoundIsKept) {
  SourceMap map;
  Result<TokenStream> tokens = lex(nested("(", "x", ")", MAX_TOKEN_DEPTH), map);
  ASSERT_TRUE(tokens.ok()) << tokens.error().message();
  // The measured depth equals the bound exactly, which shows that no level was dropped to make the
  // input fit.
  EXPECT_EQ(nesting_depth(*tokens), MAX_TOKEN_DEPTH);
  TokenStream copy = *tokens;  // copying and destroying stay within the stack
  EXPECT_TRUE(copy == *tokens);
}

TEST(DecoderBounds, NestingFarBeyondTheBoundIsRefusedWithAMessage) {
  std::string bytes;
  for (int i = 0; i < 100'000; ++i) bytes += "\x01\x00\x00\x00\x00";  // `(` with call-site spans
  bytes += std::string(100'000, '\x00');
  Result<TokenStream> stream = bridge::decode(bytes);
  ASSERT_FALSE(stream.ok());
  EXPECT_EQ(stream.error().message(), "token stream nested deeper than " + std::to_string(MAX_TOKEN_DEPTH) + " groups");
}

// A deep or long shape, placed where each macro reads something of its own.
struct Shape {
  // Also becomes the test's name once spaces and hyphens are replaced, so names must still differ
  // after that.
  const char* name;
  std::string text;
};

// Called again for the suite's size, for each test name and inside each test, with an index into
// the list as the only link. The order and length must therefore be the same on each call.
std::vector<Shape> deep_shapes() {
  // These shapes are real groups and count against the lexer's bound, and so do the parentheses,
  // brackets or braces that the test puts around them.
  const std::size_t groups = MAX_TOKEN_DEPTH - 8;  // room for the item around it
  // The remaining shapes add little or no group depth, since `<` and `&` are plain punctuation and
  // each `()` in `fn() -> ` closes at once. The lexer's bound does not stop them, so the parsers
  // have to cope with 100,000 repetitions themselves.
  const std::size_t flat = 100'000;
  return {
      {"parentheses", nested("(", "x", ")", groups)},
      {"brackets", nested("[", "x", "]", groups)},
      {"braces", nested("{", "x", "}", groups)},
      {"references", repeat("&", flat) + "x"},
      {"mutable references", repeat("&mut ", flat) + "x"},
      {"generic arguments", nested("Vec<", "u8", ">", flat)},
      {"turbofish paths", nested("a::<", "b", ">", flat)},
      {"unary operators", repeat("-", flat) + "1"},
      {"negations", repeat("!", flat) + "x"},
      {"bindings", repeat("a @ ", flat) + "x"},
      {"boxes", repeat("box ", flat) + "x"},
      {"raw pointers", repeat("*const ", flat) + "u8"},
      {"function pointers", repeat("fn() -> ", flat) + "u8"},
      {"or-patterns in a tuple", "(" + repeat("a | ", flat) + "b,)"},
  };
}

// Lexes both texts and hands them to every macro. A text that does not lex is a failure of the
// test's own input, and the ASSERT then leaves only this helper, not the test that called it.
void expect_properties(const std::string& args_text, const std::string& item_text, const char* where) {
  SourceMap map;
  Result<TokenStream> args = lex(args_text, map);
  Result<TokenStream> item = lex(item_text, map);
  ASSERT_TRUE(args.ok()) << args.error().message();
  ASSERT_TRUE(item.ok()) << item.error().message();
  EXPECT_EQ(check_every_macro(*args, *item), std::nullopt) << where;
}

// One test per shape, so that they run in parallel.
class DeepInput : public ::testing::TestWithParam<std::size_t> {};

// Many combinations are not valid Rust, such as a run of minus signs as a return type. That is
// intended: a macro may answer with an error, but it must answer.
TEST_P(DeepInput, EveryMacroAnswersTheShapeInEveryPlace) {
  const Shape shape = deep_shapes()[GetParam()];
  SCOPED_TRACE(shape.name);
  expect_properties("", shape.text, "as the whole input");
  expect_properties("", "async fn main() { let _ = " + shape.text + "; }", "in the body");
  expect_properties("", "async fn main() -> " + shape.text + " {}", "as the return type");
  expect_properties("", "async fn f(x: " + shape.text + ") {}", "as a parameter type");
  expect_properties("", "async fn f<T: " + shape.text + ">() {}", "as a bound");
  expect_properties("", "#[a = " + shape.text + "] async fn f() {}", "in an outer attribute");
  // There is no space after the path, so a shape that starts with a letter extends the name:
  // "Vec<" is read as `aVec<`, while "(" opens the attribute's arguments.
  expect_properties("", "#[a" + shape.text + "] async fn f() {}", "after an attribute's path");
  expect_properties("", "async fn f() { #![a = " + shape.text + "] }", "in an inner attribute");
  expect_properties("", "async fn f<T>() where T: " + shape.text + " {}", "in a where clause");
  expect_properties("", "pub(in " + shape.text + ") async fn f() {}", "in a visibility");
  expect_properties("worker_threads = " + shape.text, "async fn main() {}", "as an argument value");
  expect_properties("crate = " + shape.text, "async fn main() {}", "as the crate argument");
  // Here the shape is the whole argument list, with no option name before it.
  expect_properties(shape.text, "async fn main() {}", "as the arguments");
}

INSTANTIATE_TEST_SUITE_P(Shapes, DeepInput, ::testing::Range<std::size_t>(0, deep_shapes().size()),
                         [](const auto& info) {
                           std::string name = deep_shapes()[info.param].name;
                           for (char& c : name) {
                             // The test framework accepts only letters, digits and underscores in
                             // a parameter's name, so "or-patterns in a tuple" becomes
                             // "or_patterns_in_a_tuple".
                             if (c == ' ' || c == '-') c = '_';
                           }
                           return name;
                         });

TEST(LargeInput, AMillionTokenBodyComesBackWhole) {
  // Each statement `x;` is two tokens.
  expect_properties("", "async fn main() { " + repeat("x; ", 500'000) + "}", "million-token body");
}

TEST(LargeInput, TenThousandArgumentsAreRead) {
  std::string args;
  // One known option repeated, so handling of duplicates is what gets the long list.
  for (int i = 0; i < 10'000; ++i) args += "flavor = \"current_thread\", ";
  expect_properties(args, "async fn main() {}", "repeated options");
  args.clear();
  // Each name is different (option_0, option_1, ...), so nothing can be merged as a repeat.
  for (int i = 0; i < 10'000; ++i) args += "option_" + std::to_string(i) + ", ";
  expect_properties(args, "async fn main() {}", "unknown options");
}

TEST(LargeInput, AHundredThousandSelectBranches) {
  std::string branches = "(" + repeat("_ ", 100'000) + ")";
  expect_properties("", branches, "branches");
  // A build whose table lacks this macro skips the block instead of failing.
  if (const MacroDecl* declare = find_macro("select_priv_declare_output_enum")) {
    SourceMap map;
    TokenStream input = *lex(branches, map);
    Expansion declared = declare->function_like(input);
    ASSERT_FALSE(declared.ok()) << "a hundred thousand branches were accepted";
    // The first check lets a macro answer with an error; this one pins the refusal to the limit of
    // 64.
    EXPECT_EQ(declared.error().message(), "up to 64 branches supported");
  }
  if (const MacroDecl* clean = find_macro("select_priv_clean_pattern")) {
    SourceMap map;
    TokenStream input = *lex("(" + repeat("ref mut a, ", 100'000) + ")", map);
    Expansion output = clean->function_like(input);
    ASSERT_TRUE(output.ok());
    // `ref mut` is dropped from each binding and the commas stay. The last comma is printed
    // against the parenthesis without a space, so the final "a,)" is written apart from the 99,999
    // regular pieces.
    EXPECT_EQ(to_string(*output), "(" + repeat("a, ", 99'999) + "a,)");
  }
}

}  // namespace
}  // namespace rillo::fuzz
