// The boxes through which the engine talks to the user: a message that waits for a key, a message
// shown for a while, a yes/no question, the confirmation to quit that Ctrl-X brings up, a one-line
// attention message and a read-only scrolling list.
//
// Row and column are those of OpenBox (1-based, -1 centres, row -2 is the cursor row). The style
// word is "NONE" (popup colours), "attn" (attention colours) or a colour phrase. Lines may begin
// with the formats .C .L .R .I; the caller's lines are never changed.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace meridune {

// While it lives, boxes of style "NONE" are drawn in the attention colours: the popup attribute
// is replaced by the attention attribute, and put back at the end.
class PopupInAttentionColours {
 public:
  PopupInAttentionColours();
  ~PopupInAttentionColours();
  PopupInAttentionColours(const PopupInAttentionColours&) = delete;
  PopupInAttentionColours& operator=(const PopupInAttentionColours&) = delete;

 private:
  std::uint16_t popupAttr_;
};

// OpenMessageBox with the pending header drawn into its frame (and so emptied); the box is at
// least as wide as the header.
void OpenMessageBoxWithHeader(int row, int column, const std::vector<std::string>& lines, std::uint16_t attr);

// The lines, a blank line and "Press a key to continue."; waits for a key.
void ShowMessageAndWait(int row, int column, std::string_view style, const std::vector<std::string>& lines);

// The lines for milliseconds; no key is read.
void ShowTimedBox(int row, int column, std::string_view style, const std::vector<std::string>& lines,
                  std::uint32_t milliseconds);

// The lines and the yes/no prompt; true for the yes key, false for the no key (and for Esc while
// SetAllowEscape is on, which also sets the escaped flag).
bool AskYesNo(int row, int column, std::string_view style, const std::vector<std::string>& lines);

// Asks whether to quit; returns only when the user does not. Yes ends the run through ExitScript.
void ConfirmAbort();

// One centred line in the attention colours and "Press a key to continue."; waits for a key.
void ShowAttentionMessage(std::string_view text);

// A centred box with frame style "none" in the attention colours that waits for a key.
void ShowAttentionBoxAndWait(const std::vector<std::string>& lines);

// A viewer of the lines that only Esc ends; width 0 is that of the longest line.
void ShowScrollingList(int row, int column, std::string_view style, const std::vector<std::string>& lines,
                       int width);

// The four-character position hint of a scrolling box's bottom frame.
std::string ScrollHint(bool firstPage, bool lastShown);

// Draws rowCount rows of the top box from line first (1-based) on, over the box's full width so that
// each line's format applies; a row holds at most 79 characters. marks: the menu shows check marks
// (SetCheckMarks on, or several choices allowed), so each row starts with a blank for one.
void DrawMenuRows(int first, const std::vector<std::string>& lines, std::uint16_t attr, int innerWidth,
                  int rowCount, bool marks);

}  // namespace meridune
