#include "meridune/screen/screen_start.h"

#include "meridune/script/fatal_stop.h"
#include "platform/dos/console.h"

namespace meridune {

void MarkScreenUsed() { ScreenRunState.ScreenDrawn = true; }

// Without message boxes no question can be put: the answer is no.
bool AskYesNo(int, int, std::string_view, std::string_view) { return false; }

// The keyboard flush, the exit message, the break vector and the page file come with the exit
// handler's own issue; the screen is put back here.
void ExitCleanup() {
  RestoreScreenAtExit();
  if (!PendingFatalText.empty()) pc::dos::ConsoleWrite(PendingFatalText);
  PendingFatalText.clear();
}

}  // namespace meridune
