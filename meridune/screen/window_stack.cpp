/*
 * Draws boxes over the screen and takes them away in reverse order. OpenBox measures the lines,
 * finds a place, pushes a record, saves the cells underneath and only then draws; PopWindow writes
 * those cells back and drops the record. Headers and footers are written afterwards into the frame
 * of the top box. A caller with a header puts its length into WindowingState before opening, so
 * that the box becomes wide enough. Message boxes are wrapped first and then take the same path.
 */
#include "meridune/screen/window_stack.h"

#include <algorithm>

#include "meridune/screen/colours.h"
#include "meridune/screen/screen_cells.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/screen_warnings.h"
#include "meridune/script/run_settings.h"
#include "meridune/common/script_text.h"
#include "platform/program.h"

namespace meridune {

WindowStackRecord WindowStack;
WindowingStateRecord WindowingState;

namespace {

// The frame is a current setting and is not kept in the window record. A border style changed
// while a box is open would shift the rows and cells worked out for that box.
bool BoxesFramed() { return Screen.PopupBorderStyle != kFrameNone; }
bool MainFramed() { return Screen.MainBorderStyle != kFrameNone; }

bool IsFormatLetter(char c) {
  switch (c) {
    case 'C': case 'c': case 'L': case 'l': case 'R': case 'r': case 'I': case 'i':
      return true;
    default:
      return false;
  }
}

// The format letter of a line (upper case), or 0 for a line shown whole.
char FormatOf(const std::string& line) {
  // The dot and one letter are enough, with no separator: ".cHello" centres "Hello", and ".List"
  // would show "ist" on the left. Clearing bit 0x20 turns an ASCII small letter into its capital.
  if (line.size() >= 2 && line[0] == '.' && IsFormatLetter(line[1]))
    return static_cast<char>(line[1] & ~0x20);
  return 0;
}

// The two format characters are not shown, so they do not count. For .I they do, because
// DrawBoxLine indents such a line by two cells: ".IText" needs 2 + 4 = 6.
std::size_t CountedWidth(const std::string& line) {
  switch (FormatOf(line)) {
    case 'C': case 'L': case 'R': return line.size() - 2;
    case 'I': return line.size();
    default: return line.size();
  }
}

// A text cut to limit characters, the last three becoming dots.
void CutWithDots(std::string& text, std::size_t limit) {
  // The text must be longer than limit, since resize would otherwise pad it with null characters.
  // With limit 77 the dots stand at indexes 74 to 76; below 3 the whole text becomes dots.
  text.resize(limit);
  for (std::size_t i = limit >= 3 ? limit - 3 : 0; i < limit; ++i) text[i] = '.';
}

// Top (or Left) of a box of size cells at a 1-based coordinate; -1 when it does not fit.
int PlaceBox(int coordinate, int size, int screenSize) {
  // On 25 rows a box of 7 is centred at (25 - 7) / 2 = 9. At coordinate 19 it just fits, as 19 + 7
  // - 1 = 25, and 18 is returned; at 20 it does not.
  if (coordinate == -1) return (screenSize - size) / 2;
  if (coordinate >= 1 && coordinate + size - 1 <= screenSize) return coordinate - 1;
  return -1;
}

bool CellOnScreen(int row, int column) {
  return row >= 0 && row < kScreenRows && column >= 0 && column < kScreenColumns;
}

// The saved area: Rows + 1 lines of Columns + 1 cells; only cells on the screen are touched.
void CopyBoxArea(WindowRecord& w, bool save) {
  int width = w.Columns + 1;
  for (int r = 0; r <= w.Rows; ++r) {
    for (int c = 0; c < width; ++c) {
      // Positions run on from one screen row to the next, so a cell right of the screen would land
      // on the following row. The slot of a skipped cell stays unused, which keeps the index r *
      // width + c the same for saving and restoring.
      if (!CellOnScreen(w.Top + r, w.Left + c)) continue;
      std::uint16_t& cell = w.SavedCells[static_cast<std::size_t>(r * width + c)];
      int position = ScreenPosition(w.Top + r, w.Left + c);
      if (save) {
        ReadScreenCells(position, std::span(&cell, 1));
      } else {
        WriteScreenCells(position, std::span<const std::uint16_t>(&cell, 1));
      }
    }
  }
}

void DrawShadow(const WindowRecord& w) {
  // Only attributes change, so the text under the shadow stays readable. The shadow starts one row
  // down and one column in, and covers one column and one row beyond the box, which is why the
  // saved area is larger by one each way.
  int right = w.Left + w.Columns;  // the column right of the box
  if (w.Columns < kScreenColumns && right < kScreenColumns) {
    int rows = std::min(w.Rows - 1, kScreenRows - (w.Top + 1));
    SetColumnAttributes(ScreenPosition(w.Top + 1, right), rows, Screen.ShadowAttr);
  }
  int below = w.Top + w.Rows;
  if (below < kScreenRows) {
    int count = std::min<int>(w.Columns, kScreenColumns - (w.Left + 1));
    SetCellAttributes(ScreenPosition(below, w.Left + 1), count, Screen.ShadowAttr);
  }
}

void DrawFrameRow(int position, int width, std::uint8_t left, std::uint8_t right, std::uint16_t attr) {
  std::string row(static_cast<std::size_t>(width), static_cast<char>(Screen.PopupFrameChars[kFrameH]));
  row.front() = static_cast<char>(left);
  row.back() = static_cast<char>(right);
  WriteScreenText(position, row, attr);
}

}  // namespace

void OpenBox(int row, int column, std::vector<std::string> lines, std::uint16_t attr) {
  WindowingStateRecord& s = WindowingState;
  s.LastBoxCursorColumn = GetCursorColumn();
  s.LastBoxCursorRow = GetCursorRow();

  const std::size_t limit = MainFramed() ? 78 : 80;
  // Starting from the header's length makes a box with short lines wide enough for its header.
  std::size_t content = s.PendingHeaderLength;
  for (std::string& line : lines) {
    // Only lines that begin with a dot get the three dots; other long lines are clipped by
    // DrawBoxLine. Inside a framed main screen a line of 79 characters becomes 77, format
    // characters included.
    if (!line.empty() && line[0] == '.' && line.size() > limit) CutWithDots(line, limit - 1);
    content = std::max(content, CountedWidth(line));
  }
  const bool framed = BoxesFramed();
  // The cap keeps the conversion to int in range; the screen's width is applied further down. The
  // 2 is one blank cell on each side, so content of 20 gives 22, or 24 with a frame.
  int width = static_cast<int>(std::min<std::size_t>(content, 1000)) + 2;
  int rows = static_cast<int>(std::min<std::size_t>(lines.size(), framed ? 23 : 25));

  // Depth is the index of the top box, so 25 open boxes give 24 and the next one is refused.
  // EndProgram must not return, or the record below would lie outside the array.
  if (WindowStack.Depth + 1 >= kWindowStackSize) {
    s.WindowStackFull = true;
    pc::EndProgram(ScriptExitCode(255));
  }
  if (framed) {
    width += 2;
    rows += 2;
  }
  width = std::min(width, kScreenColumns);

  int top = row == -2 ? s.LastBoxCursorRow - 1 : PlaceBox(row, rows, kScreenRows);
  int left = PlaceBox(column, width, kScreenColumns);
  // The cursor row is checked like any other: a box must lie wholly on the screen.
  if (top < 0 || top + rows > kScreenRows || left < 0) StopUnableToSetUpWindow();

  WindowRecord& w = WindowStack.Windows[static_cast<std::size_t>(++WindowStack.Depth)];
  // Starting from an empty record matters for static boxes: SavedCells stays empty, and that is
  // how PopWindow knows there is nothing to put back.
  w = WindowRecord{};
  w.Rows = static_cast<int16_t>(rows);
  w.Columns = static_cast<int16_t>(width);
  w.Top = static_cast<int16_t>(top);
  w.Left = static_cast<int16_t>(left);
  w.Attr = attr;
  // The place and size must already be in the record, because CopyBoxArea reads them, and nothing
  // of the box may be drawn yet.
  if (!s.StaticBoxMode) {
    w.SavedCells.assign(static_cast<std::size_t>((rows + 1) * (width + 1)), 0);
    CopyBoxArea(w, true);
  }

  const FrameChars& f = Screen.PopupFrameChars;
  int first = framed ? 1 : 0;
  int shown = framed ? rows - 2 : rows;
  if (framed) {
    DrawFrameRow(ScreenPosition(top, left), width, f[kFrameTopLeft], f[kFrameTopRight], attr);
    DrawFrameRow(ScreenPosition(top + rows - 1, left), width, f[kFrameBottomLeft], f[kFrameBottomRight], attr);
  }
  for (int i = 0; i < shown; ++i)
    DrawBoxLine(ScreenPosition(top + first + i, left), width, lines[static_cast<std::size_t>(i)], attr);
  if (Screen.ShadowsOn) DrawShadow(w);
}

void PopWindow() {
  if (WindowStack.Depth < 0) return;
  // The saved cells may include parts of the boxes below, so boxes have to be closed from the top
  // down.
  WindowRecord& w = WindowStack.Windows[static_cast<std::size_t>(WindowStack.Depth)];
  if (!w.SavedCells.empty()) CopyBoxArea(w, false);
  w = WindowRecord{};
  --WindowStack.Depth;
  MoveCursorTo(WindowingState.LastBoxCursorColumn, WindowingState.LastBoxCursorRow);
}

void DrawBoxLine(int position, int width, const std::string& line, std::uint16_t attr) {
  const bool framed = BoxesFramed();
  // The whole row is built first, blanks and frame included, so drawing a line also wipes the one
  // that was there.
  std::string cells(static_cast<std::size_t>(width), ' ');
  if (framed && width >= 2) {
    cells.front() = static_cast<char>(Screen.PopupFrameChars[kFrameV]);
    cells.back() = static_cast<char>(Screen.PopupFrameChars[kFrameV]);
  }
  const char format = FormatOf(line);
  const std::string text = format ? line.substr(2) : line;
  const int length = static_cast<int>(text.size());
  int start = framed ? 2 : 1;
  switch (format) {
    case 'C': start = (width - length) / 2; break;
    case 'I': start += 2; break;
    // The last character stands one blank before the edge. With a frame, width 24 and length 5,
    // start is 21 - 5 + 1 = 17: the text fills cells 17 to 21, 22 is blank and 23 is the frame.
    case 'R': start = (framed ? width - 3 : width - 2) - length + 1; break;
    default: break;
  }
  // Text never covers the frame: what does not fit inside it is not drawn.
  const int inner = framed ? 1 : 0;
  // start is negative for a centred or right-aligned text wider than the box, so each cell is
  // tested on its own and the text may lose characters at either end.
  for (int i = 0; i < length; ++i) {
    int cell = start + i;
    if (cell >= inner && cell < width - inner) cells[static_cast<std::size_t>(cell)] = text[static_cast<std::size_t>(i)];
  }
  // Meant for a centred input line such as ".C[" with ten blanks and "]", 14 characters. In a box
  // of 24 at screen column 28 this gives 28 + 5 + 3 = 36, the 1-based column just after the
  // bracket. A framed main screen takes one off, since coordinates then count from inside its
  // frame.
  if (line.size() >= 3 && line[2] == '[') {
    int lessOne = MainFramed() ? 1 : 0;
    WindowingState.InputFieldColumn =
        std::clamp(position % kScreenColumns + (width - static_cast<int>(line.size())) / 2 + 3 - lessOne, 0, kScreenColumns);
    WindowingState.InputFieldRow = std::clamp(position / kScreenColumns + 1 - lessOne, 0, kScreenRows);
  }
  WriteScreenText(position, cells, attr);
}

void DrawBoxHeader(std::string& text) {
  if (WindowStack.Depth < 0 || !BoxesFramed()) return;
  const WindowRecord& w = WindowStack.Windows[static_cast<std::size_t>(WindowStack.Depth)];
  const int available = w.Columns - 2;
  std::string shown = text;
  // The format characters count here, so a shown .R text is at least two shorter than the space
  // and cannot start left of the first cell after the corner.
  if (static_cast<int>(shown.size()) > available) CutWithDots(shown, static_cast<std::size_t>(std::max(available - 1, 0)));
  char format = FormatOf(shown);
  if (format == 'I') format = 0;  // only .C, .L and .R place a header
  if (format) shown = shown.substr(2);
  const int length = static_cast<int>(shown.size());
  int column = w.Left + (available - length) / 2 + 1;
  if (format == 'L') column = w.Left + 1;
  if (format == 'R') column = w.Left + available - length - 1;
  WriteScreenText(ScreenPosition(w.Top, column), shown, w.Attr);
  text.clear();
}

void DrawBoxFooter(const std::string& text) {
  if (WindowStack.Depth < 0 || !BoxesFramed()) return;
  const WindowRecord& w = WindowStack.Windows[static_cast<std::size_t>(WindowStack.Depth)];
  const int length = static_cast<int>(text.size());
  // A footer that is too long is left out, not cut. One that fits ends two frame cells before the
  // right corner: four characters in a box of 80 at column 0 take cells 73 to 76.
  if (length > w.Columns - 4) return;
  WriteScreenText(ScreenPosition(w.Top + w.Rows - 1, w.Left + w.Columns - 3 - length), text, w.Attr);
}

std::vector<std::string> WrapMessageLines(const std::vector<std::string>& lines, std::size_t maximum) {
  constexpr std::size_t kCopyLimit = 499;
  std::vector<std::string> out;
  std::size_t lastLineStart = 0;
  for (const std::string& input : lines) {
    lastLineStart = out.size();
    // An empty line becomes one blank and so still takes a row. Characters past the copy limit are
    // dropped.
    std::string rest = input.substr(0, kCopyLimit);
    if (rest.empty()) rest = " ";
    while (rest.size() > maximum) {
      std::size_t cut = std::string::npos;
      // With maximum 76 the search for a blank goes from index 70 down to 54. maximum must be
      // above 22: at 22 a line without blanks would be cut at 0 and never get shorter.
      for (std::size_t p = maximum - 6; p + 22 >= maximum; --p) {
        if (IsBlank(rest[p])) {
          cut = p;
          break;
        }
      }
      if (cut == std::string::npos) {
        // No blank to break at: one is put in at the leftmost place looked at.
        cut = maximum - 22;
        rest.insert(cut, 1, ' ');
      }
      out.push_back(rest.substr(0, cut));
      // The blank at the cut goes too, whether it was found or put in, so no other character is
      // lost. A format such as .C stays with the first piece only.
      rest.erase(0, cut + 1);
    }
    out.push_back(rest);
  }
  // Too many lines: the first ones are kept, and so are the pieces of the last line, which holds
  // the prompt that ends a box (press a key, yes or no).
  const std::size_t keep = BoxesFramed() ? 23 : kWrappedLineLimit;
  if (out.size() > keep) {
    // With a frame, 26 lines and a last message line of two pieces, the first 21 and the last 2
    // are kept. If the last line alone has more pieces than fit, its final ones stay.
    std::size_t tail = std::min(out.size() - lastLineStart, keep);
    std::vector<std::string> kept(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(keep - tail));
    kept.insert(kept.end(), out.end() - static_cast<std::ptrdiff_t>(tail), out.end());
    out = std::move(kept);
  }
  return out;
}

void OpenMessageBox(int row, int column, const std::vector<std::string>& lines, std::uint16_t attr) {
  // This counts the lines as given and stops the script; lines that only become too many by
  // wrapping are thinned out instead.
  if (lines.size() > 25) StopScriptUnableToSetUpWindow();
  std::size_t maximum = 80 - (MainFramed() ? 2 : 0) - (BoxesFramed() ? 2 : 0);
  OpenBox(row, column, WrapMessageLines(lines, maximum), attr);
}

void DrawStaticBox(int row, int column, const std::string& style, std::vector<std::string> lines) {
  WindowingStateRecord& s = WindowingState;
  std::uint16_t attr = StyleAttribute(style);
  if (lines.size() > 22) lines.resize(22);
  // The flag must be off again before another box opens, or that box could not restore what it
  // covers.
  s.StaticBoxMode = true;
  SetCursorVisible(false);
  s.PendingHeaderLength = s.PendingHeader.size();
  OpenMessageBox(row, column, lines, attr);
  if (!s.PendingHeader.empty()) DrawBoxHeader(s.PendingHeader);
  s.PendingHeaderLength = 0;
  s.StaticBoxMode = false;
  // The record is needed until the header is drawn and is then dropped by hand. PopWindow would
  // also move the cursor. A static box therefore needs a free place on the stack while it is
  // drawn.
  WindowStack.Windows[static_cast<std::size_t>(WindowStack.Depth)] = WindowRecord{};
  --WindowStack.Depth;
}

}  // namespace meridune
