// Starting programs on the emulated PC.
#pragma once
#include <string_view>

namespace pc::dos {

// The C runtime's system(): runs the machine's COMSPEC with "/c commandLine" and returns its exit
// code, or -1 when the command processor cannot be started. Never a host shell.
int RunShellCommand(std::string_view commandLine);

}  // namespace pc::dos
