// Token trees built straight from the bytes, through every macro of the table.
#include "fail.h"
#include "runners.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rillo::fuzz::abort_on(rillo::fuzz::run_trees({data, size}));
  return 0;
}
