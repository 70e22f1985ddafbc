/*
 * Lexes an annotated function, splits off its entry attribute, runs the matching driver and
 * compares the result with a table row. The helper expand does this for both kinds of table:
 * expect_errors compares the message and the blamed text, while the last test searches the
 * generated code for a builder chain. Spans are turned back into text through the Lexed they came
 * from, so a row's Lexed has to live until its outcome has been taken.
 */
#include <gtest/gtest.h>

#include "tokens/string_literal.h"
#include "entry/drivers.h"
#include "entry_lexed.h"

// The options of the runtime-entry attributes as a user writes them: each
// case is a whole annotated function, expanded by the driver; the error must
// be the one expected, over the source text expected.
namespace rillo::entry {
namespace {

using namespace entry_test;

// The message is the literal as it stands in the generated tokens, with its quotes and escapes,
// and not the bare words. With no error, `code` holds the whole expansion.
struct Outcome {
  std::string message;  // empty: no error
  std::string blamed;
  TokenStream code;     // the expansion before the error
};

Outcome expand(const Lexed& lexed, bool multi_thread_available) {
  std::optional<Annotated> annotated = take_entry_attribute(lexed.tokens);
  // The ASSERT macros return without a value and so can't be used in a function that returns an
  // Outcome. The failure is recorded here and the next line leaves with an empty outcome, since
  // `annotated` must not be dereferenced.
  EXPECT_TRUE(annotated.has_value()) << lexed.source;
  if (!annotated) return {};
  // Any name other than `main` goes to the `test` driver.
  TokenStream out = annotated->macro == "main"
                        ? entry::main(annotated->args, annotated->item, multi_thread_available)
                        : entry::test(annotated->args, annotated->item, multi_thread_available);
  EXPECT_LE(count_compile_errors(out), 1) << lexed.source;
  Outcome outcome;
  // Looks only at the end of the stream. When an error is found there, the tokens before it land
  // in outcome.code.
  std::optional<TrailingError> error = trailing_error(out, &outcome.code);
  if (!error) {
    // Nothing was split off, so the whole stream is the code; `out` is not read after this move.
    outcome.code = std::move(out);
    // An error in the middle of the stream would not count as trailing, so an outcome without a
    // message must also contain no compile error at all.
    EXPECT_EQ(count_compile_errors(outcome.code), 0) << lexed.source;
    return outcome;
  }
  outcome.message = error->literal;
  // A span that stands for the call site has no text in the source and reads as `<call site>`,
  // which is what the rows about a missing value or a disabled feature expect.
  outcome.blamed = lexed.text(error->start, error->end);
  return outcome;
}

// Holds bare pointers, so the strings behind a row must live until expect_errors has returned.
struct ErrorCase {
  const char* attribute;  // the attribute line, e.g. `#[rillo::main(x = 1)]`
  const char* message;
  const char* blamed;     // source text from the error's start to its end
  // Comes last with a default, so that a row may leave it out; only the rows about the disabled
  // feature pass false.
  bool multi_thread_available = true;
};

void expect_errors(const std::vector<ErrorCase>& cases) {
  for (const ErrorCase& c : cases) {
    // The function is async, has a body and takes no parameters, so the checks on the item itself
    // pass and the error can only come from the options.
    Lexed lexed(std::string(c.attribute) + "\nasync fn f() { g().await; }");
    Outcome outcome = expand(lexed, c.multi_thread_available);
    // The expected words are turned into a literal first, because the outcome holds one: a message
    // that mentions `flavor = "multi_thread"` has its inner quotes escaped on both sides.
    EXPECT_EQ(outcome.message, string_literal_text(c.message)) << c.attribute;
    EXPECT_EQ(outcome.blamed, c.blamed) << c.attribute;
  }
}

// The list has to parse before its names are looked up. In `a b` the name `a` is no option, yet
// the error is the missing comma at `b` and not an unknown attribute.
TEST(EntryArguments, SyntaxErrors) {
  // An error at a token blames that token alone, as the second comma in `,,`. In `a = ` the
  // arguments run out with no token left to blame, so the error falls on the call site.
  expect_errors({
      {"#[rillo::main(flavor = \"current_thread\",, start_paused = true)]", "expected identifier", ","},
      {"#[rillo::main(flavor = \"current_thread\"; start_paused = true)]", "expected `,`", ";"},
      {"#[rillo::main(a b)]", "expected `,`", "b"},
      {"#[rillo::main(, a)]", "expected identifier", ","},
      {"#[rillo::main(4)]", "expected identifier", "4"},
      {"#[rillo::main(fn = 1)]", "expected identifier, found keyword `fn`", "fn"},
      {"#[rillo::main(a:: = 1)]", "expected path segment after `::`", "="},
      {"#[rillo::main(a = #[x] 1)]", "unexpected attribute inside of attribute", "#"},
      {"#[rillo::main(a = )]", "unexpected end of input, expected expression", "<call site>"},
      {"#[rillo::main(a = ;)]", "expected expression", ";"},
      {"#[rillo::main(a (x) b)]", "expected `,`", "b"},
  });
}

// Names are compared in lower case, but the blamed text keeps the user's spelling: `Foo = 1` is
// reported as unknown `foo` over `Foo = 1`, and `FLAVOR` is taken for `flavor`. The raw prefix
// stays part of the name, so `r#Flavor` is unknown. Values of `flavor` do depend on case, which is
// why `Multi_Thread` is refused.
TEST(EntryArguments, ReaderErrorsBlameTheItemOrTheValue) {
  // Completes the message for an unknown name. `core_threads` gets the hint about its new name
  // only when it has a value; standing alone it is reported with this list, as is `single_thread`,
  // although `single_threaded` gets a hint of its own.
  const char* const UNKNOWN = " is specified; expected one of: `flavor`, `worker_threads`, `start_paused`, `crate`";
  // The strings joined here are temporaries that live until the end of this whole call, so the
  // c_str pointers hold while the rows are checked. Moving the rows into a named variable first
  // would leave those pointers dangling. On order: `foo = bar` reports the value that is no
  // literal before the unknown name, and `flavor = "nope", bogus` stops at the first bad option.
  expect_errors({
      {"#[rillo::main(Foo = 1)]", (std::string("Unknown attribute foo") + UNKNOWN).c_str(), "Foo = 1"},
      {"#[rillo::main(foo = bar)]", "Must be a literal", "bar"},
      {"#[rillo::main(core_threads = n)]", "Must be a literal", "n"},
      {"#[rillo::main(worker_threads = 2 + 2)]", "Must be a literal", "2 + 2"},
      {"#[rillo::main(core_threads = 4)]", "Attribute `core_threads` is renamed to `worker_threads`",
       "core_threads = 4"},
      {"#[rillo::main(core_threads)]", (std::string("Unknown attribute core_threads") + UNKNOWN).c_str(),
       "core_threads"},
      {"#[rillo::main(a::b = 1)]", "Must have specified ident", "a::b = 1"},
      {"#[rillo::main(::flavor = \"multi_thread\")]", "Must have specified ident", "::flavor = \"multi_thread\""},
      {"#[rillo::main(a::b)]", "Must have specified ident", "a::b"},
      {"#[rillo::test(multi_thread)]", "Set the runtime flavor with #[rillo::test(flavor = \"multi_thread\")].",
       "multi_thread"},
      {"#[rillo::main(threaded_scheduler)]",
       "Set the runtime flavor with #[rillo::main(flavor = \"multi_thread\")].", "threaded_scheduler"},
      {"#[rillo::test(Single_Threaded)]",
       "Set the runtime flavor with #[rillo::test(flavor = \"current_thread\")].", "Single_Threaded"},
      {"#[rillo::main(basic_scheduler)]",
       "Set the runtime flavor with #[rillo::main(flavor = \"current_thread\")].", "basic_scheduler"},
      {"#[rillo::main(current_thread)]",
       "Set the runtime flavor with #[rillo::main(flavor = \"current_thread\")].", "current_thread"},
      {"#[rillo::test(single_thread)]", (std::string("Unknown attribute single_thread") + UNKNOWN).c_str(),
       "single_thread"},
      {"#[rillo::main(worker_threads)]", "The `worker_threads` attribute requires an argument.", "worker_threads"},
      {"#[rillo::main(crate)]", "The `crate` attribute requires an argument.", "crate"},
      {"#[rillo::main(Start_Paused)]", "The `start_paused` attribute requires an argument.", "Start_Paused"},
      {"#[rillo::main(FLAVOR)]", "The `flavor` attribute requires an argument.", "FLAVOR"},
      {"#[rillo::main(r#Flavor = \"multi_thread\")]", (std::string("Unknown attribute r#flavor") + UNKNOWN).c_str(),
       "r#Flavor = \"multi_thread\""},
      {"#[rillo::main(r#multi_thread)]", (std::string("Unknown attribute r#multi_thread") + UNKNOWN).c_str(),
       "r#multi_thread"},
      {"#[rillo::main(flavor(\"current_thread\"))]", "Unknown attribute inside the macro",
       "flavor(\"current_thread\")"},
      {"#[rillo::main(flavor = \"nope\", bogus)]",
       "No such runtime flavor `nope`. The runtime flavors are `current_thread` and `multi_thread`.", "\"nope\""},
      {"#[rillo::main(FLAVOR = \"Multi_Thread\")]",
       "No such runtime flavor `Multi_Thread`. The runtime flavors are `current_thread` and `multi_thread`.",
       "\"Multi_Thread\""},
  });
}

// A repeated option is refused before its value is parsed: the second `worker_threads = "x"` is
// reported as set multiple times, not as a bad integer. The blame falls on the later value. Names
// are already in lower case by then, so `Flavor` repeats `flavor`.
TEST(EntryArguments, ValueAndCombinationErrors) {
  // Zero is judged by value, so `0x0_0usize` is refused like `0`. The number of 21 digits exceeds
  // the largest 64-bit value, 18446744073709551615. Setting `start_paused` at all needs the
  // current-thread flavor, so even `false` is refused with `multi_thread`. The flavor is settled
  // before the combinations: without the feature, `main(start_paused = true)` reports the
  // unavailable default and not the misplaced option.
  expect_errors({
      {"#[rillo::main(worker_threads = 2, worker_threads = 3)]", "`worker_threads` set multiple times.", "3"},
      {"#[rillo::main(worker_threads = 2, worker_threads = \"x\")]", "`worker_threads` set multiple times.",
       "\"x\""},
      {"#[rillo::main(flavor = \"multi_thread\", Flavor = \"multi_thread\")]", "`flavor` set multiple times.",
       "\"multi_thread\""},
      {"#[rillo::test(start_paused = true, start_paused = 1)]", "`start_paused` set multiple times.", "1"},
      {"#[rillo::main(crate = \"a\", crate = \"b\")]", "`crate` set multiple times.", "\"b\""},
      {"#[rillo::main(worker_threads = 0)]", "`worker_threads` may not be 0.", "0"},
      {"#[rillo::main(worker_threads = 0x0_0usize)]", "`worker_threads` may not be 0.", "0x0_0usize"},
      {"#[rillo::main(worker_threads = 123456789012345678901)]",
       "Failed to parse value of `worker_threads` as integer: number too large to fit in target type",
       "123456789012345678901"},
      {"#[rillo::main(worker_threads = \"4\")]", "Failed to parse value of `worker_threads` as integer.", "\"4\""},
      {"#[rillo::main(worker_threads = 4.0)]", "Failed to parse value of `worker_threads` as integer.", "4.0"},
      {"#[rillo::test(start_paused = 1)]", "Failed to parse value of `start_paused` as bool.", "1"},
      {"#[rillo::test(start_paused = \"true\")]", "Failed to parse value of `start_paused` as bool.", "\"true\""},
      {"#[rillo::main(flavor = b\"multi_thread\")]", "Failed to parse value of `flavor` as string.",
       "b\"multi_thread\""},
      {"#[rillo::main(flavor = 1)]", "Failed to parse value of `flavor` as string.", "1"},
      {"#[rillo::main(flavor = \"single_thread\")]",
       "The single threaded runtime flavor is called `current_thread`.", "\"single_thread\""},
      {"#[rillo::main(flavor = \"basic_scheduler\")]",
       "The `basic_scheduler` runtime flavor has been renamed to `current_thread`.", "\"basic_scheduler\""},
      {"#[rillo::main(flavor = \"threaded_scheduler\")]",
       "The `threaded_scheduler` runtime flavor has been renamed to `multi_thread`.", "\"threaded_scheduler\""},
      {"#[rillo::main(crate = \"a b\")]", "Failed to parse value of `crate` as path: \"a b\"", "\"a b\""},
      {"#[rillo::main(crate = \"a::\")]", "Failed to parse value of `crate` as path: \"a::\"", "\"a::\""},
      {"#[rillo::main(crate = \"\")]", "Failed to parse value of `crate` as path: \"\"", "\"\""},
      {"#[rillo::main(crate = \"'\")]", "Failed to parse value of `crate` as path: \"'\"", "\"'\""},
      {"#[rillo::main(crate = 5)]", "Failed to parse value of `crate` as path.", "5"},
      {"#[rillo::test(worker_threads = 2)]",
       "The `worker_threads` option requires the `multi_thread` runtime flavor. Use `#[rillo::test(flavor = "
       "\"multi_thread\")]`",
       "2"},
      {"#[rillo::main(flavor = \"current_thread\", worker_threads = 2)]",
       "The `worker_threads` option requires the `multi_thread` runtime flavor. Use `#[rillo::main(flavor = "
       "\"multi_thread\")]`",
       "2"},
      {"#[rillo::main(start_paused = true)]",
       "The `start_paused` option requires the `current_thread` runtime flavor. Use `#[rillo::main(flavor = "
       "\"current_thread\")]`",
       "true"},
      {"#[rillo::test(flavor = \"multi_thread\", start_paused = false)]",
       "The `start_paused` option requires the `current_thread` runtime flavor. Use `#[rillo::test(flavor = "
       "\"current_thread\")]`",
       "false"},
      {"#[rillo::main]", "The default runtime flavor is `multi_thread`, but the `rt-multi-thread` feature is disabled.",
       "<call site>", false},
      {"#[rillo::main(start_paused = true)]",
       "The default runtime flavor is `multi_thread`, but the `rt-multi-thread` feature is disabled.", "<call site>",
       false},
      {"#[rillo::main(flavor = \"multi_thread\")]",
       "The runtime flavor `multi_thread` requires the `rt-multi-thread` feature.", "<call site>", false},
      {"#[rillo::test(flavor = \"multi_thread\")]",
       "The runtime flavor `multi_thread` requires the `rt-multi-thread` feature.", "<call site>", false},
  });
}

// Accepted options: the builder calls that the expansion makes.
TEST(EntryArguments, AcceptedOptionsShapeTheBuilder) {
  // Integers come out in decimal with a `usize` suffix, whatever their spelling: `0x10` gives
  // `16usize`, `4u8` gives `4usize` and `1_000` gives `1000usize`. A `crate` value replaces the
  // root of the path, leading colons included. Rows without the multi-thread runtime pass because
  // their flavor, chosen or default, is `current_thread`.
  const struct {
    const char* attribute;
    bool multi_thread_available;
    const char* builder;  // from the path root to the last option call
  } cases[] = {
      {"#[rillo::main(worker_threads = 4)]", true, "rillo::runtime::Builder::new_multi_thread().worker_threads(4usize)"},
      {"#[rillo::main]", true, "rillo::runtime::Builder::new_multi_thread()"},
      {"#[rillo::main()]", true, "rillo::runtime::Builder::new_multi_thread()"},
      {"#[rillo::test]", false, "rillo::runtime::Builder::new_current_thread()"},
      {"#[rillo::main(flavor = \"current_thread\")]", false, "rillo::runtime::Builder::new_current_thread()"},
      {"#[rillo::main(Flavor = \"multi_thread\", WORKER_THREADS = 0x10,)]", true,
       "rillo::runtime::Builder::new_multi_thread().worker_threads(16usize)"},
      {"#[rillo::main(worker_threads = 4u8)]", true,
       "rillo::runtime::Builder::new_multi_thread().worker_threads(4usize)"},
      {"#[rillo::main(worker_threads = 1_000)]", true,
       "rillo::runtime::Builder::new_multi_thread().worker_threads(1000usize)"},
      {"#[rillo::main(flavor = r\"multi_thread\")]", true, "rillo::runtime::Builder::new_multi_thread()"},
      {"#[rillo::main(flavor = r#\"current_thread\"#)]", true, "rillo::runtime::Builder::new_current_thread()"},
      {"#[rillo::test(flavor = \"current_thread\", start_paused = true)]", true,
       "rillo::runtime::Builder::new_current_thread().start_paused(true)"},
      {"#[rillo::test(start_paused = false)]", false,
       "rillo::runtime::Builder::new_current_thread().start_paused(false)"},
      {"#[rillo::main(crate = \"::rillo\")]", true, "::rillo::runtime::Builder::new_multi_thread()"},
      {"#[rillo::main(crate = \"a::b\", flavor = \"current_thread\")]", true,
       "a::b::runtime::Builder::new_current_thread()"},
      {"#[rillo::main(flavor = \"multi_thread\", worker_threads = 18446744073709551615)]", true,
       "rillo::runtime::Builder::new_multi_thread().worker_threads(18446744073709551615usize)"},
  };
  for (const auto& c : cases) {
    Lexed lexed(std::string(c.attribute) + "\nasync fn f() { g().await; }");
    Outcome outcome = expand(lexed, c.multi_thread_available);
    EXPECT_EQ(outcome.message, "") << c.attribute;
    std::string code = shape(outcome.code);
    // Both sides go through shape, so spacing in a row doesn't matter; the part added by hand must
    // already be in that form. Having enable_all directly after the chain proves that no further
    // option call was made: for a bare `#[rillo::main]` nothing may stand between new_multi_thread
    // and enable_all.
    std::string builder = shape(std::string_view(c.builder)) + " . enable_all ( )";
    // The leading `return` pins the start of the path. Without it a row that expects
    // `rillo::runtime` would also be found inside `::rillo::runtime`.
    EXPECT_NE(code.find("return " + builder), std::string::npos) << c.attribute << "\n" << code;
  }
}

}  // namespace
}  // namespace rillo::entry
