#include "meridune/script/value_functions.h"

namespace meridune {

// The value-function table is not built yet: no name is found.
bool ReplaceFirstValueFunction(std::string&) { return false; }

}  // namespace meridune
