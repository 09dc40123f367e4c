// The main screen under every box (background, frame, the two title lines), the start of the
// windowing, and what the exit handler does with the screen.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace meridune {

struct ScreenRunStateRecord {
  std::uint16_t VideoSegment = 0xB800;  // fixed when the windowing starts
  bool ScreenDrawn = false;             // the exit handler puts the DOS screen back
  std::array<std::uint16_t, 2000> SavedDosScreen{};
  std::uint16_t SavedDosCursor = 0;  // 0040:0050, column low, row high
  bool ClearScreenOnExit = false;    // blank the screen at exit instead of restoring it
  bool OneMomentOn = true;           // the SetOneMoment setting
  bool OneMomentSilent = true;       // until the script runs, long operations show no box
};
extern ScreenRunStateRecord ScreenRunState;

// The texts and place of the critical-error popup, made ready while memory is certain.
struct CriticalErrorPopupRecord {
  std::string DoorText;         // message 41 with "%" where the drive letter goes
  int LetterIndex = -1;         // index of that "%"
  std::string EscapeText;       // message 206 centred within DoorText's length
  int Width = 0;
  int Left = 0;
};
extern CriticalErrorPopupRecord CriticalErrorPopup;

void DrawMainScreen();
void DrawMainFrame();
void InitWindowing();
void ShowOneMoment(bool on);

// Attribute bit 7 blinks (on) or gives bright backgrounds (off).
void SetBlinkMode(bool on);
// Sets HardwareProfile.AnsiLoaded when DOS output obeys the cursor-position sequence.
void DetectAnsiDriver();

// The screen steps of the exit: the DOS screen back (or a blank one), blinking on, cursor shown.
void RestoreScreenAtExit();

}  // namespace meridune
