#include "entry/runtime_flavor.h"

namespace rillo::entry {

std::variant<RuntimeFlavor, std::string> runtime_flavor_from_str(std::string_view text) {
  if (text == "current_thread") return RuntimeFlavor::CurrentThread;
  if (text == "multi_thread") return RuntimeFlavor::MultiThread;
  if (text == "single_thread") return std::string("The single threaded runtime flavor is called `current_thread`.");
  if (text == "basic_scheduler") {
    return std::string("The `basic_scheduler` runtime flavor has been renamed to `current_thread`.");
  }
  if (text == "threaded_scheduler") {
    return std::string("The `threaded_scheduler` runtime flavor has been renamed to `multi_thread`.");
  }
  return "No such runtime flavor `" + std::string(text) +
         "`. The runtime flavors are `current_thread` and `multi_thread`.";
}

}  // namespace rillo::entry
