// Critical errors and the extended error of the last failed call, inside the DOS layer.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dos/dos.h"

namespace pc::dos {

// What the failing operation does after the handler answered (abort never comes back).
enum class CriticalOutcome : uint8_t { kRetry, kIgnore, kFail };

// DI codes of INT 24h.
enum CriticalCode : uint8_t {
  kCritWriteProtect = 0x00,
  kCritUnknownUnit = 0x01,
  kCritNotReady = 0x02,
  kCritCrc = 0x04,
  kCritSeek = 0x06,
  kCritSector = 0x08,
  kCritWriteFault = 0x0A,
  kCritReadFault = 0x0B,
  kCritGeneral = 0x0C,
};

// Asks the installed handler (or the default, fail) about a disk error on `drive` (0 = A:) and
// applies the DOS-version rules: before 3.10 there is no fail, which then ends the program as
// abort does. Records the event. The extended error is set to the code's DOS error.
CriticalOutcome RaiseCriticalError(uint8_t drive, bool write, uint8_t code);
// The DOS error a critical error code stands for (19, 21, 23, 31 ...).
uint16_t CriticalCodeError(uint8_t code);

// Sets the extended error for a failed call and returns its code, for `return Failed(kX);`.
uint16_t Failed(uint16_t code);

// Every critical error raised, in order, with the answer given (tests and the transcript read it).
struct CriticalEvent {
  uint8_t drive = 0;
  uint8_t code = 0;
  bool write = false;
  CriticalAnswer answer = CriticalAnswer::kFail;
};
const std::vector<CriticalEvent>& CriticalEvents();
void ClearCriticalEvents();

// The exit code a program ends with when a critical error is answered with abort (its parent is
// told the termination type kEndedByCriticalError).
inline constexpr int kCriticalAbortExitCode = 0;
// Consecutive retries of one failing operation after which it fails, so nothing spins forever.
inline constexpr int kRetryLimit = 1000;

}  // namespace pc::dos
