/*
 * Runs the Dialog and TextBox blocks and the dot commands of a script. A block handler copies the
 * lines between its statement and the closer, expands them, reads the statement's option words
 * into a BoxOptions, draws the box and then moves on to the closer. Two options travel outside
 * BoxOptions: the header waits in WindowingState, and the password switch sits in InputSwitches,
 * where the field editor reads it. HandleDotCommand shares none of this and writes straight into
 * the screen cells.
 */
#include "meridune/screen/dialog_commands.h"

#include <algorithm>
#include <string>
#include <vector>

#include "meridune/screen/dialogs.h"
#include "meridune/screen/input_fields.h"
#include "meridune/screen/screen_cells.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/common/text_routines.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/command_table.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/language_module.h"
#include "meridune/script/option_words.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/variables.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

namespace {

constexpr int kWidestDialog = 76;
// Wrapped pieces beyond this count are dropped without an error.
constexpr std::size_t kDialogLineLimit = 2000;
constexpr std::size_t kHeaderLimit = 80;

bool MainFramed() { return Screen.MainBorderStyle != kFrameNone; }

bool EndsWord(std::string_view text, std::size_t at) { return at >= text.size() || IsBlank(text[at]); }

// The word has to end where the match ends: "UpperCased" does not count as UpperCase.
bool WordIs(std::string_view text, std::string_view word) {
  return StartsWithNoCase(text, word) && EndsWord(text, word.size());
}

// Whatever way the statement ends, an error included, the header and the password switch belong
// to this one box.
class BoxTextGuard {
 public:
  BoxTextGuard() = default;
  ~BoxTextGuard() {
    WindowingState.PendingHeader.clear();
    InputSwitches.PasswordMode = 0;
  }
  BoxTextGuard(const BoxTextGuard&) = delete;
  BoxTextGuard& operator=(const BoxTextGuard&) = delete;
};

// The block's lines up to its closer, as written (an empty line is two blanks). Label lines are
// lines of the block too.
std::vector<std::pair<std::string, std::uint16_t>> BlockLines(std::uint16_t closer) {
  // The texts are copies, so stripping and expanding them leaves the script's own statements as
  // they were written. If the closer is absent, the walk ends at the last statement.
  std::vector<std::pair<std::string, std::uint16_t>> lines;
  for (StatementNode* node = ScriptPosition.CurrentStatement->Next; node && node->CommandIndex != closer;
       node = node->Next) {
    std::string text = node->Text && !node->Text->empty() ? *node->Text : "  ";
    lines.emplace_back(std::move(text), node->Line);
  }
  return lines;
}

// "UseHeader", blanks, then a text in double quotes: p is on the blank after the word.
std::string ReadHeader(std::string_view rest, std::size_t& p) {
  const std::size_t open = SkipBlanks(rest, p);
  if (open >= rest.size() || rest[open] != '"') Fail(HeaderQuoteError);
  const std::size_t close = rest.find('"', open + 1);
  if (close == std::string_view::npos) Fail(HeaderQuoteError);
  // p moves past the closing quote before the text is cut to kHeaderLimit, so the tail of a long
  // header is not read as option words.
  p = close + 1;
  return std::string(rest.substr(open + 1, std::min(close - open - 1, kHeaderLimit)));
}

// "MaxXY(c,r)" with one or two digits each and no blanks; the length read, 0 when malformed.
std::size_t ReadMaxXy(std::string_view text, int& row) {
  // 6 is the length of "MaxXY(". For "MaxXY(80,20)" the column ends at 8, the comma is there, the
  // row ends at 11 on the bracket, and 12 is returned. The column is checked but not handed back.
  std::size_t p = 6;
  // Up to three digits are taken although two are allowed, so that "100" gives a length of 3 and
  // is refused by the test at the end.
  auto number = [&](int& value) {
    const std::size_t start = p;
    value = 0;
    while (p < text.size() && p - start < 3 && text[p] >= '0' && text[p] <= '9') value = value * 10 + (text[p++] - '0');
    return p > start && p - start <= 2;
  };
  int column = 0;
  if (!number(column) || p >= text.size() || text[p++] != ',') return 0;
  if (!number(row) || p >= text.size() || text[p] != ')') return 0;
  return p + 1;
}

// HandleTextBox uses the place and the style only; Mode, Width and UpperCase matter to
// HandleDialog.
struct BoxOptions {
  std::string Mode = "PressAKey";
  std::string Style = "none";
  int Row = -1, Column = -1;
  int Width = 0;
  bool UpperCase = false;
};

// Option words, left to right; words that mean nothing here are passed over. dialog: the options
// only Dialog has count, and BlankString empties the header.
void ReadBoxOptions(std::string_view rest, std::size_t p, BoxOptions& o, bool dialog) {
  CenterEnabled = 1;
  // Each branch has to move p past what it has read, or the loop would not end.
  for (p = SkipBlanks(rest, p); p < rest.size(); p = SkipBlanks(rest, p)) {
    const std::string_view here = rest.substr(p);
    if (const std::size_t phrase = ColourPhraseLength(here)) {
      // A later colour phrase replaces an earlier one.
      o.Style = std::string(here.substr(0, phrase));
      p += phrase;
    } else if (WordIs(here, "UseHeader")) {
      p += 9;
      std::string header = ReadHeader(rest, p);
      if (dialog && StartsWithNoCase(header, "BlankString")) header.clear();
      WindowingState.PendingHeader = header;
    } else if (IsXyPosition(here)) {
      p += ParseXyPosition(here, o.Column, o.Row);
    } else if (dialog && WordIs(here, "UpperCase")) {
      o.UpperCase = true;
      p += 9;
    } else if (dialog && WordIs(here, "PasswordMode")) {
      InputSwitches.PasswordMode = 1;
      p += 12;
    } else if (int maxRow = 0; dialog && StartsWithNoCase(here, "MaxXY(") && ReadMaxXy(here, maxRow)) {
      // The column of MaxXY has no effect; a row count outside 5 to 25 is pulled to the nearer
      // limit, so 3 becomes 5.
      WindowingState.MaxRows = std::clamp(maxRow, 5, 25);
      // Read a second time for its length, as the condition above keeps only whether it was well
      // formed.
      p += ReadMaxXy(here, maxRow);
    } else if (int width = dialog ? ParseNumberWord(here) : 0) {
      // 76 is accepted and 77 is an error. In a TextBox width is 0 here, so a number is passed
      // over like an unknown word.
      if (width > kWidestDialog) Fail(BoxTooWideError);
      o.Width = width;
      p = SkipWord(rest, p);
    } else {
      p = SkipWord(rest, p);
    }
  }
}

}  // namespace

// A first word of digits decides the answer alone. Leading zeros are dropped, and ten digits are
// compared as text, which orders equally long numbers correctly: 2147483647 is a mode, 2147483648
// is not. A word of zeros leaves no digits and counts as a mode.
bool IsDialogMode(std::string_view text) {
  const std::size_t end = SkipWord(text, 0);
  const std::string_view word = text.substr(0, end);
  if (!word.empty() && std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    const std::string_view digits = word.substr(std::min(word.find_first_not_of('0'), word.size()));
    return digits.size() < 10 || (digits.size() == 10 && digits < "2147483648");
  }
  if (WordIs(text, "PressAKey") || StartsWithNoCase(text, "Scrolling")) return true;
  if (GetVariableType(text) != NoVariable) return true;
  for (std::string_view name : {"[InstallationDirectory]", "[BootDrive]", "[InstallFromDrive]"})
    if (WordIs(text, name)) return true;
  return false;
}

void HandleDialog() {
  constexpr std::uint16_t closer = IndexOf("EndDialog");
  BoxTextGuard guard;
  // Drops a header that was still pending from before, since the guard clears only on the way out.
  WindowingState.PendingHeader.clear();
  const std::uint16_t line = ScriptPosition.CurrentLine;
  std::vector<std::string> lines;
  for (auto& [text, at] : BlockLines(closer)) {
    ScriptPosition.CurrentLine = at;  // an error while a line expands names that line
    // Quotes come off before the expansion here but after it in HandleTextBox; swapping the two
    // calls changes what happens to quotes that a variable brings in.
    StripQuotes(text);
    ExpandText(text);
    for (std::string& piece : WrapLine(text, MessageWidth()))
      if (lines.size() < kDialogLineLimit) lines.push_back(std::move(piece));
  }
  // The options are the statement's own: their errors name its line.
  ScriptPosition.CurrentLine = line;
  BoxOptions o;
  if (HasArgument(0)) {
    const std::string_view rest = ArgumentRest(0);
    std::size_t p = 0;
    // Only the first word can be the mode: "Scrolling 60" is a scrolling list of width 60, while a
    // number in first place is a time. If the first word is no mode, it is read as an option and
    // the mode stays PressAKey.
    if (IsDialogMode(rest)) {
      p = SkipWord(rest, 0);
      o.Mode = std::string(rest.substr(0, p));
    }
    ReadBoxOptions(rest, p, o, true);
  }
  ShowDialog(o.Mode, o.Row, o.Column, o.Style, o.Width, lines, o.UpperCase);
  // The block's lines are text, not commands, so execution has to pass over them.
  SkipToCommand(closer);
}

// Unlike a Dialog, the lines are neither wrapped nor limited in number.
void HandleTextBox() {
  constexpr std::uint16_t closer = IndexOf("EndTextBox");
  BoxTextGuard guard;
  const std::uint16_t line = ScriptPosition.CurrentLine;
  std::vector<std::string> lines;
  for (auto& [text, at] : BlockLines(closer)) {
    ScriptPosition.CurrentLine = at;
    ExpandText(text);
    StripQuotes(text);
    lines.push_back(std::move(text));
  }
  ScriptPosition.CurrentLine = line;
  BoxOptions o;
  if (HasArgument(0)) ReadBoxOptions(ArgumentRest(0), 0, o, false);
  DrawStaticBox(o.Row, o.Column, o.Style, lines);
  SkipToCommand(closer);
}

void HandleDotCommand() {
  const char placement = AsciiUpper(CommandNameOf(ScriptPosition.CurrentStatement->CommandIndex)[1]);
  if (placement == 'I') Fail(NotSupportedError);
  if (!HasArgument(0)) return;
  std::string text(ArgumentRest(0));
  const int limit = MainFramed() ? 78 : 80;
  // Cutting goes below the limit: without a frame, 81 characters become 72 plus the dots, 75 in
  // all.
  if (static_cast<int>(text.size()) > limit) text = text.substr(0, static_cast<std::size_t>(limit - 8)) + "...";
  const int length = static_cast<int>(text.size());
  const int frame = MainFramed() ? 1 : 0;
  int column = 0;
  switch (placement) {
    case 'C': column = (80 - length) / 2; break;
    // With a frame, 10 characters start at column 69 and end at 78, leaving column 79 to the
    // border.
    case 'R': column = 80 - length - frame; break;
    case 'L': column = frame; break;
    default: column = GetCursorColumn() - 1 + frame; break;
  }
  // Cursor rows count from 1 inside the frame, screen rows from 0 at the edge: cursor row 1 is
  // screen row 1 with a frame and 0 without.
  const int position = ScreenPosition(GetCursorRow() - 1 + frame, column);
  // Near the bottom right the text runs on into the next row, but never past the last cell.
  const int room = std::max(kScreenCells - position, 0);
  // room is held at 0 or above because a negative value would turn into a huge count in the cast
  // and let the whole text through.
  WriteScreenText(position, std::string_view(text).substr(0, static_cast<std::size_t>(std::min(length, room))),
                  Screen.ScreenAttr);
}

}  // namespace meridune
