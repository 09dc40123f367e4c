/*
 * Shows a list of items in a box, lets the keyboard move a highlight bar through it and returns
 * the item chosen. RunMenu measures the items, fixes size and place in a Menu record, opens the
 * box and calls MenuLoop, which redraws after each key it handles. Drawing goes to the topmost
 * window, so the description box must be closed before the menu is redrawn. For a GetMenuChoice
 * statement the marks live in the shared SelectorFlags, indexed by the 1-based item number; other
 * menus leave those flags alone.
 */
#include "meridune/screen/menus.h"

#include <algorithm>

#include "meridune/screen/colours.h"
#include "meridune/screen/keys.h"
#include "meridune/screen/message_boxes.h"
#include "meridune/screen/screen_cells.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/screen_warnings.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/command_table.h"
#include "meridune/script/compiler.h"
#include "meridune/script/flow_control.h"
#include "meridune/script/message_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"

namespace meridune {

namespace {

constexpr int kNoneSelectedQuestion = 67;
constexpr int kDescriptionHeader = 216;
constexpr int kMostShownRows = 8;
constexpr std::size_t kDescriptionWidth = 25;
constexpr char kCheckMark = static_cast<char>(0xFB);
constexpr char kSquareMark = static_cast<char>(0xFE);

// Counts the frame's thickness on one side, so callers double it for a full width or height.
int BoxFrame() { return Screen.PopupBorderStyle != kFrameNone ? 1 : 0; }

// The running statement decides this, so a menu opened by any other command ignores MenuOptions
// and the marks.
bool IsGetMenuChoice() {
  return ScriptPosition.CurrentStatement && ScriptPosition.CurrentStatement->CommandIndex == IndexOf("GetMenuChoice");
}

// What RunMenu worked out and MenuLoop draws with.
struct Menu {
  std::vector<std::string> Rows;  // the items as shown ("[ ] " before each in CUA mode with marks)
  // Points at RunMenu's argument, so a Menu must not outlive that call.
  const std::vector<MenuChoiceItem>* Items = nullptr;
  int Count = 0;
  int InnerRows = 0;
  int ItemWidth = 0;
  int Column = -1;
  int Row = 1;  // 1-based, after centring
  std::uint16_t Attr = 0;
  bool GetMenuChoice = false;
  bool Multiple = false;  // several items may be marked (GetMenuChoice with AllowMultiple)
  bool Cua = false;
  int Initial = 1;

  const std::vector<std::string>* DescriptionOf(int item) const {
    const std::vector<std::string>& lines = (*Items)[static_cast<std::size_t>(item - 1)].Descriptions;
    return lines.empty() ? nullptr : &lines;
  }
};

const WindowRecord& TopBox() { return WindowStack.Windows[static_cast<std::size_t>(WindowStack.Depth)]; }

// The description box under the menu; false when the item has no description.
bool ShowItemHelp(const Menu& m, int item) {
  const std::vector<std::string>* description = m.DescriptionOf(item);
  if (!description) return false;
  std::vector<std::string> lines;
  std::size_t width = kDescriptionWidth;
  for (const std::string& line : *description) {
    if (lines.size() == kMenuDescriptionLimit) break;
    // The first character is the ';' that marks the line in the script and is not shown.
    lines.push_back(line.empty() ? std::string() : line.substr(1));
    width = std::max(width, lines.back().size());
  }
  // The first line is padded to 25 characters so that a short description still gives a box of
  // that width.
  if (lines.front().size() < kDescriptionWidth) lines.front().resize(kDescriptionWidth, ' ');
  // Centred under the menu: the two boxes' contents differ in width as the boxes do.
  int offset = std::max((static_cast<int>(width) - m.ItemWidth) / 2, 0);
  // With a description 25 wide under items 15 wide the offset is 5, so a menu at column 20 puts
  // this box at 15. At column 4 the shift would leave the screen, so both boxes start at the same
  // column.
  if (m.Column - offset <= 0) offset = 0;
  // A framed menu at row 5 with 4 rows puts this box at 5 + 4 + 2 + 2 = 13.
  const int row = m.Row + m.InnerRows + 2 + 2 * BoxFrame();
  std::string header = MessageText(kDescriptionHeader);
  WindowingState.PendingHeaderLength = header.size();
  OpenMessageBox(row, m.Column == -1 ? -1 : m.Column - offset, lines, m.Attr);
  DrawBoxHeader(header);
  WindowingState.PendingHeaderLength = 0;
  return true;
}

void DrawMarks(const Menu& m, int first) {
  const WindowRecord& w = TopBox();
  const int frame = BoxFrame();
  for (int i = 0; i < m.InnerRows && first + i <= m.Count; ++i) {
    const int item = first + i;
    const int column = w.Left + frame + (m.Cua ? 3 : 0);
    // A blank is written for an unmarked item too, which wipes out a mark the user has just
    // removed.
    const char mark = SelectorFlags[static_cast<std::size_t>(item)] ? (m.Cua ? kSquareMark : kCheckMark) : ' ';
    WriteScreenText(ScreenPosition(w.Top + frame + i, column), std::string(1, mark), w.Attr);
  }
}

void Draw(const Menu& m, int highlighted, int first) {
  const WindowRecord& w = TopBox();
  const int frame = BoxFrame();
  const int innerWidth = w.Columns - 2 * frame;
  const bool marks = m.GetMenuChoice && (RunSettings.CheckMarks || m.Multiple);
  DrawMenuRows(first, m.Rows, m.Attr, innerWidth, m.InnerRows, marks);
  // The hint is needed only when some items are out of view. With 12 items in 8 rows, a first item
  // of 5 gives 5 + 8 > 12, so the end has been reached.
  if (m.Count > m.InnerRows) DrawBoxFooter(ScrollHint(first == 1, first + m.InnerRows > m.Count));
  if (m.Multiple) DrawMarks(m, first);
  // With the box at row 5 and a frame, item 6 in a list that begins at item 4 lies on row 5 + 1 +
  // 6 - 4 = 8.
  const int row = w.Top + frame + highlighted - first;
  if (m.GetMenuChoice && RunSettings.CheckMarks && !m.Multiple)
    WriteScreenText(ScreenPosition(row, w.Left + frame), std::string(1, kCheckMark), w.Attr);
  // The bar is coloured last because the mark writes above put the window's own attribute into
  // their cells.
  SetCellAttributes(ScreenPosition(row, w.Left + frame), innerWidth, InverseAttribute(m.Attr));
}

// The last item whose first character is the letter key in either case; 0 when none is.
int ItemForLetter(const Menu& m, std::uint16_t key) {
  if (key > 0xFF || !IsAsciiLetter(static_cast<char>(key))) return 0;
  const char upper = AsciiUpper(static_cast<char>(key));
  // Later matches overwrite earlier ones, so with "Copy" and "Cut" the letter c gives item 2. In
  // CUA mode with marks each row begins with "[", so letters find nothing.
  int found = 0;
  for (int i = 0; i < m.Count; ++i) {
    const std::string& row = m.Rows[static_cast<std::size_t>(i)];
    if (!row.empty() && AsciiUpper(row[0]) == upper) found = i + 1;
  }
  return found;
}

// Keeps the highlighted item h inside the visible rows, t <= h < t + page, whatever key moves it.
// At least one item is required, or the clamp has an empty range; RunMenu checks that first.
int MenuLoop(const Menu& m) {
  const int n = m.Count;
  const int page = m.InnerRows;
  // The first item of the last full page: 12 items with 8 rows give 5, and a list that fits gives
  // 1.
  const int lastFirst = std::max(n - page + 1, 1);
  int h = std::clamp(m.Initial, 1, n);
  // The view starts by whole pages, so an initial item of 10 with 8 rows opens with item 9 at the
  // top.
  int t = 1;
  while (h >= t + page) t += page;
  // When everything starts marked, the first F10 has to clear, so the toggle begins in the marked
  // position.
  bool toggle = MenuOptions.PreselectAll;
  bool helpOpen = false;
  bool changed = true;
  int result = 0;
  while (result == 0) {
    if (changed) {
      // The description box lies on top of the menu; left open, it would be taken by Draw as the
      // window to fill.
      if (helpOpen) PopWindow();
      Draw(m, h, t);
      helpOpen = ShowItemHelp(m, h);
    }
    std::uint16_t key = 0;
    while (key == 0) key = GetKey(0);
    changed = true;
    // The bar's distance from the top row is kept before paging, so it stays on the same screen
    // row afterwards.
    const int offset = h - t;
    // A letter ends the menu at once, even where several items may be marked, and does not mark
    // its item.
    if (int item = ItemForLetter(m, key)) {
      result = item;
    } else if (key == kKeyEnter) {
      result = h;
    } else if (key == kKeyUp || key == kKeyLeft) {
      if (h == 1) {
        h = n;
        t = lastFirst;
      } else if (--h < t) {
        t = h;
      }
    } else if (key == kKeyDown || key == kKeyRight) {
      if (h == n) {
        h = t = 1;
      } else if (++h - t >= page) {
        ++t;
      }
    } else if (key == kKeyPgUp) {
      // Paging wraps at either end. With 20 items and 8 rows, PgDn takes the top item from 1 to 9,
      // then 13, then back to 1; PgUp goes from 1 to 13, then 5, then 1.
      t = t == 1 ? lastFirst : std::max(t - page, 1);
      h = std::min(t + offset, n);
    } else if (key == kKeyPgDn) {
      t = t >= lastFirst ? 1 : std::min(t + page, lastFirst);
      h = std::min(t + offset, n);
    } else if (key == kKeySpace && m.Multiple) {
      SelectorFlags[static_cast<std::size_t>(h)] ^= 1;
    } else if (key == kKeyF10 && m.Multiple) {
      // Only where the marks show: elsewhere it would silently choose InCase cases.
      for (int item = t; item < t + page && item <= n; ++item) SelectorFlags[static_cast<std::size_t>(item)] = toggle ? 0 : 1;
      toggle = !toggle;
    } else if (key == kKeyEsc && RunSettings.AllowEscape) {
      RunSettings.Escaped = 1;
      result = kMenuEscaped;
    } else if (key == kKeyCtrlX && RunSettings.AllowExit) {
      // ConfirmAbort comes back only when the user declines; changed is still true, so the menu is
      // drawn again.
      ConfirmAbort();
    } else {
      changed = false;
    }
  }
  // Leaves the menu box on top, as the caller's PopWindow and a repeated MenuLoop both expect.
  if (helpOpen) PopWindow();
  return result;
}

bool AnyItemMarked(int count) {
  for (int item = 1; item <= count; ++item)
    if (SelectorFlags[static_cast<std::size_t>(item)]) return true;
  return false;
}

}  // namespace

// The returned number and the SelectorFlags serve different callers: a GetMenuChoice statement
// reads its result from the flags, others use the return value.
int RunMenu(int column, int row, std::string_view style, const std::vector<MenuChoiceItem>& items, int initial) {
  Menu m;
  m.GetMenuChoice = IsGetMenuChoice();
  if (items.empty()) StopUnableToSetUpWindow();
  if (items.size() > kMenuItemLimit) StopCannotDisplayMenu();
  m.Count = static_cast<int>(items.size());
  m.Multiple = m.GetMenuChoice && MenuOptions.AllowMultiple;
  m.Cua = m.Multiple && RunSettings.CuaDisplayMode;
  m.Items = &items;
  m.Initial = initial;
  m.Attr = StyleAttribute(style);
  // Flags left by an earlier menu are wiped here. Preselection counts only where several items may
  // be marked.
  if (m.GetMenuChoice) SelectorFlags.fill(m.Multiple && MenuOptions.PreselectAll ? 1 : 0);

  bool described = false;
  for (const MenuChoiceItem& item : items) described = described || !item.Descriptions.empty();
  const int descriptionHeight = described ? (BoxFrame() ? 8 : 6) : 0;
  const int available = kScreenRows - descriptionHeight;
  // In a 25-row screen with a frame and descriptions, 25 - 8 - 4 - 2 leaves 11 rows, so the cap of
  // 8 decides; a shorter list gets just as many rows as it has items.
  m.InnerRows = std::min({m.Count, available - 4 - 2 * BoxFrame(), kMostShownRows});

  for (const MenuChoiceItem& item : items) {
    m.Rows.push_back(m.Cua ? "[ ] " + item.Text : item.Text);
    m.ItemWidth = std::max(m.ItemWidth, static_cast<int>(m.Rows.back().size()));
  }
  // The marks take one more column in front of the text.
  if (m.GetMenuChoice && (RunSettings.CheckMarks || m.Multiple)) ++m.ItemWidth;

  // Centred by the rows the box shows inside its frame, so that the description box fits below.
  m.Row = row == -1 ? (kScreenRows - m.InnerRows - descriptionHeight) / 2 : row;
  m.Column = column;
  if (CompilerState.TestFlag) ShowAttentionMessage("Next place drive menu on screen");

  std::vector<std::string> lines(static_cast<std::size_t>(m.InnerRows));
  // The box is opened with blank lines and takes its width from this one; the item text is written
  // later by Draw.
  lines.front() = std::string(static_cast<std::size_t>(m.ItemWidth), ' ');
  WindowingStateRecord& s = WindowingState;
  s.PendingHeaderLength = s.PendingHeader.size();
  OpenBox(m.Row, m.Column, lines, m.Attr);
  if (!s.PendingHeader.empty()) DrawBoxHeader(s.PendingHeader);
  s.PendingHeaderLength = 0;

  int result = MenuLoop(m);
  if (!m.Multiple) {
    if (m.GetMenuChoice) SelectorFlags[static_cast<std::size_t>(result)] = 1;
  } else {
    // An Esc leaves the menu as it is; only a confirmed end with nothing marked asks.
    while (result != kMenuEscaped && MenuOptions.ConfirmIfNone && !AnyItemMarked(m.Count)) {
      bool none;
      {
        // The inner block ends the attention colours as soon as the question is answered, before
        // the menu is drawn again.
        PopupInAttentionColours attention;
        none = AskYesNo(-1, -1, "NONE", MessageTextLines(kNoneSelectedQuestion));
      }
      if (none) {
        result = kMenuNoneChosen;
        break;
      }
      // After a "no" the user is back in the same menu, with the bar at its initial item again.
      result = MenuLoop(m);
    }
  }
  PopWindow();
  return result;
}

}  // namespace meridune
