// The critical-error (INT 24h) and Ctrl-Break (INT 23h, 1Bh) handlers that start-up installs.
#pragma once
#include "meridune/machine/critical_error_state.h"
#include "platform/dos/dos.h"

namespace meridune {

// DOS calls it inside a failing disk or device operation; the answer says what the call does next.
pc::dos::CriticalAnswer CriticalErrorHandler(const pc::dos::CriticalError& error);
void InstallCriticalErrorHandler();

// Breaks are ignored: quitting goes through the engine's own keys.
void BreakHandler();
void InstallBreakHandlers();
// The exit handler puts INT 1Bh back; DOS restores INT 23h itself when the program ends.
void RestoreBreakVector();

}  // namespace meridune
