/*
 * Writes running text into the top box or, when none is open, onto the main screen. WriteToWindow
 * finds the area and its cursor, cuts the text into pieces no wider than the area and writes them
 * one by one, wrapping and scrolling as needed. A box keeps its cursor in its window record, while
 * the main screen uses the hardware cursor. Area corners count from 0, cursor positions from 1.
 */
#include "meridune/screen/window_text.h"

#include <algorithm>
#include <vector>

#include "meridune/screen/screen_cells.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/window_stack.h"

namespace meridune {

namespace {

// The cells text is written into: the top box without its frame, or the main screen inside its
// frame. Row and column of the cursor are 1-based inside it.
struct TextArea {
  int Top = 0;
  int Left = 0;
  int Rows = kScreenRows;
  int Width = kScreenColumns;
  WindowRecord* Box = nullptr;
};

TextArea CurrentArea() {
  TextArea a;
  if (WindowStack.Depth >= 0) {
    WindowRecord& w = WindowStack.Windows[static_cast<std::size_t>(WindowStack.Depth)];
    int frame = Screen.PopupBorderStyle != kFrameNone ? 1 : 0;
    a = {w.Top + frame, w.Left + frame, w.Rows - 2 * frame, w.Columns - 2 * frame, &w};
  } else if (Screen.MainBorderStyle != kFrameNone) {
    a = {1, 1, kScreenRows - 2, kScreenColumns - 2, nullptr};
  }
  // A box opened without lines has no rows inside its frame. At least one is assumed, because
  // std::clamp in WriteToWindow needs an upper bound not below 1.
  a.Rows = std::max(a.Rows, 1);
  a.Width = std::max(a.Width, 1);
  return a;
}

void ScrollUp(const TextArea& a) {
  // Read before the rows move, so the new bottom line takes the colour the top line had.
  const std::uint16_t attr = ReadCellAttribute(ScreenPosition(a.Top, a.Left));
  std::vector<std::uint16_t> cells(static_cast<std::size_t>(a.Width));
  // Going downward, each row is copied before it is overwritten; the top line is lost.
  for (int r = 1; r < a.Rows; ++r) {
    ReadScreenCells(ScreenPosition(a.Top + r, a.Left), cells);
    WriteScreenCells(ScreenPosition(a.Top + r - 1, a.Left), cells);
  }
  const int last = ScreenPosition(a.Top + a.Rows - 1, a.Left);
  FillScreenCells(last, last + a.Width, a.Box ? ' ' : Screen.BackgroundChar, attr);
}

void NewLine(const TextArea& a, int& column, int& row) {
  column = 1;
  if (row >= a.Rows) {
    ScrollUp(a);
    row = a.Rows;
  } else {
    ++row;
  }
}

// One piece of at most the area's width.
void WritePiece(const TextArea& a, std::string_view text, bool lineFeed, int& column, int& row) {
  const int length = static_cast<int>(text.size());
  // A column of width + 1 means the line is full, and the wrap waits until more text comes. At
  // width 76, seven characters still fit at column 70; eight move to the next line as a whole.
  if (column + length > a.Width + 1) NewLine(a, column, row);
  const int position = ScreenPosition(a.Top + row - 1, a.Left + column - 1);
  const std::uint16_t attr = a.Box ? ReadCellAttribute(position) : Screen.ScreenAttr;
  WriteScreenText(position, text, attr);
  column += length;
  if (lineFeed) NewLine(a, column, row);
}

}  // namespace

void WriteToWindow(std::string_view text) {
  // Only one newline at the very end is acted on; others stay in the text.
  const bool lineFeed = !text.empty() && text.back() == '\n';
  if (lineFeed) text.remove_suffix(1);
  const TextArea a = CurrentArea();
  WindowingStateRecord& s = WindowingState;

  int column = 0, row = 0;
  if (a.Box) {
    column = a.Box->CursorColumn;
    row = a.Box->CursorRow;
  } else {
    column = GetCursorColumn();
    row = GetCursorRow();
    // If the cursor still stands where the last text filled the line, the column past the edge is
    // used again, so that new text wraps and does not overwrite the last cell.
    if (s.TextColumnPastEdge != 0 && row == s.TextRowPastEdge && column == a.Width) column = s.TextColumnPastEdge;
    s.TextColumnPastEdge = 0;
  }
  column = std::clamp(column, 1, a.Width + 1);
  row = std::clamp(row, 1, a.Rows);

  const std::size_t width = static_cast<std::size_t>(a.Width);
  // The body runs once even for an empty text, so a lone newline still moves the cursor. At width
  // 76 a text of 200 characters goes out as 76, 76 and 48.
  do {
    std::string_view piece = text.substr(0, width);
    text.remove_prefix(piece.size());
    WritePiece(a, piece, lineFeed && text.empty(), column, row);
  } while (!text.empty());

  if (a.Box) {
    a.Box->CursorColumn = static_cast<int16_t>(column);
    a.Box->CursorRow = static_cast<int16_t>(row);
    return;
  }
  if (column > a.Width) {
    s.TextColumnPastEdge = column;
    s.TextRowPastEdge = row;
  }
  MoveCursorTo(column, row);
}

}  // namespace meridune
