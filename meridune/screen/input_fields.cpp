/*
 * Lets the user type one line into a box. InputText draws the prompt with a bracketed field, which
 * leaves the field's place in WindowingState; EditField picks it up there, runs the key loop and
 * returns the text, and InputText closes the box. AskDriveLetter repeats that with a one-cell
 * field until the letter names a present drive. The Esc result is passed on inside the text
 * itself, as its first character, so callers have to test for it before they use the answer.
 */
#include "meridune/screen/input_fields.h"

#include <algorithm>

#include "meridune/screen/colours.h"
#include "meridune/screen/keys.h"
#include "meridune/screen/message_boxes.h"
#include "meridune/screen/screen_cells.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/conditions.h"
#include "meridune/script/country_case.h"
#include "meridune/script/language_module.h"
#include "meridune/script/message_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/common/script_text.h"
#include "meridune/machine/drive_map.h"

namespace meridune {

// Shared by all fields: the Dialog options turn PasswordMode on and the end of the statement turns
// it off.
InputSwitchesRecord InputSwitches;

namespace {

constexpr int kDriveNotPresent = 13;

// Goes through the string routine so that a typed character follows the same case rules as the
// starting text.
char UpperCased(char c) {
  std::string one(1, c);
  UpperCaseString(one);
  return one[0];
}

// The field as the user sees it and as it will be returned; both padded to the field's length.
struct Field {
  std::string Value;
  std::string Display;
  // Stays between 0 and Length - 1, as the key loop writes to this cell without a further check.
  int Index = 0;
  int Length = 0;
  int AnchorColumn = 0;  // 1-based cursor coordinates of the field's first cell
  int AnchorRow = 0;
  int Position = 0;
  std::uint16_t Attr = 0;

  // Writes the whole padded field, so removed characters vanish from the screen. The cursor is
  // left visible.
  void Draw() const {
    SetCursorVisible(false);
    WriteScreenText(Position, Display, Attr);
    SetCursorVisible(true);
  }
  void PlaceCursor() const { MoveCursorTo(AnchorColumn + Index, AnchorRow); }
  // The blank added at the end keeps both strings at the field's length: "ABC  " without index 1
  // becomes "AC   ".
  void RemoveAt(int at) {
    Value.erase(static_cast<std::size_t>(at), 1);
    Display.erase(static_cast<std::size_t>(at), 1);
    Value += ' ';
    Display += ' ';
    Draw();
  }
};

char Shown(char typed) { return InputSwitches.PasswordMode ? static_cast<char>(kPasswordMask) : typed; }

Field OpenField(const std::string& text, int length) {
  Field f;
  f.Length = length;
  f.Value = text.substr(0, static_cast<std::size_t>(length));
  f.Display = f.Value;
  // Masked before the padding is added, so the unused cells stay blank while blanks in the text
  // show as the mask.
  for (char& c : f.Display) c = Shown(c);
  // The cursor starts behind the text: in a field of 8, "ABC" gives 3, but a full field gives 7,
  // its last cell.
  f.Index = std::min(static_cast<int>(f.Value.size()), length - 1);
  PadWithBlanks(f.Value, static_cast<std::size_t>(length));
  PadWithBlanks(f.Display, static_cast<std::size_t>(length));
  f.AnchorColumn = WindowingState.InputFieldColumn;
  f.AnchorRow = WindowingState.InputFieldRow;
  const int frame = Screen.MainBorderStyle != kFrameNone ? 1 : 0;
  // The anchor counts from 1 inside the frame. Anchor row 5 and column 10 are screen row 5 and
  // column 10 with a frame, and row 4 and column 9 without.
  f.Position = ScreenPosition(f.AnchorRow - 1 + frame, f.AnchorColumn - 1 + frame);
  if (WindowStack.Depth >= 0) f.Attr = WindowStack.Windows[static_cast<std::size_t>(WindowStack.Depth)].Attr;
  return f;
}

// The cell after the last character that is not white space, kept inside the field.
int EndIndex(const Field& f) {
  // In a field of 8, "AB C" gives 4, a full field 7 and an empty one 0.
  int end = f.Length;
  while (end > 0 && IsBlank(f.Value[static_cast<std::size_t>(end - 1)])) --end;
  return std::min(end, f.Length - 1);
}

}  // namespace

std::size_t PadWithBlanks(std::string& text, std::size_t length) {
  const std::size_t old = text.size();
  text.resize(length, ' ');
  return old;
}

// Works on a padded copy and writes text only after the loop, which ends on Enter or on an Esc
// that is permitted; any other Esc is ignored.
void EditField(std::string& text, int length, bool upperCase) {
  // At least one cell is needed, because length - 1 serves as an index.
  length = std::clamp(length, 1, kFieldLengthLimit);
  if (upperCase) UpperCaseString(text);
  Field f = OpenField(text, length);
  f.Draw();
  f.PlaceCursor();
  bool escapeSetHere = false;
  std::uint16_t key = 0;
  while (true) {
    // The argument 0 discards keys typed ahead before each wait. A result of 0 means the button
    // procedure has used the key, and the field stays as it is.
    key = GetKey(0);
    if (key == kKeyEnter) break;
    if (key == kKeyEsc && InputSwitches.EscEndsInput) break;
    // Keys without a character carry their scan code in the high byte and so lie above FFh.
    if (key >= kKeySpace && key <= 0xFF) {
      char typed = static_cast<char>(key);
      if (upperCase) typed = UpperCased(typed);
      f.Value[static_cast<std::size_t>(f.Index)] = typed;
      f.Display[static_cast<std::size_t>(f.Index)] = Shown(typed);
      f.Draw();
      // In the last cell the cursor stays put, and further typing overwrites that character.
      if (f.Index < length - 1) ++f.Index;
    } else if (key == kKeyBackspace) {
      if (f.Index > 0) f.RemoveAt(--f.Index);
    } else if (key == kKeyDel) {
      f.RemoveAt(f.Index);
    } else if (key == kKeyLeft) {
      f.Index = std::max(f.Index - 1, 0);
    } else if (key == kKeyRight) {
      f.Index = std::min(f.Index + 1, length - 1);
    } else if (key == kKeyHome) {
      f.Index = 0;
    } else if (key == kKeyEnd) {
      f.Index = EndIndex(f);
    } else if (key == kKeyCtrlX) {
      SetCursorVisible(false);
      // If the user decides to go on, editing continues with the field unchanged.
      if (RunSettings.AllowExit) ConfirmAbort();
      SetCursorVisible(true);
    } else if (key == kKeyEsc && RunSettings.AllowEscape) {
      // The switch is set so that the code after the loop marks the result as escaped.
      // RunSettings.Escaped is set only on this path, not when the switch was already on.
      InputSwitches.EscEndsInput = 1;
      RunSettings.Escaped = 1;
      escapeSetHere = true;
      break;
    }
    f.PlaceCursor();
  }
  // Taken from Value, so the password mask does not reach the caller.
  text = f.Value;
  CollapseBlanks(text);
  if (InputSwitches.EscEndsInput && key == kKeyEsc) {
    // An empty text needs one character to hold the marker. Otherwise the marker replaces the
    // first character, so the rest is no usable answer.
    if (text.empty()) text = " ";
    text[0] = kEscapedInput;
  }
  // Left on, every later field would end on Esc as if it were allowed.
  if (escapeSetHere) InputSwitches.EscEndsInput = 0;
}

void InputText(int row, int column, std::string_view style, const std::vector<std::string>& prompt,
               std::string& text, int length, bool upperCase) {
  const std::uint16_t attr = StyleAttribute(style);
  // The field line must not wrap: a split line would put the field outside the box.
  length = std::clamp(length, 1, std::min(kFieldLengthLimit, MessageWidth() - 4));
  std::vector<std::string> lines(prompt.begin(), prompt.begin() + static_cast<std::ptrdiff_t>(std::min(prompt.size(), kPromptLineLimit)));
  lines.emplace_back();
  // A length of 3 gives ".c[   ]": the blanks between the brackets are the cells to be edited.
  lines.push_back(".c[" + std::string(static_cast<std::size_t>(length), ' ') + "]");
  // Has to come before the cursor is placed and the field is edited, as both use the field
  // position that drawing the box records.
  OpenMessageBoxWithHeader(row, column, lines, attr);
  MoveCursorTo(WindowingState.InputFieldColumn, WindowingState.InputFieldRow);
  SetCursorVisible(true);
  EditField(text, length, upperCase);
  // EditField leaves the cursor on after its last drawing.
  SetCursorVisible(false);
  PopWindow();
}

char AskDriveLetter(int row, int column, std::string_view style, const std::vector<std::string>& prompt,
                    char current) {
  while (true) {
    std::string answer = current ? std::string(1, current) : std::string();
    InputText(row, column, style, prompt, answer, 1, true);
    // Tested before the letter is looked up, because an escaped answer can also be one character
    // long.
    if (!answer.empty() && answer[0] == kEscapedInput) return current;
    // Enter on an empty field gives no entry, so it leads to the message and a new question like
    // an absent drive.
    const DriveMapEntry* entry = answer.size() == 1 ? DriveMapEntryOf(answer[0]) : nullptr;
    if (entry && entry->DriveClass != kDriveAbsent) return AsciiUpper(answer[0]);
    ShowAttentionMessage(MessageText(kDriveNotPresent, {answer}));
  }
}

}  // namespace meridune
