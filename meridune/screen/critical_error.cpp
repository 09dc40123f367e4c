#include "meridune/screen/critical_error.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "meridune/screen/main_screen.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/windowing_state.h"
#include "meridune/machine/hardware_profile.h"
#include "platform/bios/video.h"
#include "platform/dos/console.h"

namespace meridune {

namespace {

using pc::dos::CriticalAnswer;

constexpr std::uint8_t kSilentRetries = 15;
constexpr std::uint8_t kEsc = 0x1B;

// Texts end at '$', as DOS strings do.
constexpr std::string_view kNotDiskErrorText = "          A DOS critical error has occured$";
constexpr std::string_view kBetaLine1 = "     Code: __h   Class: __h  Action: __h  Locus: __h      $";
constexpr std::string_view kBetaLine2 = "    Diagnostic for beta testers only, Press any key      $";

// A cell outside the screen is never touched: the BIOS would clip it onto the last column.
bool OnScreen(int row, int column) {
  return row >= 0 && row < pc::bios::kRows && column >= 0 && column < pc::bios::kColumns;
}

std::uint16_t ExchangeCell(int row, int column, std::uint16_t cell) {
  pc::bios::SetCursorPosition(row, column);
  std::uint16_t old = pc::bios::ReadCharAttr();
  pc::bios::WriteCharAttr(static_cast<std::uint8_t>(cell & 0xFF), static_cast<std::uint8_t>(cell >> 8), 1);
  return old;
}

// The shadow's cells keep their characters; only the attributes change places.
std::uint8_t ExchangeAttribute(int row, int column, std::uint8_t attribute) {
  pc::bios::SetCursorPosition(row, column);
  std::uint16_t old = pc::bios::ReadCharAttr();
  pc::bios::WriteCharAttr(static_cast<std::uint8_t>(old & 0xFF), attribute, 1);
  return static_cast<std::uint8_t>(old >> 8);
}

// Swaps the box (and its shadow) with the screen: the first call shows it, the second takes it away.
void SwapBox() {
  CriticalErrorStateRecord& s = CriticalErrorState;
  const int left = s.BoxColumn, width = s.BoxWidth;
  for (int r = 0; r < kCriticalBoxRows; ++r)
    for (int c = 0; c < width; ++c) {
      std::uint16_t& saved = s.SavedCells[static_cast<std::size_t>(r * width + c)];
      if (OnScreen(kCriticalBoxTop + r, left + c)) saved = ExchangeCell(kCriticalBoxTop + r, left + c, saved);
    }
  if (Screen.ShadowsOn != 1) return;
  std::size_t i = 0;
  auto shadow = [&](int row, int column) {
    std::uint8_t& saved = s.ShadowAttributes[i++];
    if (OnScreen(row, column)) saved = ExchangeAttribute(row, column, saved);
  };
  for (int row = kCriticalBoxTop + 1; row < kCriticalBoxTop + kCriticalBoxRows; ++row) shadow(row, left + width);
  for (int column = left + 1; column <= left + width; ++column) shadow(kCriticalBoxTop + kCriticalBoxRows, column);
}

void BuildBox() {
  CriticalErrorStateRecord& s = CriticalErrorState;
  const bool framed = Screen.PopupBorderStyle != kFrameNone;
  FrameChars f = framed ? Screen.PopupFrameChars : FrameChars{' ', ' ', ' ', ' ', ' ', ' '};
  const std::uint16_t attr = Screen.AttentionAttr & 0xFF00;
  const int width = s.BoxWidth;
  auto row = [&](int r, std::uint8_t first, std::uint8_t middle, std::uint8_t last) {
    for (int c = 0; c < width; ++c) {
      std::uint8_t ch = c == 0 ? first : c == width - 1 ? last : middle;
      s.SavedCells[static_cast<std::size_t>(r * width + c)] = static_cast<std::uint16_t>(attr | ch);
    }
  };
  row(0, f[kFrameTopLeft], f[kFrameH], f[kFrameTopRight]);
  row(1, f[kFrameV], ' ', f[kFrameV]);
  row(2, f[kFrameV], ' ', f[kFrameV]);
  row(3, f[kFrameBottomLeft], f[kFrameH], f[kFrameBottomRight]);
  s.ShadowAttributes.fill(static_cast<std::uint8_t>(Screen.ShadowAttr >> 8));
}

// Writes a text inside the box from its second column, up to a NUL or a '$'. It is cut at the
// box's inner edge and padded with blanks there, so nothing spills past the saved cells and a
// longer line shown before on the same row leaves nothing behind.
void WriteBoxText(int row, std::string_view text) {
  const CriticalErrorStateRecord& s = CriticalErrorState;
  const int room = std::max(0, s.BoxWidth - 2);
  const std::uint8_t attr = static_cast<std::uint8_t>(Screen.AttentionAttr >> 8);
  std::size_t end = std::min(text.find_first_of(std::string_view("\0$", 2)), text.size());
  for (int i = 0; i < room; ++i) {
    const int column = s.BoxColumn + 1 + i;
    if (!OnScreen(row, column)) break;
    const std::uint8_t ch = static_cast<std::size_t>(i) < end ? static_cast<std::uint8_t>(text[static_cast<std::size_t>(i)]) : ' ';
    pc::bios::SetCursorPosition(row, column);
    pc::bios::WriteCharAttr(ch, attr, 1);
  }
}

// A key without echo; an extended key gives 0 first and its scan code at the second read.
std::uint8_t ReadAnswerKey() {
  std::uint8_t key = pc::dos::ConsoleReadNoEcho();
  if (key == 0) key = pc::dos::ConsoleReadNoEcho();
  return key;
}

void ShowBetaDiagnostic() {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const pc::dos::ExtendedError e = pc::dos::GetExtendedError();
  const std::uint8_t values[] = {static_cast<std::uint8_t>(e.code & 0xFF), e.errorClass, e.action, e.locus};
  std::string line(kBetaLine1);
  std::size_t at = 0;
  for (std::uint8_t v : values) {
    at = line.find("__", at);
    line[at] = kHex[v >> 4];
    line[at + 1] = kHex[v & 0x0F];
  }
  WriteBoxText(kCriticalBoxTop + 1, line);
  WriteBoxText(kCriticalBoxTop + 2, kBetaLine2);
  ReadAnswerKey();
}

std::string FirstLine() {
  const CriticalErrorStateRecord& s = CriticalErrorState;
  if (s.LastErrorFlags & 0x80) return std::string(kNotDiskErrorText);
  std::string line = CriticalErrorPopup.DoorText;
  const int at = CriticalErrorPopup.LetterIndex;
  if (at >= 0 && static_cast<std::size_t>(at) < line.size()) line[static_cast<std::size_t>(at)] = static_cast<char>('A' + s.LastErrorDrive);
  return line;
}

// The box at the fifteenth call: the user closes the door and retries, or gives up with Esc.
CriticalAnswer AskInBox() {
  CriticalErrorStateRecord& s = CriticalErrorState;
  s.BoxWidth = std::clamp(CriticalErrorPopup.Width, 2, pc::bios::kColumns);
  s.BoxColumn = std::clamp(CriticalErrorPopup.Left, 0, pc::bios::kColumns - s.BoxWidth);
  int cursorRow = 0, cursorColumn = 0;
  pc::bios::GetCursorPosition(&cursorRow, &cursorColumn, nullptr, nullptr);
  BuildBox();
  SwapBox();
  if (RunSettings.BetaTestMode && !HardwareProfile.DosBefore30()) ShowBetaDiagnostic();
  WriteBoxText(kCriticalBoxTop + 1, FirstLine());
  WriteBoxText(kCriticalBoxTop + 2, CriticalErrorPopup.EscapeText);
  pc::dos::ConsoleFlushInput();
  const std::uint8_t key = ReadAnswerKey();
  SwapBox();
  pc::bios::SetCursorPosition(cursorRow, cursorColumn);
  if (key == kEsc) {
    if (!HardwareProfile.DosBefore310) return CriticalAnswer::kFail;
    // DOS ends the program without its exit handler: INT 1Bh must not be left pointing at it.
    RestoreBreakVector();
    return CriticalAnswer::kAbort;
  }
  s.CriticalErrorOccurred = 0;
  return CriticalAnswer::kRetry;
}

}  // namespace

pc::dos::CriticalAnswer CriticalErrorHandler(const pc::dos::CriticalError& error) {
  CriticalErrorStateRecord& s = CriticalErrorState;
  ++s.ConsecutiveErrorCount;
  s.CriticalErrorOccurred = 1;
  // The count is not reset when a retry succeeds: later errors go on from where it stands.
  if (s.ConsecutiveErrorCount < kSilentRetries) return CriticalAnswer::kRetry;
  s.LastErrorFlags = error.ah;
  s.LastErrorDrive = error.drive;
  s.ConsecutiveErrorCount = 0;
  // Without a box (switched off, or the windowing not up yet) the call comes back failed to the
  // caller, which tests CriticalErrorOccurred; DOS before 3.10 has no fail, so ignore it there.
  if (s.PopupEnabled != 1 || !WindowingUp || CriticalErrorPopup.Width <= 0)
    return HardwareProfile.DosBefore310 ? CriticalAnswer::kIgnore : CriticalAnswer::kFail;
  return AskInBox();
}

void InstallCriticalErrorHandler() { pc::dos::SetCriticalErrorHandler(CriticalErrorHandler); }

void BreakHandler() {}

void InstallBreakHandlers() {
  pc::bios::SetBreakHandler(pc::bios::BreakKey::kCtrlC, BreakHandler);
  CriticalErrorState.SavedBreakVector = pc::bios::SetBreakHandler(pc::bios::BreakKey::kCtrlBreak, BreakHandler);
}

void RestoreBreakVector() {
  pc::bios::SetBreakHandler(pc::bios::BreakKey::kCtrlBreak, CriticalErrorState.SavedBreakVector);
}

}  // namespace meridune
