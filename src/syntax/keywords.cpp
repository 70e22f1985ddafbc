#include "syntax/keywords.h"

namespace rillo::syntax {

bool at_lone_colon(const Cursor& cursor) { return cursor.at_punct(':') && !cursor.at_joint_puncts("::"); }

}  // namespace rillo::syntax
