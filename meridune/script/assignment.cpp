#include "meridune/script/assignment.h"

namespace meridune {

// The variable tables are not built yet, so there is no variable to assign.
void AssignUserVariable() {}

}  // namespace meridune
