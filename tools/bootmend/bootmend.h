// bootmend's DOS main: the command line, C:\WILDDEL.Y and the choice of mode.
#pragma once
#include "platform/program.h"

namespace bootmend {

// The exit code: 1 done, 2 CONFIG.SYS needs a reboot (or CONFIG.SYS mode failed), 255 too few
// arguments (or AUTOEXEC.BAT mode failed).
int BootmendMain(const pc::DosCommandLine& commandLine);

}  // namespace bootmend
