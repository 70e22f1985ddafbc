/*
 * Runs two string functions over tables of inputs with their exact results: the parser of runtime
 * flavor names and the UTF-8 lowercasing. Each table is looped over inside one test, so the input
 * is streamed into the failure message to tell which row broke.
 */
#include <gtest/gtest.h>

#include "entry/runtime_flavor.h"
#include "text/lower_case.h"

namespace rillo::entry {
namespace {

TEST(RuntimeFlavor, NamesAreComparedExactly) {
  const Span span = Span::from_handle(7);
  EXPECT_EQ(runtime_flavor_from_str("current_thread", span).value(), RuntimeFlavor::CurrentThread);
  EXPECT_EQ(runtime_flavor_from_str("multi_thread", span).value(), RuntimeFlavor::MultiThread);
  const struct {
    const char* text;
    const char* message;
  } errors[] = {
      {"single_thread", "The single threaded runtime flavor is called `current_thread`."},
      {"basic_scheduler", "The `basic_scheduler` runtime flavor has been renamed to `current_thread`."},
      {"threaded_scheduler", "The `threaded_scheduler` runtime flavor has been renamed to `multi_thread`."},
      {"Current_Thread",
       "No such runtime flavor `Current_Thread`. The runtime flavors are `current_thread` and `multi_thread`."},
      {"single_threaded",
       "No such runtime flavor `single_threaded`. The runtime flavors are `current_thread` and `multi_thread`."},
      {"", "No such runtime flavor ``. The runtime flavors are `current_thread` and `multi_thread`."},
  };
  for (const auto& c : errors) {
    Result<RuntimeFlavor> result = runtime_flavor_from_str(c.text, span);
    ASSERT_FALSE(result.ok()) << c.text;
    // The expected error is built at the span that was passed in, since a bad name is to be blamed
    // on the place the caller names.
    EXPECT_EQ(result.error(), MacroError::at(span, c.message));
  }
  static_assert(sizeof(RuntimeFlavor) == 1);
}

TEST(LowerCase, MapsEachCharacter) {
  // Lowering may change the byte length: the Kelvin sign goes from three bytes to one, and `İ`
  // from two to three because a combining dot follows the `i`. The last row splits its literals
  // because a hex escape swallows following hex digits, and `A` is one.
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"WORKER_Threads", "worker_threads"},
      {"crate", "crate"},
      {"Ärger_ÖL", "ärger_öl"},
      {"ΣΊΣΥΦΟΣ", "σίσυφοσ"},  // no final-sigma rule needed for option names
      {"ПРИВЕТ_Ёж", "привет_ёж"},
      {"ĀĂĹŸ", "āăĺÿ"},
      {"ǄȀᎠＡ𐐀", "ǆȁꭰａ𐐨"},  // titlecase digraphs, Latin Extended-B, Cherokee, fullwidth, Deseret
      {"\xE2\x84\xAA", "k"},  // the Kelvin sign lowers to ASCII
      {"İ", "i\xCC\x87"},
      {"日本_x", "日本_x"},
      {"\xFF" "A", "\xFF" "a"},  // not UTF-8: kept byte by byte
  };
  for (const auto& c : cases) EXPECT_EQ(unicode::lower_case(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace rillo::entry
