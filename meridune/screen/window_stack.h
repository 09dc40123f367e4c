// Boxes drawn over the main screen, kept on a stack of 25 so that closing one puts back exactly
// what was under it: placement, frames, line formats (.C .L .R .I), shadows, headers and footers.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace meridune {

struct WindowRecord {
  int16_t Rows = 0;     // frame rows included
  int16_t Columns = 0;  // frame columns included
  int16_t Top = 0;      // 0-based screen row of the first row
  int16_t Left = 0;     // 0-based screen column of the first column
  // Rows + 1 lines of Columns + 1 cells (the shadow's line and column); cells off the screen are
  // neither saved nor restored.
  std::vector<std::uint16_t> SavedCells;
  std::uint16_t Attr = 0;
  int16_t CursorColumn = 1;  // the box's text cursor, 1-based
  int16_t CursorRow = 1;
};

inline constexpr int kWindowStackSize = 25;

struct WindowStackRecord {
  std::array<WindowRecord, kWindowStackSize> Windows;
  int16_t Depth = -1;  // index of the top box; -1 when none is open
};
extern WindowStackRecord WindowStack;

struct WindowingStateRecord {
  int LastBoxCursorColumn = 1;  // where the cursor was when the last box opened
  int LastBoxCursorRow = 1;
  std::string PendingHeader;  // drawn into the top frame of the next box
  std::size_t PendingHeaderLength = 0;
  int InputFieldColumn = 0;  // first cell inside the brackets of the last input line drawn
  int InputFieldRow = 0;
  bool StaticBoxMode = false;  // the box's cells are not saved
  bool WindowStackFull = false;
  // Window text that filled a frameless screen's last column leaves the cursor one column right of
  // the screen, where the hardware cursor cannot go: that column and its row are kept here.
  int TextColumnPastEdge = 0;
  int TextRowPastEdge = 0;
  int MaxRows = 0;  // the most rows a scrolling list shows; 0: as many as fit
};
extern WindowingStateRecord WindowingState;

// Row and column are 1-based screen coordinates of the top-left cell, or -1 to centre; row -2 is
// the cursor row. A box that does not fit ends the program (message 152, exit code 31).
void OpenBox(int row, int column, std::vector<std::string> lines, std::uint16_t attr);
void PopWindow();
// One content row of a box of that width at position.
void DrawBoxLine(int position, int width, const std::string& line, std::uint16_t attr);
// Wraps the lines to the width a box can have, then opens it.
void OpenMessageBox(int row, int column, const std::vector<std::string>& lines, std::uint16_t attr);
void DrawBoxHeader(std::string& text);
void DrawBoxFooter(const std::string& text);
// A box that stays on the screen and is not kept on the stack.
void DrawStaticBox(int row, int column, const std::string& style, std::vector<std::string> lines);

// The most lines one message box holds after wrapping.
inline constexpr std::size_t kWrappedLineLimit = 24;
// The wrapped lines of one message line; the widest line is maximum characters.
std::vector<std::string> WrapMessageLines(const std::vector<std::string>& lines, std::size_t maximum);

}  // namespace meridune
