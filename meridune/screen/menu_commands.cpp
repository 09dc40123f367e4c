/*
 * Carries out GetMenuChoice by reading the statement's options, gathering the lines of its block
 * into items and handing both to the menu runner. Options travel in two ways: place and
 * highlighted item as arguments, the rest through the shared MenuOptions and
 * WindowingState.PendingHeader, which must be set before the runner is called. A guard object
 * resets that shared state when the statement ends. The runner's return value is not used here,
 * since the choice is left in the SelectorFlags.
 */
#include "meridune/screen/menu_commands.h"

#include "meridune/screen/menus.h"
#include "meridune/common/text_routines.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/command_table.h"
#include "meridune/script/flow_control.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/option_words.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_variables.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

MenuOptionsRecord MenuOptions;

MenuRunner RunMenuOf = RunMenu;

namespace {

constexpr std::size_t kItemLineLimit = 78;
constexpr std::size_t kCutItemLength = 67;

// The options and the header belong to one menu: whatever way the statement ends, the next
// GetMenuChoice starts from the start values.
class MenuOptionsGuard {
 public:
  MenuOptionsGuard() = default;
  ~MenuOptionsGuard() {
    // The colour is moved out and back because assigning a fresh record would reset it to "none",
    // while a colour phrase has to last for later menus.
    std::string colour = std::move(MenuOptions.Colour);
    MenuOptions = MenuOptionsRecord{};
    MenuOptions.Colour = std::move(colour);
    WindowingState.PendingHeader.clear();
  }
  MenuOptionsGuard(const MenuOptionsGuard&) = delete;
  MenuOptionsGuard& operator=(const MenuOptionsGuard&) = delete;
};

// The start values centre the box both ways and highlight the first item.
struct MenuPlace {
  int Column = -1;
  int Row = -1;
  int Highlighted = 1;
};

// Matches a prefix without regard to case and moves p only on a match, so a failed try leaves the
// position intact for the next word in the chain.
bool TakeWord(std::string_view rest, std::size_t& p, std::string_view word) {
  if (!StartsWithNoCase(rest.substr(p), word)) return false;
  p += word.size();
  return true;
}

// "highlight" and a blank, then a word: the item number, 1 when it is none (or 0).
void ReadHighlight(std::string_view rest, std::size_t& p, MenuPlace& place) {
  std::size_t start = SkipBlanks(rest, p);
  std::size_t end = SkipWord(rest, start);
  std::string word(rest.substr(start, end - start));
  ExpandText(word);
  std::int64_t number = ReadDecimal(word);
  // The number is held to 1..255, so 0 gives 1 and 300 gives 255. HandleGetMenuChoice lowers it
  // further once the number of items is known.
  place.Highlighted = number < 1 ? 1 : number > static_cast<std::int64_t>(kMenuItemLimit) ? kMenuItemLimit : static_cast<int>(number);
  p = end;
}

// "UseHeader" and a blank, then a text in double quotes.
void ReadHeader(std::string_view rest, std::size_t& p) {
  std::size_t open = SkipBlanks(rest, p);
  if (open >= rest.size() || rest[open] != '"') Fail(HeaderQuoteError);
  // The closing quote is looked for before the text is expanded, so a quote that comes out of a
  // variable does not end the header. The length limit is applied after expansion.
  std::size_t close = rest.find('"', open + 1);
  if (close == std::string_view::npos) Fail(HeaderQuoteError);
  std::string header(rest.substr(open + 1, close - open - 1));
  ExpandText(header);
  if (header.size() > kMenuHeaderLimit) header.resize(kMenuHeaderLimit);
  MenuOptions.Header = header;
  p = close + 1;
}

// Each branch moves p past what it read, and text that no branch accepts fails the statement.
// Options may come in any order; when ConfirmIfNone and AllowIfNone are both given, the later one
// wins.
void ReadMenuOptions(std::string_view rest, MenuPlace& place) {
  for (std::size_t p = SkipBlanks(rest, 0); p < rest.size(); p = SkipBlanks(rest, p)) {
    std::string_view here = rest.substr(p);
    if (std::size_t phrase = ColourPhraseLength(here); phrase > 0) {
      MenuOptions.Colour = here.substr(0, phrase);
      p += phrase;
    } else if (IsXyPosition(here)) {
      p += ParseXyPosition(here, place.Column, place.Row);
    } else if (StartsWithNoCase(here, "highlight") && here.size() > 9 && IsBlank(here[9])) {
      // Both option words are 9 characters long. The size test above makes here[9] readable, and a
      // bare "highlight" at the end of the line fails as an invalid argument.
      p += 9;
      ReadHighlight(rest, p, place);
    } else if (StartsWithNoCase(here, "UseHeader") && here.size() > 9 && IsBlank(here[9])) {
      p += 9;
      ReadHeader(rest, p);
    } else if (TakeWord(rest, p, "SpecialKeys")) {
      MenuOptions.SpecialKeys = true;
    } else if (TakeWord(rest, p, "AllowMultiple")) {
      MenuOptions.AllowMultiple = true;
    } else if (TakeWord(rest, p, "ConfirmIfNone") || TakeWord(rest, p, "DisallowIfNone")) {
      MenuOptions.ConfirmIfNone = true;
    } else if (TakeWord(rest, p, "AllowIfNone")) {
      MenuOptions.ConfirmIfNone = false;
    } else if (TakeWord(rest, p, "PreselectAll")) {
      MenuOptions.PreselectAll = true;
      // Preselected items only make sense where several may be marked, so this option switches
      // that on as well.
      MenuOptions.AllowMultiple = true;
    } else {
      Fail(ArgumentNotValidError);
    }
  }
}

// One line of the block as the menu shows it: unquoted, expanded, long lines cut with "...".
std::string MenuLine(std::string line) {
  StripQuotes(line);
  ExpandText(line);
  // The length is measured after quotes and variables are dealt with. A line of 78 characters
  // stays whole; one of 79 becomes 67 characters plus "...", 70 in all.
  if (line.size() > kItemLineLimit) line = line.substr(0, kCutItemLength) + "...";
  return line;
}

// Lines without text are skipped, but a line that becomes empty through expansion still counts as
// an item. Because the first character is tested after expansion, a variable can supply the ';' or
// '!'.
std::vector<MenuChoiceItem> ReadMenuItems(StatementNode* first, std::uint16_t closer) {
  std::vector<MenuChoiceItem> items;
  for (StatementNode* node = first; node && node->CommandIndex != closer; node = node->Next) {
    if (!node->Text || node->Text->empty()) continue;
    ScriptPosition.CurrentLine = node->Line;  // errors while a line expands name that line
    std::string line = MenuLine(*node->Text);
    if (!line.empty() && (line[0] == ';' || line[0] == '!')) {
      // A description or note ahead of the first item has nothing to belong to and is dropped.
      if (items.empty()) continue;
      std::vector<std::string>& lines = line[0] == ';' ? items.back().Descriptions : items.back().Notes;
      // Lines beyond the limit of 4 descriptions or 16 notes are dropped without an error.
      if (lines.size() < (line[0] == ';' ? kMenuDescriptionLimit : kMenuNoteLimit)) lines.push_back(line);
    } else if (items.size() < kMenuItemLimit) {
      items.push_back({line, {}, {}});
    }
  }
  return items;
}

}  // namespace

void HandleGetMenuChoice() {
  constexpr std::uint16_t closer = IndexOf("EndGetMenuChoice");
  StatementNode* const statement = ScriptPosition.CurrentStatement;
  const std::uint16_t line = ScriptPosition.CurrentLine;
  if (!statement->Next || statement->Next->CommandIndex == closer) Fail(EmptyBlockError);
  // The guard stands before the options are read, so a statement that fails halfway through them
  // does not leak its settings into the next menu.
  MenuOptionsGuard guard;
  MenuPlace place;
  ReadMenuOptions(ArgumentRest(0), place);
  std::vector<MenuChoiceItem> items = ReadMenuItems(statement->Next, closer);
  // ReadMenuItems moved CurrentLine through the block; from here on errors name the GetMenuChoice
  // line again.
  ScriptPosition.CurrentLine = line;
  // With 3 items, a highlight of 10 becomes 3. An empty list is left alone because RunMenu deals
  // with it.
  if (!items.empty() && place.Highlighted > static_cast<int>(items.size())) place.Highlighted = static_cast<int>(items.size());
  WindowingState.PendingHeader = MenuOptions.Header;
  RunMenuOf(place.Column, place.Row, MenuOptions.Colour, items, place.Highlighted);
  // The lines of the block are menu text, so execution goes on from the closing command and does
  // not run them.
  SkipToCommand(closer);
}

}  // namespace meridune
