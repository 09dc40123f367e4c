/*
 * Shows text lines in a box on the window stack and lets keys scroll them until Esc. The box is
 * opened with blank lines that only give it its size; the real lines are then drawn over those
 * rows, and again after each move. The one piece of scroll state is the 1-based number of the line
 * in the top row. The frame is looked up in the current settings, so the popup border style must
 * not change between opening and closing.
 */
#include <algorithm>

#include "meridune/screen/colours.h"
#include "meridune/screen/keys.h"
#include "meridune/screen/message_boxes.h"
#include "meridune/screen/screen_cells.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/run_settings.h"

namespace meridune {

namespace {

constexpr std::size_t kRowTextLimit = 79;

int BoxFrame() { return Screen.PopupBorderStyle != kFrameNone ? 1 : 0; }

}  // namespace

// ShowScrollingList asks only when the list is longer than the box, so there both flags cannot be
// true. The hints are all four characters long, so a new one covers the old one completely.
std::string ScrollHint(bool firstPage, bool lastShown) {
  if (firstPage) return "  \x19 ";
  if (lastShown) return "  \x18 ";
  return " \x19\x18 ";
}

void DrawMenuRows(int first, const std::vector<std::string>& lines, std::uint16_t attr, int innerWidth,
                  int rowCount, bool marks) {
  (void)innerWidth;  // the rows cover the frame too, so that a line's format places it
  if (WindowStack.Depth < 0) return;
  const WindowRecord& w = WindowStack.Windows[static_cast<std::size_t>(WindowStack.Depth)];
  for (int i = 0; i < rowCount; ++i) {
    // first counts from 1: with first 4 the top row takes lines[3]. Rows beyond the last line are
    // drawn blank, which clears what they held.
    std::size_t index = static_cast<std::size_t>(first - 1 + i);
    std::string row = marks ? " " : "";
    if (index < lines.size()) row += lines[index];
    if (row.size() > kRowTextLimit) row.resize(kRowTextLimit);
    DrawBoxLine(ScreenPosition(w.Top + i + BoxFrame(), w.Left), w.Columns, row, attr);
  }
}

void ShowScrollingList(int row, int column, std::string_view style, const std::vector<std::string>& lines,
                       int width) {
  const std::uint16_t attr = StyleAttribute(style);
  const int count = static_cast<int>(lines.size());
  int visible = kScreenRows - (Screen.MainBorderStyle != kFrameNone ? 2 : 0) - 2 * BoxFrame();
  if (WindowingState.MaxRows != 0) visible = std::min(visible, WindowingState.MaxRows);
  visible = std::min(visible, count);
  if (width <= 0) {
    width = 0;
    for (const std::string& line : lines) width = std::max(width, static_cast<int>(line.size()));
  }
  width = std::min(width, kScreenColumns);

  WindowingStateRecord& s = WindowingState;
  s.PendingHeaderLength = s.PendingHeader.size();
  OpenBox(row, column, std::vector<std::string>(static_cast<std::size_t>(visible), std::string(static_cast<std::size_t>(width), ' ')), attr);
  if (!s.PendingHeader.empty()) DrawBoxHeader(s.PendingHeader);
  // DrawBoxHeader empties the text only when it draws it. On a frameless box this clear keeps the
  // header from turning up on the next box.
  s.PendingHeader.clear();
  s.PendingHeaderLength = 0;

  const WindowRecord& w = WindowStack.Windows[static_cast<std::size_t>(WindowStack.Depth)];
  const int innerRows = w.Rows - 2 * BoxFrame();
  const int innerWidth = w.Columns - 2 * BoxFrame();
  const int lastFirst = std::max(count - innerRows + 1, 1);
  int first = 1;
  bool changed = true;
  while (true) {
    if (changed) {
      DrawMenuRows(first, lines, attr, innerWidth, innerRows, false);
      if (count > innerRows) DrawBoxFooter(ScrollHint(first == 1, first >= lastFirst));
    }
    const int before = first;
    const std::uint16_t key = GetKey(0);
    switch (key) {
      case kKeyHome: first = 1; break;
      case kKeyEnd: first = lastFirst; break;
      case kKeyUp: case kKeyLeft: first = std::max(first - 1, 1); break;
      case kKeyDown: case kKeyRight: first = std::min(first + 1, lastFirst); break;
      case kKeyPgUp: first = std::max(first - visible, 1); break;
      case kKeyPgDn: first = std::min(first + visible, lastFirst); break;
      case kKeyCtrlX:
        if (RunSettings.AllowExit) ConfirmAbort();
        break;
      default: break;
    }
    if (key == kKeyEsc) break;
    changed = first != before;
  }
  PopWindow();
}

}  // namespace meridune
