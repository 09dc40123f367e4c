#include "meridune/script/variable_reporters.h"

#include <string>

#include "meridune/script/exit_script.h"
#include "meridune/script/fatal_stop.h"
#include "meridune/script/variables.h"
#include "meridune/script/windowing_state.h"
#include "platform/dos/console.h"

namespace meridune {

namespace {

constexpr int VariableErrorExitCode = 31;  // fixed: an assigned exit code does not replace it

}  // namespace

void ReportNamedErrorAndStop(int errorNumber, std::string_view name, int line) {
  std::string text = "\nError line " + std::to_string(line) + ": (" + std::string(name) +
                     "): " + std::to_string(2000 + errorNumber);
  if (WindowingUp) {
    ShowAttentionBoxAndWait({text.substr(1)});
    ExitScript(false);
  }
  StopWithConsoleText(text, VariableErrorExitCode);
}

// The question whether to go on comes with the boxed warnings; until then the box only waits.
void ReportNamedWarning(int errorNumber, std::string_view name, int line) {
  std::string text = "\n(" + std::string(name) + "): " + std::to_string(2000 + errorNumber) +
                     " on line " + std::to_string(line);
  if (WindowingUp) {
    ShowAttentionBoxAndWait({text.substr(1)});
  } else {
    pc::dos::ConsoleWrite(text);
  }
  ++VariableTables.DefinitionErrorCount;
}

}  // namespace meridune
