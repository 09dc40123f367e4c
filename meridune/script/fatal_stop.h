// Fatal stops that report on the console. While the windows are up the text would be drawn under
// them and lost, so it is held until the exit handler has put the DOS screen back.
#pragma once
#include <string>

namespace meridune {

// Text that the exit handler prints once the DOS screen is restored.
extern std::string PendingFatalText;

// Prints (or holds) text and ends the run with exitCode.
[[noreturn]] void StopWithConsoleText(const std::string& text, int exitCode);

// "\nError Code %d\n" and the exit code.
[[noreturn]] void StopWithErrorCode(int errorCode, int exitCode);

}  // namespace meridune
