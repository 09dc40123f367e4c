#include "meridune/script/variables.h"

namespace meridune {

// No variable tables exist yet: there is no block to compile and no name can clash.
void CompileDefineVariables(bool) {}
void CheckNameNotVariable(int, std::string_view, int) {}
void ScanBuiltInVariableReferences(std::string_view, int) {}

}  // namespace meridune
