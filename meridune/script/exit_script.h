// The orderly end of a run: closing reminders, then the script's exit code.
#pragma once

namespace meridune {

[[noreturn]] void ExitScript(bool quietly);

}  // namespace meridune
