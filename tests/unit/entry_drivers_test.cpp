#include <gtest/gtest.h>

#include "entry/drivers.h"
#include "entry_lexed.h"
#include "lib/macro_table.h"
#include "tokens/string_literal.h"

// What the drivers give back: the rewritten function, or the unchanged item
// or the fallback expansion followed by exactly one error, chosen by the
// order of the checks.
namespace rillo::entry {
namespace {

using namespace entry_test;

// The expansion of a function with `body`, `signature` and a runtime built
// by `builder`; for a test with the preamble and `output` as its output type.
std::string expansion(const char* attributes, const char* signature, const char* body, const char* builder,
                      const char* output = nullptr) {
  // A non-null `output` is also what marks a test, so a test without a return type has to pass
  // "()" and not leave it out. The generated test attribute stands before the user's own.
  std::string out = output != nullptr ? "#[::core::prelude::v1::test] " : "";
  // The signature is passed without `async`, because the expansion moves that keyword from the
  // function to the block.
  out += std::string(attributes) + " " + signature + " { let body = async " + body + ";";
  if (output != nullptr) {
    // The pinned future takes the name `body` again, so the block_on call below reads the same for
    // `main` and `test`.
    out += std::string(" rillo::pin!(body); let body: ::std::pin::Pin<&mut dyn ::std::future::Future<Output = ") +
           output + ">> = body;";
  }
  out += " #[allow(clippy::expect_used, clippy::diverging_sub_expression)] { return ";
  out += builder;
  out += ".enable_all().build().expect(\"Failed building the Runtime\").block_on(body); } }";
  return out;
}

// The builder used when the options are not accepted, for `main` too, although its default is the
// multi-thread one. It equals the default of `test`, so only the `main` rows can tell a fallback
// from a normal expansion.
const char* const FALLBACK = "rillo::runtime::Builder::new_current_thread()";

// `expected` owns its text because expansion builds it at run time; the other fields point to
// string literals.
struct DriverCase {
  const char* source;      // the annotated function, attribute included
  std::string expected;    // the code before the error
  const char* message;     // empty: no error
  const char* blamed;
};

// The rows fix this order: the item must parse as a function; then come the parameters of `main`
// or the second attribute of `test`; then the syntax of the arguments, the `async` keyword and
// last the options. So `main(a b)` on a function that is not async reports the comma, while
// `main(bogus, worker_threads = 0)` on one reports the keyword.
TEST(EntryDrivers, OrderOfChecksAndWhatComesBack) {
  // Both name checks go by exact spelling. Only a function written `main` may not take parameters;
  // `start` and `r#main` may. Only the bare path `test` counts as a second attribute, with or
  // without arguments, so `::test` and `r#test` pass. An inner `#![test]` comes out in front of
  // the function as `#[test]`, but is blamed as it was written.
  const DriverCase cases[] = {
      // Not a function: the item unchanged, the arguments never read.
      {"#[rillo::main(bogus)] struct S;", "struct S;", "expected `fn`", "struct"},
      {"#[rillo::test(a b)] fn f();", "fn f();", "expected curly braces", ";"},
      {"#[rillo::main] fn f() {} fn g() {}", "fn f() {} fn g() {}", "unexpected token", "fn"},
      // `main` with parameters wins over wrong arguments.
      {"#[rillo::main(a b)] async fn main(x: u8) { x; }", expansion("", "fn main(x: u8)", "{ x; }", FALLBACK),
       "the main function cannot accept arguments", "main"},
      {"#[rillo::main] async fn start(x: u8) {}",
       expansion("", "fn start(x: u8)", "{}", "rillo::runtime::Builder::new_multi_thread()"), "", ""},
      {"#[rillo::main] async fn r#main(x: u8) {}",
       expansion("", "fn r#main(x: u8)", "{}", "rillo::runtime::Builder::new_multi_thread()"), "", ""},
      // Not async: reported by the argument reader, after the argument syntax.
      {"#[rillo::main] fn main() {}", expansion("", "fn main()", "{}", FALLBACK),
       "the `async` keyword is missing from the function declaration", "fn"},
      {"#[rillo::main(bogus, worker_threads = 0)] pub fn main() { a }",
       expansion("", "pub fn main()", "{ a }", FALLBACK),
       "the `async` keyword is missing from the function declaration", "fn"},
      {"#[rillo::main(a b)] fn main() {}", expansion("", "fn main()", "{}", FALLBACK), "expected `,`", "b"},
      {"#[rillo::main(a b)] async fn main() { x }", expansion("", "fn main()", "{ x }", FALLBACK), "expected `,`",
       "b"},
      // A second test attribute, outer or inner, wins over wrong arguments.
      {"#[rillo::test] #[test] async fn t() {}", expansion("#[test]", "fn t()", "{}", FALLBACK, "()"),
       "second test attribute is supplied", "#[test]"},
      {"#[rillo::test(a b)] #[ignore] #[test(x)] async fn t() {}",
       expansion("#[ignore] #[test(x)]", "fn t()", "{}", FALLBACK, "()"), "second test attribute is supplied",
       "#[test(x)]"},
      {"#[rillo::test] async fn t() { #![test] }", expansion("#[test]", "fn t()", "{}", FALLBACK, "()"),
       "second test attribute is supplied", "#![test]"},
      {"#[rillo::test] #[core::prelude::v1::test] #[::test] #[r#test] async fn t() {}",
       expansion("#[core::prelude::v1::test] #[::test] #[r#test]", "fn t()", "{}", FALLBACK, "()"), "", ""},
      // `test` makes no check of the parameters, `main` none of the attributes.
      {"#[rillo::test] async fn t(x: u8) -> u8 { x }", expansion("", "fn t(x: u8) -> u8", "{ x }", FALLBACK, "u8"),
       "", ""},
      {"#[rillo::main] #[test] async fn main() {}",
       expansion("#[test]", "fn main()", "{}", "rillo::runtime::Builder::new_multi_thread()"), "", ""},
      {"#[rillo::test(worker_threads = 2)] async fn t() {}", expansion("", "fn t()", "{}", FALLBACK, "()"),
       "The `worker_threads` option requires the `multi_thread` runtime flavor. Use `#[rillo::test(flavor = "
       "\"multi_thread\")]`",
       "2"},
  };
  for (const DriverCase& c : cases) {
    Lexed lexed(c.source);
    std::optional<Annotated> annotated = take_entry_attribute(lexed.tokens);
    ASSERT_TRUE(annotated.has_value()) << c.source;
    TokenStream out = annotated->macro == "main" ? entry::main(annotated->args, annotated->item, true)
                                                 : entry::test(annotated->args, annotated->item, true);
    TokenStream code;
    std::optional<TrailingError> error = trailing_error(out, &code);
    // For a clean row the whole output is compared, so stray tokens after the function would show.
    if (*c.message == '\0') {
      EXPECT_FALSE(error.has_value()) << c.source;
      EXPECT_EQ(shape(out), shape(c.expected)) << c.source;
      EXPECT_EQ(count_compile_errors(out), 0) << c.source;
      continue;
    }
    ASSERT_TRUE(error.has_value()) << c.source;
    EXPECT_EQ(error->literal, string_literal_text(c.message)) << c.source;
    EXPECT_EQ(lexed.text(error->start, error->end), c.blamed) << c.source;
    EXPECT_EQ(shape(code), shape(c.expected)) << c.source;
    // Counts in the code alone: the one permitted error has been split off, so none may be left.
    EXPECT_EQ(count_compile_errors(code), 0) << c.source;
  }
}

// The pinned binding names the return type, except one that a `let` cannot
// name: with `impl` anywhere in it, or `!`, its `Output` is `_` at the call
// site. `main` never names it.
TEST(EntryDrivers, TestOutputTypeIsInferredOnlyWhereALetCannotNameIt) {
  const struct {
    const char* signature;
    const char* output;  // as the binding names it
  } cases[] = {
      {"fn t() -> impl std::process::Termination", "_"},
      {"fn t() -> !", "_"},
      {"fn t() -> Result<impl Debug, E>", "_"},
      {"fn t() -> (impl A + Send)", "_"},
      {"fn t() -> u8", "u8"},
      {"fn t() -> Result<(), Box<dyn Error>>", "Result<(), Box<dyn Error>>"},
      {"fn t() -> r#impl", "r#impl"},
      {"fn t() -> Wrap<!>", "Wrap<!>"},
      {"fn t() -> fn() -> !", "fn() -> !"},
      {"fn t()", "()"},
  };
  for (const auto& c : cases) {
    Lexed lexed("#[rillo::test] async " + std::string(c.signature) + " { f() }");
    std::optional<Annotated> annotated = take_entry_attribute(lexed.tokens);
    ASSERT_TRUE(annotated.has_value()) << c.signature;
    TokenStream out = entry::test(annotated->args, annotated->item, true);
    EXPECT_EQ(shape(out), shape(expansion("", c.signature, "{ f() }", FALLBACK, c.output))) << c.signature;
    Lexed main("#[rillo::main] async " + std::string(c.signature) + " { f() }");
    annotated = take_entry_attribute(main.tokens);
    ASSERT_TRUE(annotated.has_value()) << c.signature;
    EXPECT_EQ(shape(entry::main(annotated->args, annotated->item, true)),
              shape(expansion("", c.signature, "{ f() }", "rillo::runtime::Builder::new_multi_thread()")))
        << c.signature;
  }
  // The `_` is new, at the call site; an ordinary type keeps its spans.
  for (const auto& [source, inferred] : {std::pair{"#[rillo::test] async fn t() -> ! {}", true},
                                          std::pair{"#[rillo::test] async fn t() -> u8 { 1 }", false}}) {
    Lexed lexed(source);
    std::optional<Annotated> annotated = take_entry_attribute(lexed.tokens);
    ASSERT_TRUE(annotated.has_value());
    TokenStream out = entry::test(annotated->args, annotated->item, true);
    const TokenStream& body = out.back().group()->stream();
    std::size_t output = 0;
    while (output + 1 < body.size() && !(is_keyword(body[output], "Output") && is_punct(body[output + 1], '='))) {
      ++output;
    }
    ASSERT_LT(output + 2, body.size()) << source;
    const TokenTree& type = body[output + 2];
    EXPECT_EQ(type.span() == Span::call_site(), inferred) << source;
    EXPECT_EQ(lexed.text(type.span()), inferred ? "<call site>" : "u8") << source;
  }
}

TEST(EntryDrivers, UnparsableItemComesBackExactly) {
  // There is no `fn` here, so the item comes back with its `doc` attribute and visibility, and the
  // zero plays no part.
  Lexed lexed("#[rillo::main(worker_threads = 0)] #[doc = \"x\"] pub(crate) static S: u8 = 1;");
  std::optional<Annotated> annotated = take_entry_attribute(lexed.tokens);
  ASSERT_TRUE(annotated.has_value());
  TokenStream out = entry::main(annotated->args, annotated->item, true);
  TokenStream code;
  ASSERT_TRUE(trailing_error(out, &code).has_value());
  EXPECT_EQ(code, annotated->item);  // spans and spacing included
}

TEST(EntryDrivers, TokenStreamWithErrorAppendsLast) {
  TokenStream tokens{Ident{"x", false, Span::from_handle(1)}};
  TokenStream out = token_stream_with_error(tokens, MacroError::at(Span::from_handle(2), "m"));
  // One token was passed in and the error adds eight, a group counting as one.
  ASSERT_EQ(out.size(), 9u);
  EXPECT_EQ(out[0], tokens[0]);
  std::optional<TrailingError> error = trailing_error(out);
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->literal, "\"m\"");
  EXPECT_EQ(error->start, Span::from_handle(2));
}

}  // namespace
}  // namespace rillo::entry

namespace rillo::entry {
namespace {

using namespace entry_test;

// The table's four entries: `_rt` without the multi-thread runtime.
TEST(EntryTable, VariantsPassWhetherTheMultiThreadRuntimeIsThere) {
  // An entry without `_rt` behaves as if the feature were on. `main_rt` fails with no arguments
  // because its default needs the missing runtime; `test_rt` fails only when that flavor is asked
  // for.
  const struct {
    const char* name;
    const char* args;
    const char* message;  // empty: expands cleanly
  } cases[] = {
      {"main", "", ""},
      {"main_rt", "",
       "The default runtime flavor is `multi_thread`, but the `rt-multi-thread` feature is disabled."},
      {"main_rt", "flavor = \"current_thread\"", ""},
      {"test", "flavor = \"multi_thread\"", ""},
      {"test_rt", "flavor = \"multi_thread\"",
       "The runtime flavor `multi_thread` requires the `rt-multi-thread` feature."},
      {"test_rt", "", ""},
  };
  for (const auto& c : cases) {
    const MacroDecl* decl = find_macro(c.name);
    ASSERT_NE(decl, nullptr) << c.name;
    ASSERT_EQ(decl->kind, MacroKind::AttributeMacro);
    // An attribute macro receives its arguments and its item as two streams, so they are lexed
    // apart; an empty source stands for an attribute without arguments.
    Lexed args(c.args), item("async fn f() {}");
    TokenStream out = decl->attribute(args.tokens, item.tokens);
    std::optional<TrailingError> error = trailing_error(out);
    if (*c.message == '\0') {
      EXPECT_FALSE(error.has_value()) << c.name << "(" << c.args << ")";
    } else {
      ASSERT_TRUE(error.has_value()) << c.name;
      EXPECT_EQ(error->literal, string_literal_text(c.message)) << c.name;
      // This holds even where a flavor was written: the missing feature is blamed on the call site
      // and not on the argument.
      EXPECT_EQ(error->start, Span::call_site());
    }
    // `test` and `test_rt` mark the function as a test; `main` does not.
    bool is_test = std::string_view(c.name).rfind("test", 0) == 0;
    // Searching backwards from position 0 is a test for a prefix. It runs for failed rows too,
    // since the fallback expansion of a test also starts with the test attribute.
    EXPECT_EQ(shape(out).rfind("# [ : : core : : prelude : : v1 : : test ]", 0) == 0, is_test) << c.name;
  }
  std::vector<std::string_view> names;
  for (const MacroDecl& decl : macro_table()) names.push_back(decl.name);
  // Must stop the test when it fails, because the next line steps six entries from the beginning.
  // Entries may be added after the sixth, but the first six keep this order.
  ASSERT_GE(names.size(), 6u);
  EXPECT_EQ(std::vector<std::string_view>(names.begin(), names.begin() + 6),
            (std::vector<std::string_view>{"main", "main_rt", "test", "test_rt", "main_fail", "test_fail"}));
}

}  // namespace
}  // namespace rillo::entry
