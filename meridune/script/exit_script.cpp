#include "meridune/script/exit_script.h"

#include "meridune/script/run_settings.h"
#include "platform/program.h"

namespace meridune {

// The reminders (installation unfinished, files still queued, reboot) need the message boxes and
// come with them.
void ExitScript(bool) { pc::EndProgram(ScriptExitCode(0)); }

}  // namespace meridune
