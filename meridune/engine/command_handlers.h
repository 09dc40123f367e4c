// The command table's bindings: the handler of each command index 0-174. An empty entry is a
// command with no run-time action: the dispatcher's default chain runs.
#pragma once
#include "meridune/script/interpreter.h"

namespace meridune {

// Fills the interpreter's CommandHandlers.
void BindCommandHandlers();

}  // namespace meridune
