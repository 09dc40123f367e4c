/*
 * Ends the program with a last text, written to the console at once or, while WindowingUp is set,
 * kept in PendingFatalText.
 */
#include "meridune/script/fatal_stop.h"

#include "meridune/script/windowing_state.h"
#include "platform/dos/console.h"
#include "platform/program.h"

namespace meridune {

std::string PendingFatalText;

void StopWithConsoleText(const std::string& text, int exitCode) {
  if (WindowingUp) {
    // Appended, so text already held is not lost.
    PendingFatalText += text;
  } else {
    pc::dos::ConsoleWrite(text);
  }
  pc::EndProgram(exitCode);
}

void StopWithErrorCode(int errorCode, int exitCode) {
  StopWithConsoleText("\nError Code " + std::to_string(errorCode) + "\n", exitCode);
}

}  // namespace meridune
