#include "platform/dos/exec.h"

namespace pc::dos {

// Programs cannot be started until program execution exists: the command processor cannot load.
int RunShellCommand(std::string_view) { return -1; }

}  // namespace pc::dos
