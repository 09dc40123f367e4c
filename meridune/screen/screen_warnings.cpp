#include "meridune/screen/screen_warnings.h"

#include "meridune/script/exit_script.h"
#include "meridune/script/fatal_stop.h"
#include "meridune/script/message_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "platform/program.h"

namespace meridune {

namespace {

// The warning opens a box of its own; should that one fail too, the text goes to the console and
// the run ends rather than asking again.
bool Warning = false;

constexpr int kUnableToSetUpWindow = 152;
constexpr int kCannotDisplayMenu = 65;

void Warn(int message) {
  if (Warning) StopWithConsoleText("\n" + MessageText(kUnableToSetUpWindow) + "\n", ScriptExitCode(31));
  struct Raised {
    Raised() { Warning = true; }
    ~Raised() { Warning = false; }
  } raised;
  AskContinueAfterWarning(MessageText(message), ScriptPosition.CurrentLine + 1);
}

}  // namespace

void StopUnableToSetUpWindow() {
  Warn(kUnableToSetUpWindow);
  pc::EndProgram(ScriptExitCode(31));
}

void StopScriptUnableToSetUpWindow() {
  Warn(kUnableToSetUpWindow);
  ExitScript(false);
}

void StopCannotDisplayMenu() {
  Warn(kCannotDisplayMenu);
  pc::EndProgram(ScriptExitCode(31));
}

}  // namespace meridune
