#include "meridune/screen/screen_start.h"

#include "meridune/script/fatal_stop.h"
#include "platform/dos/console.h"

namespace meridune {

void MarkScreenUsed() { ScreenRunState.ScreenDrawn = true; }

// The keyboard flush, the exit message, the break vector and the page file come with the exit
// handler's own issue; the screen is put back here.
void ExitCleanup() {
  RestoreScreenAtExit();
  if (!PendingFatalText.empty()) pc::dos::ConsoleWrite(PendingFatalText);
  PendingFatalText.clear();
}

}  // namespace meridune
