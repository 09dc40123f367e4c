/*
 * Shows a queue run on the screen: a box for the target paths and, unless switched off, a second
 * one for overall progress. Each function reads CopyDisplayOptions afresh, so the options must
 * stay the same from opening to closing. The width of the opened file box is kept for centring
 * paths and the gauge.
 */
#include "meridune/library/copy_progress.h"

#include "meridune/library/copy_commands.h"
#include "meridune/screen/gauges.h"
#include "meridune/screen/screen_cells.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/window_stack.h"
#include "meridune/screen/window_text.h"
#include "meridune/script/message_text.h"

namespace meridune {

namespace {

constexpr int kFileBoxRow = 7, kFileBoxColumn = 4;
constexpr int kGaugeWidth = 40;

bool Shows(std::uint8_t bit) { return (CopyDisplayOptions & bit) != 0; }
bool Framed() { return Screen.PopupBorderStyle != kFrameNone; }

int FileBoxWidth = 0;  // of the file box as it was opened

void OpenWithHeader(int row, int column, const std::vector<std::string>& lines, std::string header) {
  OpenMessageBox(row, column, lines, Screen.PopupAttr);
  DrawBoxHeader(header);
}

}  // namespace

// Without a frame the contents start one cell further in, which keeps the text in the same place.
int BarColumn() { return Framed() ? 9 : 10; }
int ProgressRow() { return Framed() ? 18 : 19; }
// A box 73 columns wide gives 33 / 2 + 4 = 20.
int FileGaugeColumn() { return (FileBoxWidth - kGaugeWidth) / 2 + 4; }

// The progress box opens first, so that the file box, which the target paths are written to, is
// the top box; the two do not overlap.
void OpenProgressDisplay() {
  if (Shows(kCopyQuietly)) return;
  const bool justOne = Shows(kShowJustOne);
  if (!Shows(kNoThermometer)) {
    const std::string gauge(kGaugeWidth, '\xB0');
    if (!justOne)
      OpenWithHeader(ProgressRow(), BarColumn(), {MessageText(75), std::string(60, ' '), " ", " "}, MessageText(74));
    else if (Framed())
      OpenWithHeader(ProgressRow(), BarColumn() + 10, {MessageText(217), gauge}, MessageText(74));
    else
      OpenWithHeader(ProgressRow(), BarColumn() + 10, {MessageText(217), " ", gauge, " ", " "}, MessageText(74));
  }
  std::vector<std::string> lines{std::string(71, ' ')};
  // Blank lines set the box height: with the first line, 3 or 6 lines for a single path and 7 for
  // a list.
  lines.insert(lines.end(), justOne ? (Framed() ? 2 : 5) : 6, " ");
  OpenWithHeader(kFileBoxRow, kFileBoxColumn, lines, MessageText(Shows(kNoInterruption) ? 118 : 117));
  FileBoxWidth = WindowStack.Windows[static_cast<std::size_t>(WindowStack.Depth)].Columns;
  // 0 of 1 draws an empty gauge before anything is done.
  if (justOne && !Shows(kNoThermometer)) DrawThermometer(0, 1, 9, FileGaugeColumn());
}

void CloseProgressDisplay() {
  if (Shows(kCopyQuietly)) return;
  // Pops one window for each box opened, two with the thermometer and one without.
  if (!Shows(kNoThermometer)) PopWindow();
  PopWindow();
}

void DrawQueueProgress(std::uint32_t done, std::uint32_t total) {
  if (Shows(kNoThermometer) || Shows(kCopyQuietly)) return;
  if (Shows(kShowJustOne)) DrawThermometer(done, total, ProgressRow() + 1, 20);
  else DrawProgressBar(done, total, 20, BarColumn() + 1);
}

void ShowTargetPath(const std::string& path) {
  if (Shows(kCopyQuietly)) return;
  // Without a thermometer ShowJustOne has no effect here, and paths run on as a list.
  if (!Shows(kShowJustOne) || Shows(kNoThermometer)) {
    WriteToWindow("  " + path + (Shows(kOnePerLine) ? "\n" : ""));
    return;
  }
  const int width = FileBoxWidth - (Framed() ? 3 : 2);
  // Cell number on an 80-column screen: 7 * 80 + 4 + 1 = 565.
  const int at = kFileBoxRow * 80 + kFileBoxColumn + 1;
  // Wipes the previous path, whose ends would show beside a shorter one.
  WriteScreenText(at, std::string(static_cast<std::size_t>(std::max(width, 0)), ' '), Screen.PopupAttr);
  // Width 70 and a path of 20 give 25 blanks; a path that is too long starts at the left edge.
  const int pad = static_cast<int>(path.size()) > width ? 0 : (width - static_cast<int>(path.size())) / 2;
  WriteScreenText(at, std::string(static_cast<std::size_t>(pad), ' ') + path, Screen.PopupAttr);
}

}  // namespace meridune
