// Arguments and item lexed from arbitrary source, through every macro of the table.
#include "fail.h"
#include "runners.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rillo::fuzz::abort_on(rillo::fuzz::run_macros({data, size}));
  return 0;
}
