// The dispatch table: the handler of each command index 0-174, in the command table's order. An
// empty entry is a command with no run-time action (yet): the dispatcher's default chain runs.
#pragma once
#include <array>

#include "meridune/script/command_table.h"

namespace meridune {

using CommandHandler = void (*)();

extern std::array<CommandHandler, LastHandlerIndex + 1> CommandHandlers;

}  // namespace meridune
