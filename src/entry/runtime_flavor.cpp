/*
 * Maps the text of a flavor option to its enum value, trying the two accepted names first, then
 * three outdated or mistaken ones whose errors name the replacement.
 */
#include "entry/runtime_flavor.h"

#include "base/string.h"

namespace rillo::entry {

Result<RuntimeFlavor> runtime_flavor_from_str(Str text, Span span) {
  if (text == "current_thread") return RuntimeFlavor::CurrentThread;
  if (text == "multi_thread") return RuntimeFlavor::MultiThread;
  if (text == "single_thread") {
    return MacroError::at(span, "The single threaded runtime flavor is called `current_thread`.");
  }
  if (text == "basic_scheduler") {
    return MacroError::at(span, "The `basic_scheduler` runtime flavor has been renamed to `current_thread`.");
  }
  if (text == "threaded_scheduler") {
    return MacroError::at(span, "The `threaded_scheduler` runtime flavor has been renamed to `multi_thread`.");
  }
  // The text is quoted as written, so `Multi_Thread` shows the case that kept it from matching.
  return MacroError::at(span, "No such runtime flavor `" + String(text) +
                                  "`. The runtime flavors are `current_thread` and `multi_thread`.");
}

}  // namespace rillo::entry
