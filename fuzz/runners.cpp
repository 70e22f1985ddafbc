#include "runners.h"

#include "tree_gen.h"

namespace rillo::fuzz {

Violation run_trees(Bytes bytes) {
  GeneratedCall call = generate_call(bytes);
  return check_every_macro(call.args, call.item);
}

}  // namespace rillo::fuzz
