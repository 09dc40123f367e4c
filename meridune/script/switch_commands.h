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

void HandleSetAllowEscape();
void HandleSetAllowExit();
void HandleSetCheckMarks();
void HandleSetClearScreenOnExit();
void HandleSetCreateDirectorySignal();
void HandleSetReadOnlyInquiry();
void HandleDirectoryInquiry();
void HandleSetBackupModeTo();
void HandleSetCompletionStatusTo();
void HandleNoSysFileConfirmation();

}  // namespace meridune
