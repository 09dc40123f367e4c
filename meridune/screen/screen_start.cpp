/*
 * Ends the run's use of the screen: ExitCleanup restores it first and writes the remaining texts
 * afterwards, since a later restore could wipe them out. The page file and its directory are
 * removed as the last step.
 */
#include "meridune/screen/screen_start.h"

#include "meridune/script/checked_alloc.h"
#include "meridune/screen/page_file.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/fatal_stop.h"
#include "meridune/script/language_module.h"
#include "meridune/script/script_reader.h"
#include "meridune/screen/critical_error.h"
#include "meridune/machine/hardware_profile.h"
#include "platform/bios/keyboard.h"
#include "platform/dos/console.h"

namespace meridune {

void MarkScreenUsed() { ScreenRunState.ScreenDrawn = true; }

void ExitCleanup() {
  // Keys typed ahead are discarded, so they do not end up at the DOS prompt.
  pc::bios::FlushKeyboard();
  RestoreScreenAtExit();
  if (!PendingFatalText.empty()) pc::dos::ConsoleWrite(PendingFatalText);
  // Emptied once written, so that another call does not print it twice.
  PendingFatalText.clear();
  // A full window stack is reported as lack of memory too; the text was fetched while there was
  // memory for it.
  if ((OutOfMemory || WindowingState.WindowStackFull) && LanguageModule.ModuleLoaded) {
    for (const std::string& line : ScriptSources.OutOfMemoryText) pc::dos::ConsoleWrite("\n" + line);
    pc::dos::ConsoleWrite("\n");
  }
  // Both flags are cleared whether or not the text could be shown, so the report is not repeated.
  OutOfMemory = false;
  WindowingState.WindowStackFull = false;
  if (!Screen.ExitMessage.empty()) pc::dos::ConsoleWrite("\n" + Screen.ExitMessage + "\n");
  pc::dos::ConsoleWrite("\n");
  if (IsDosPlatform()) RestoreBreakVector();
  RemovePageFiles();
}

}  // namespace meridune
