/*
 * Holds the throw that Result's accessors reach when misused, outside the template.
 */
#include "diag/result.h"

#include <stdexcept>

namespace rillo {

void contract_failure(const char* what) { throw std::logic_error(what); }

}  // namespace rillo
