#include "meridune/screen/screen_warnings.h"

#include "meridune/script/exit_script.h"
#include "meridune/script/fatal_stop.h"
#include "meridune/script/message_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/windowing_state.h"
#include "platform/dos/console.h"

namespace meridune {

namespace {

// The warning box with its question comes with the script warnings; until then the text is
// printed once the DOS screen is back, and the run ends as after the warning.
void Warn(const std::string& text) {
  if (WindowingUp) {
    PendingFatalText += text;
  } else {
    pc::dos::ConsoleWrite(text);
  }
}

std::string UnableText() { return "\n" + MessageText(152) + "\n"; }

}  // namespace

void StopUnableToSetUpWindow() { StopWithConsoleText(UnableText(), ScriptExitCode(31)); }

void StopScriptUnableToSetUpWindow() {
  Warn(UnableText());
  ExitScript(false);
}

}  // namespace meridune
