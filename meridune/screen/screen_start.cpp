#include "meridune/screen/screen_start.h"

#include "meridune/script/fatal_stop.h"
#include "platform/dos/console.h"

namespace meridune {

// The windowing issues fill these in; until then the engine stays on the DOS console.
void SetCursorVisible(bool) {}
void InitWindowing() {}
void MarkScreenUsed() {}

// Without message boxes no question can be put: the answer is no.
bool AskYesNo(int, int, std::string_view, std::string_view) { return false; }

void ExitCleanup() {
  if (!PendingFatalText.empty()) pc::dos::ConsoleWrite(PendingFatalText);
  PendingFatalText.clear();
}

}  // namespace meridune
