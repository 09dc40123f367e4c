#include "meridune/screen/window_text.h"

#include <algorithm>

#include "meridune/screen/screen_cells.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/window_stack.h"

namespace meridune {

// One line at the cursor, cut at the edge of the text area. Starting new lines and scrolling come
// with the window text of the long operations.
void WriteToWindow(std::string_view text) {
  if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  if (WindowStack.Depth >= 0) {
    WindowRecord& w = WindowStack.Windows[static_cast<std::size_t>(WindowStack.Depth)];
    int frame = Screen.PopupBorderStyle != kFrameNone ? 1 : 0;
    int width = w.Columns - 2 * frame;
    int room = std::max(width - (w.CursorColumn - 1), 0);
    std::string_view shown = text.substr(0, static_cast<std::size_t>(room));
    WriteScreenText(ScreenPosition(w.Top + frame + w.CursorRow - 1, w.Left + frame + w.CursorColumn - 1), shown, w.Attr);
    w.CursorColumn = static_cast<int16_t>(w.CursorColumn + shown.size());
    return;
  }
  int frame = Screen.MainBorderStyle != kFrameNone ? 1 : 0;
  int column = GetCursorColumn(), row = GetCursorRow();
  int room = std::max(kScreenColumns - 2 * frame - (column - 1), 0);
  std::string_view shown = text.substr(0, static_cast<std::size_t>(room));
  WriteScreenText(ScreenPosition(row - 1 + frame, column - 1 + frame), shown, Screen.ScreenAttr);
  MoveCursorTo(column + static_cast<int>(shown.size()), row);
}

}  // namespace meridune
