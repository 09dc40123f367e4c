#include "meridune/system/critical_error.h"

#include "platform/dos/dos.h"

namespace meridune {

CriticalErrorStateRecord CriticalErrorState;

namespace {

constexpr std::uint8_t kSilentRetries = 15;

// Brief failures are retried silently; a lasting one fails the call. The box that asks the user
// at the fifteenth call comes with the windowing's critical-error popup; until then, and whenever
// the popup is off, the call fails.
pc::dos::CriticalAnswer CriticalErrorHandler(const pc::dos::CriticalError& error) {
  CriticalErrorStateRecord& s = CriticalErrorState;
  ++s.ConsecutiveErrorCount;
  s.CriticalErrorOccurred = 1;
  if (s.ConsecutiveErrorCount < kSilentRetries) return pc::dos::CriticalAnswer::kRetry;
  s.LastErrorFlags = error.ah;
  s.LastErrorDrive = error.drive;
  s.ConsecutiveErrorCount = 0;
  return pc::dos::CriticalAnswer::kFail;
}

}  // namespace

void InstallCriticalErrorHandler() { pc::dos::SetCriticalErrorHandler(CriticalErrorHandler); }

// Breaks do not reach the engine until the break handlers come; the emulated PC's default applies.
void InstallBreakHandlers() {}

void SetCriticalErrorPopup(std::uint8_t on) { CriticalErrorState.PopupEnabled = on; }

}  // namespace meridune
