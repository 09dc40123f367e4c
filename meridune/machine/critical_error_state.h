// What the critical-error handler keeps between calls, and its popup switch: the drive probes of
// detection turn the popup off, and read whether an error happened.
#pragma once
#include <array>
#include <cstdint>

#include "platform/bios/keyboard.h"

namespace meridune {

inline constexpr int kCriticalBoxTop = 10;  // the box covers screen rows 10 to 13
inline constexpr int kCriticalBoxRows = 4;

struct CriticalErrorStateRecord {
  std::uint8_t ConsecutiveErrorCount = 0;  // calls since the last box or the last retry chosen in it
  std::uint8_t CriticalErrorOccurred = 0;  // set at every call; cleared by the code that reads it
  std::uint8_t PopupEnabled = 1;
  std::uint8_t LastErrorFlags = 0;  // AH of the call that opened the box (bit 7: not a disk error)
  std::uint8_t LastErrorDrive = 0;  // AL of that call, 0 = A
  int BoxColumn = 0;                // copied from the windowing's preparation at each box
  int BoxWidth = 0;
  // The cells under the box while it is shown, and the attributes under its shadow.
  std::array<std::uint16_t, kCriticalBoxRows * 80> SavedCells{};
  std::array<std::uint8_t, 80 + 4> ShadowAttributes{};
  pc::bios::BreakHandler SavedBreakVector;  // INT 1Bh as start-up found it
};
extern CriticalErrorStateRecord CriticalErrorState;

// Switched off around drive probes, which only want to learn that an error happened.
void SetCriticalErrorPopup(std::uint8_t on);

}  // namespace meridune
