/*
 * Draws the framed main screen with its two title lines, starts the windowing and undoes it at
 * exit. InitWindowing settles the colours first, then keeps a copy of the DOS screen and cursor,
 * and only after that probes the console and draws. RestoreScreenAtExit relies on that copy and on
 * the ScreenDrawn flag set by DrawMainScreen. ScreenRunState carries this state between the two
 * ends.
 */
#include "meridune/screen/main_screen.h"

#include <algorithm>

#include "meridune/screen/screen_cells.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/compiler.h"
#include "meridune/script/message_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/windowing_state.h"
#include "meridune/machine/hardware_profile.h"
#include "platform/bios/clock.h"
#include "platform/bios/ports.h"
#include "platform/bios/video.h"
#include "platform/dos/console.h"

namespace meridune {

ScreenRunStateRecord ScreenRunState;
CriticalErrorPopupRecord CriticalErrorPopup;

namespace {

// A 10-character title starts at column (80 - 10) / 2 = 35; one longer than the row is cut to 80
// and starts at column 0. An empty title leaves the frame line unbroken.
void DrawTitle(int row, const std::string& text, std::uint16_t attr) {
  if (text.empty()) return;
  int length = static_cast<int>(std::min<std::size_t>(text.size(), kScreenColumns));
  WriteScreenText(ScreenPosition(row, (kScreenColumns - length) / 2), text.substr(0, static_cast<std::size_t>(length)), attr);
}

void PrepareCriticalErrorPopup() {
  CriticalErrorPopupRecord& p = CriticalErrorPopup;
  const int frame = Screen.PopupBorderStyle != kFrameNone ? 2 : 0;
  // A translated message may be longer than the screen: the box is at most 80 columns wide.
  const std::size_t room = static_cast<std::size_t>(kScreenColumns - frame);
  // Passing "%" as the argument leaves a findable mark in the finished text. LetterIndex becomes
  // -1 when the text has no such mark or the cut removed it, so users of the index must test for
  // that.
  p.DoorText = MessageText(41, {"%"}).substr(0, room);
  std::size_t percent = p.DoorText.find('%');
  p.LetterIndex = percent == std::string::npos ? -1 : static_cast<int>(percent);
  std::string escape = MessageText(206);
  // The popup is written raw, so the centring prefix gives way to leading blanks.
  if (escape.size() >= 2 && escape[0] == '.' && (escape[1] == 'c' || escape[1] == 'C')) escape.erase(0, 2);
  // A 20-character text under a 40-character DoorText gets 10 leading blanks. A text as long or
  // longer gets none, which also keeps the unsigned subtraction from wrapping.
  std::size_t pad = escape.size() < p.DoorText.size() ? (p.DoorText.size() - escape.size()) / 2 : 0;
  p.EscapeText = (std::string(pad, ' ') + escape).substr(0, room);
  p.Width = static_cast<int>(p.DoorText.size()) + frame;
  // A width of 42 starts at column 19, and the full width of 80 at column 0.
  p.Left = 40 - p.Width / 2;
}

}  // namespace

void DrawMainFrame() {
  FrameChars f = FrameCharsOf(Screen.MainBorderStyle, Screen.BackgroundChar);
  const std::uint16_t attr = Screen.ScreenAttr;
  // The end position of a fill is exclusive: the corners below fill one cell by ending one column
  // further. Edges come first because the corners and then the titles are written over them.
  FillScreenCells(ScreenPosition(0, 1), ScreenPosition(0, 79), f[kFrameH], attr);
  FillScreenCells(ScreenPosition(24, 1), ScreenPosition(24, 79), f[kFrameH], attr);
  FillScreenColumn(ScreenPosition(1, 0), ScreenPosition(24, 0), f[kFrameV], attr);
  FillScreenColumn(ScreenPosition(1, 79), ScreenPosition(24, 79), f[kFrameV], attr);
  FillScreenCells(ScreenPosition(0, 0), ScreenPosition(0, 1), f[kFrameTopLeft], attr);
  FillScreenCells(ScreenPosition(0, 79), ScreenPosition(0, 80), f[kFrameTopRight], attr);
  FillScreenCells(ScreenPosition(24, 0), ScreenPosition(24, 1), f[kFrameBottomLeft], attr);
  FillScreenCells(ScreenPosition(24, 79), ScreenPosition(24, 80), f[kFrameBottomRight], attr);
  DrawTitle(0, Screen.TopLineText, Screen.TopLineAttr);
  DrawTitle(24, Screen.BottomLineText, Screen.BottomLineAttr);
}

void DrawMainScreen() {
  FillScreenCells(0, kScreenCells, Screen.BackgroundChar, Screen.ScreenAttr);
  DrawMainFrame();
  MoveCursorTo(1, 1);
  ScreenRunState.ScreenDrawn = true;
}

void SetBlinkMode(bool on) {
  // On a colour CGA the mode register is written directly; 0x29 and 0x09 differ only in bit 5,
  // which enables blinking. Other adapters go through the BIOS.
  if (HardwareProfile.IsCga && HardwareProfile.ColourAdapter) {
    pc::bios::WritePort(0x3D8, on ? 0x29 : 0x09);
  } else {
    pc::bios::SetBlinkIntensity(on);
  }
}

void DetectAnsiDriver() {
  MoveCursorTo(1, 1);
  pc::dos::ConsoleWrite("\x1B[9;9H");
  // A console driver that knows the sequence moves the cursor to row 9. Without one the bytes are
  // printed as plain text and the cursor stays near the top, so a row above 3 tells the two apart.
  HardwareProfile.AnsiLoaded = GetCursorRow() > 3 ? 1 : 0;
}

void InitWindowing() {
  ScreenSettings& s = Screen;
  // The segment is chosen before ForceMonochrome clears ColourAdapter, so a colour card run in
  // monochrome is still addressed at 0xB800.
  ScreenRunState.VideoSegment = HardwareProfile.ColourAdapter ? 0xB800 : 0xB000;
  if (RunSettings.ForceMonochrome) HardwareProfile.ColourAdapter = 0;
  const bool colour = HardwareProfile.ColourAdapter != 0;
  if (!colour) s.ScreenAttr = s.BottomLineAttr = s.TopLineAttr = s.AttentionAttr = s.PopupAttr = 0x0700;
  SetBlinkMode(false);

  // The copy must be taken before DetectAnsiDriver, which moves the cursor and may leave its
  // sequence on the screen as text.
  ReadScreenCells(0, ScreenRunState.SavedDosScreen);
  ScreenRunState.SavedDosCursor = pc::bios::ReadBiosDataWord(0x50);

  // TopLineAttr is left out, so in monochrome the top title keeps 0x0700 while these become
  // bright.
  if (!colour) s.ScreenAttr = s.BottomLineAttr = s.AttentionAttr = s.PopupAttr = 0x0F00;
  // The mask clears the top bit of each attribute, turning 0x9F00 into 0x1F00.
  if (HardwareProfile.IsCga) {
    for (std::uint16_t* attr : {&s.ScreenAttr, &s.BottomLineAttr, &s.TopLineAttr, &s.AttentionAttr,
                                &s.PopupAttr, &s.ShadowAttr})
      *attr &= 0x7F00;
  }
  DetectAnsiDriver();
  // Drawing after the probe covers whatever it printed. When the drawing is delayed, ScreenDrawn
  // stays false and an exit before the first draw leaves the DOS screen as it is.
  if (!CompilerState.DelayScreenDraw) DrawMainScreen();
  PrepareCriticalErrorPopup();
  WindowingUp = true;
}

// Calls come in pairs: the closing call pops whatever window is on top, so any window opened in
// between must be gone by then, and the two settings must not change between the calls.
void ShowOneMoment(bool on) {
  if (ScreenRunState.OneMomentSilent || !ScreenRunState.OneMomentOn) return;
  if (!on) {
    PopWindow();
    return;
  }
  OpenMessageBox(-1, -1, {MessageText(58)}, Screen.PopupAttr);
  // Integer division gives 13 ticks, about 0.7 seconds, so the box can be read even when the work
  // that follows is quick.
  const int32_t ticks = 750 / 55;
  pc::bios::WaitUntilTick(pc::bios::ElapsedTicks() + ticks);
}

void RestoreScreenAtExit() {
  if (ScreenRunState.ScreenDrawn) {
    SetCursorVisible(false);
    if (ScreenRunState.ClearScreenOnExit) {
      FillScreenCells(0, kScreenCells, ' ', 0x0700);
      // The DOS prompt comes back in the top-left corner, whatever frame the script had.
      pc::bios::SetCursorPosition(0, 0);
    } else {
      WriteScreenCells(0, ScreenRunState.SavedDosScreen);
      // The high byte is the row and the low byte the column: 0x0C05 puts the cursor back at row
      // 12, column 5.
      std::uint16_t cursor = ScreenRunState.SavedDosCursor;
      pc::bios::SetCursorPosition(cursor >> 8, cursor & 0xFF);
    }
  }
  SetBlinkMode(true);
  SetCursorVisible(true);
  // The windowing is down: whatever is printed from here on goes to the DOS screen.
  WindowingUp = false;
  ScreenRunState.ScreenDrawn = false;
  // The cursor state returns to its start values, and the loop below empties each window record
  // until Depth is -1, the value for no open window.
  CursorState = CursorStateRecord{};
  while (WindowStack.Depth >= 0) WindowStack.Windows[static_cast<std::size_t>(WindowStack.Depth--)] = WindowRecord{};
}

}  // namespace meridune
