// The critical-error (INT 24h) and Ctrl-Break (INT 23h, 1Bh) handlers that start-up installs.
#pragma once
#include <cstdint>

namespace meridune {

struct CriticalErrorStateRecord {
  std::uint8_t ConsecutiveErrorCount = 0;
  std::uint8_t CriticalErrorOccurred = 0;  // set at every call; cleared by the code that reads it
  std::uint8_t PopupEnabled = 1;
  std::uint8_t LastErrorFlags = 0;
  std::uint8_t LastErrorDrive = 0;
};
extern CriticalErrorStateRecord CriticalErrorState;

void InstallCriticalErrorHandler();
void InstallBreakHandlers();
// Switched off around drive probes, which only want to learn that an error happened.
void SetCriticalErrorPopup(std::uint8_t on);

}  // namespace meridune
