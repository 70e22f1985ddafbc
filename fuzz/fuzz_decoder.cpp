// Arbitrary bytes as the bridge's wire encoding: through the decoder and the
// C ABI of every macro.
#include "fail.h"
#include "runners.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rillo::fuzz::abort_on(rillo::fuzz::run_decoder({data, size}));
  return 0;
}
