// The script commands that set one switch of the run from a choice of words, and SetLogFileTo.
#pragma once

namespace meridune {

void HandleLogging();
void HandleSetTraceMode();
void HandleSetBetaTestMode();
void HandleSetDirectVideo();
void HandleSetDisplayModeTo();
void HandleSetSound();
void HandleSetLogFileTo();

}  // namespace meridune
