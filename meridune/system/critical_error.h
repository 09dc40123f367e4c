// The critical-error (INT 24h) and Ctrl-Break (INT 23h, 1Bh) handlers that start-up installs.
#pragma once

namespace meridune {

void InstallCriticalErrorHandler();
void InstallBreakHandlers();

}  // namespace meridune
