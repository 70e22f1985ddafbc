// Arbitrary bytes as source text, through the lexer.
#include "fail.h"
#include "runners.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  rillo::fuzz::abort_on(rillo::fuzz::run_lexer({data, size}));
  return 0;
}
