/*
 * Stops the process through the platform's trap; the message goes unused.
 */
#include "diag/result.h"

namespace rillo {

void contract_failure(const char*) { platform::trap(); }

}  // namespace rillo
