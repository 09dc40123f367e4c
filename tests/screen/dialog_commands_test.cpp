// Dialog, TextBox and the dot commands in scripts, driven by a key script and looked at while they
// wait: their lines, options and the boxes they lead to.
#include <gtest/gtest.h>

#include <array>
#include <deque>

#include "meridune/screen/dialog_commands.h"
#include "meridune/screen/input_fields.h"
#include "meridune/screen/screen_cells.h"
#include "meridune/script/option_words.h"
#include "meridune/script/variables.h"
#include "tests/support/handler_fixture.h"

namespace meridune::test {
namespace {

using Cells = std::array<std::uint16_t, 2000>;

// BIOS key words carry the scan code in the high byte and the character in the low one: 0x1C0D is
// scan code 1C with a carriage return.
constexpr std::uint16_t kEnter = 0x1C0D, kEsc = 0x011B;

// Kept at namespace scope because the handler that fills it captures nothing. It outlives a test,
// so a test that reads it clears it first.
std::vector<std::pair<int, int>> cursors;  // column, row (1-based) where GoToXY found the cursor

// All characters share scan code 1E, so only the low byte tells these keys apart: Key('x') is
// 0x1E78. The unsigned char cast keeps the sign of a character above 0x7F out of the high byte.
std::uint16_t Key(char c) { return static_cast<std::uint16_t>(0x1E00 | static_cast<unsigned char>(c)); }

// Runs scripts against a queue of keys. Each wait copies the screen before it types the next key,
// so screens[i] shows what stood there when keys[i] was still to come.
class TextCommands : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    CommandHandlers[IndexOf("Beep")] = [] { Marks.emplace_back(ArgumentRest(0)); };
    // Stands in for the cursor command: with a column and a row it moves the cursor, without them
    // it records where the cursor is.
    CommandHandlers[IndexOf("GoToXY")] = [] {
      if (HasArgument(1)) {
        MoveCursorTo(std::stoi(std::string(ArgumentWord(0))), std::stoi(std::string(ArgumentWord(1))));
      } else {
        cursors.emplace_back(GetCursorColumn(), GetCursorRow());
      }
    };
    VariableTables.Levels[0].Texts.push_back({"[Name]", "Ann", 0});
    VariableTables.Levels[0].Numbers.push_back({"[Count]", 5});
    // The quotes belong to the value, which tells apart stripping quotes before variables are
    // expanded and after.
    VariableTables.Levels[0].Texts.push_back({"[Quoted]", "\"x\"", 0});
    pc::bios::SetKeySource({.wait =
                                [this](std::string_view) {
                                  Cells cells{};
                                  auto live = pc::bios::Cells();
                                  std::copy(live.begin(), live.end(), cells.begin());
                                  screens.push_back(cells);
                                  // With no key left the program ends with code 124 instead of
                                  // waiting for ever; the picture of that extra wait is already
                                  // stored.
                                  if (keys.empty()) pc::EndProgram(124);
                                  pc::bios::TypeKey(keys.front());
                                  keys.pop_front();
                                },
                            .poll = [] {}});
  }
  // The variable tables and switches are globals, so they are emptied here or the next test would
  // start with this one's values.
  void TearDown() override {
    InputSwitches = InputSwitchesRecord{};
    VariableTables = VariableTablesRecord{};
    CenterEnabled = 0;
    HandlerTest::TearDown();
  }
  static std::string RowText(const Cells& cells, int row) {
    std::string text;
    for (int c = 0; c < 80; ++c) text += static_cast<char>(cells[static_cast<std::size_t>(row * 80 + c)] & 0xFF);
    return text;
  }
  // Gives the topmost matching row, counted from 0, or -1. Text broken over two rows is not found.
  static int RowWith(const Cells& cells, const std::string& text) {
    for (int r = 0; r < 25; ++r)
      if (RowText(cells, r).find(text) != std::string::npos) return r;
    return -1;
  }
  // For boxes and lines that wait for no key, and so leave no picture in screens.
  static Cells Live() {
    Cells cells{};
    auto live = pc::bios::Cells();
    std::copy(live.begin(), live.end(), cells.begin());
    return cells;
  }
  // GetVariableText replaces the name with the value in place, hence the parameter taken by value.
  static std::string Value(std::string name) {
    GetVariableText(name);
    return name;
  }

  std::deque<std::uint16_t> keys;
  std::vector<Cells> screens;
};

TEST_F(TextCommands, DialogLinesInAPressAKeyBox) {
  keys = {kEnter};
  EXPECT_EQ(RunToEnd({"Dialog", "\"Hello [Name]\"", "", ":label", "=1: selector", "EndDialog", "Beep after"}), "");
  ASSERT_EQ(screens.size(), 1u);
  const Cells& w = screens[0];
  const int first = RowWith(w, " Hello Ann ");
  ASSERT_GE(first, 0);
  EXPECT_EQ(RowText(w, first + 1).find("Hello"), std::string::npos);
  // The empty script line keeps a row of its own, so the label comes at least two rows below the
  // greeting. Label and selector forms are plain text inside a Dialog.
  EXPECT_GE(RowWith(w, " :label "), first + 2);
  EXPECT_GE(RowWith(w, " =1: selector "), first + 3);
  EXPECT_GE(RowWith(w, "Press a key to continue."), 0);
  EXPECT_EQ(Marks, std::vector<std::string>{"after"});
  EXPECT_EQ(WindowStack.Depth, -1);
}

TEST_F(TextCommands, DialogWrapsLongLinesAtTheBoxWidth) {
  keys = {kEnter};
  // 100 characters without a blank, box frames on: pieces of 56 and 44 characters, none lost.
  const std::string word(100, 'w');
  EXPECT_EQ(RunToEnd({"Dialog", word, "EndDialog"}), "");
  // The blanks on both sides make the match exact: a piece of 57 letters would not be found.
  EXPECT_GE(RowWith(screens[0], " " + std::string(56, 'w') + " "), 0);
  EXPECT_GE(RowWith(screens[0], " " + std::string(44, 'w') + " "), 0);
}

TEST_F(TextCommands, DialogOptionsReachTheBox) {
  keys = {Key('x'), kEnter};
  EXPECT_EQ(RunToEnd({"Dialog [Name] UpperCase YellowOnBlue @xy(5,3) 12 UseHeader \"Who?\" Unknown", "Name:",
                      "EndDialog"}),
            "");
  // The field opens with the variable's value and the cursor behind it, so x is appended to Ann;
  // UpperCase then applies to the old letters as well as the new one.
  EXPECT_EQ(Value("[Name]"), "ANNX");
  const Cells& w = screens[0];
  // The box's top-left corner at column 5, row 3, the header in its frame, the field 12 wide.
  EXPECT_EQ(w[2 * 80 + 4] & 0xFF, 0xDA);
  EXPECT_EQ(w[2 * 80 + 4] >> 8, 0x1E);
  EXPECT_NE(RowText(w, 2).find("Who?"), std::string::npos);
  EXPECT_GE(RowWith(w, "[ANN         ]"), 0);
  EXPECT_TRUE(WindowingState.PendingHeader.empty());
  EXPECT_EQ(CenterEnabled, 1);
}

TEST_F(TextCommands, DialogModes) {
  // Esc closes the scrolling list and Enter the last box. The numeric dialog takes no key, so two
  // pictures are expected from three dialogs.
  keys = {kEsc, kEnter};
  const std::int32_t start = pc::bios::ElapsedTicks();
  EXPECT_EQ(RunToEnd({"Dialog 1100", "Wait", "EndDialog",             //
                      "Dialog Scrolling MaxXY(30,2) 40", "a", "b", "c", "d", "e", "f", "EndDialog",  //
                      "Dialog PressAKey UseHeader \"BlankString\"", "Plain", "EndDialog"}),
            "");
  EXPECT_EQ(pc::bios::ElapsedTicks() - start, 20);
  ASSERT_EQ(screens.size(), 2u);
  // MaxXY's row is at least 5: a list of five rows in a box 42 wide.
  EXPECT_EQ(WindowingState.MaxRows, 5);
  // Lines a to e fill the five rows; f, the sixth, stays out of sight until the list is scrolled.
  EXPECT_GE(RowWith(screens[0], " e" + std::string(39, ' ')), 0);
  EXPECT_EQ(RowWith(screens[0], " f "), -1);
  // No header: the frame's top row is unbroken.
  const int top = RowWith(screens[1], " Plain ") - 1;
  EXPECT_EQ(RowText(screens[1], top).find_first_not_of(" \xDA\xC4\xBF"), std::string::npos);
}

TEST_F(TextCommands, DialogPasswordModeLastsOneDialog) {
  keys = {Key('\b'), Key('\b'), Key('\b'), Key('p'), kEnter, kEnter};
  EXPECT_EQ(RunToEnd({"Dialog [Name] PasswordMode", "Secret:", "EndDialog", "Dialog [Name]", "Again:", "EndDialog"}), "");
  EXPECT_EQ(Value("[Name]"), "p");
  // Six keys give six pictures. Number 4 is taken after p was typed, before Enter: one mask
  // character and 24 blanks. Number 5 is the second dialog, where the same value is readable
  // again.
  EXPECT_GE(RowWith(screens[4], "[\xF9" + std::string(24, ' ') + "]"), 0);
  EXPECT_GE(RowWith(screens[5], "[p" + std::string(24, ' ') + "]"), 0);
  EXPECT_EQ(InputSwitches.PasswordMode, 0);
}

TEST_F(TextCommands, DialogOptionErrorsNameTheDialogLine) {
  // The error carries the number of the Dialog line, not of a body line or EndDialog. No keys are
  // queued, because the options fail before a box waits.
  EXPECT_EQ(RunToEnd({"Beep", "Dialog PressAKey 80", "one", "two", "EndDialog"}), "2009 on line 2");
  EXPECT_EQ(RunToEnd({"Dialog PressAKey UseHeader \"open", "one", "EndDialog"}), "2220 on line 1");
  EXPECT_EQ(RunToEnd({"Dialog PressAKey UseHeader none", "one", "EndDialog"}), "2220 on line 1");
  EXPECT_EQ(RunToEnd({"Dialog PressAKey @xy(1", "one", "EndDialog"}), "2013 on line 1");
  // An error that ends the statement (and so a nested level) leaves no header for the next box.
  EXPECT_EQ(RunToEnd({"Dialog PressAKey UseHeader \"Stale\" PasswordMode 99", "one", "EndDialog"}), "2009 on line 1");
  // The header and the password switch were both read before 99 failed, so the error path has to
  // clear them too.
  EXPECT_TRUE(WindowingState.PendingHeader.empty());
  EXPECT_EQ(InputSwitches.PasswordMode, 0);
}

TEST_F(TextCommands, LongHeaderIsCutToEightyCharacters) {
  keys = {kEnter};
  EXPECT_EQ(RunToEnd({"Dialog PressAKey UseHeader \"" + std::string(90, 'h') + "\"", "x", "EndDialog"}), "");
  // The box is as wide as the screen; its frame holds the header's first characters and dots.
  const std::string top = RowText(screens[0], RowWith(screens[0], " x ") - 1);
  EXPECT_EQ(top.substr(0, 1), "\xDA");
  // The box is 80 wide, which leaves 78 cells between the corners: 74 letters, three dots and one
  // piece of frame line.
  EXPECT_EQ(top.substr(1, 78), std::string(74, 'h') + "...\xC4");
}

TEST_F(TextCommands, MalformedMaxXyIsPassedOver) {
  keys = {kEnter};
  // Set beforehand so that the check does not depend on what an earlier dialog left here.
  WindowingState.MaxRows = 0;
  // Neither the three-digit column nor the missing bracket is an error, and neither changes the
  // limit, unlike a broken @xy, which stops the script with 2013.
  EXPECT_EQ(RunToEnd({"Dialog PressAKey MaxXY(123,5) MaxXY(1,2", "x", "EndDialog"}), "");
  EXPECT_EQ(WindowingState.MaxRows, 0);
}

TEST(DialogMode, Words) {
  VariableTables = VariableTablesRecord{};
  VariableTables.Levels[0].Texts.push_back({"[Name]", "", 0});
  const struct {
    const char* text;
    bool mode;
  } cases[] = {
      {"5000", true},           {"2147483647 x", true},     {"2147483648", false},  {"00002147483647", true},
      {"12a", false},           {"PressAKey", true},        {"pressakey UpperCase", true}, {"PressAKeys", false},
      {"ScrollingList", true},  {"[Name] UpperCase", true}, {"[Nobody]", false},    {"[BootDrive]", true},
      {"[bootdrive]x", false},  {"[InstallationDirectory] 30", true}, {"[InstallFromDrive]", true},
      {"UpperCase", false},     {"", false},
  };
  // The first word must match as a whole, in either case. A number counts up to 2147483647, the
  // largest signed 32-bit value, and leading zeros do not make it too big. A variable needs to
  // exist but may be empty; the three drive and directory names count without being in the tables.
  for (const auto& c : cases) EXPECT_EQ(IsDialogMode(c.text), c.mode) << c.text;
  VariableTables = VariableTablesRecord{};
}

TEST_F(TextCommands, TextBoxStaysOnTheScreen) {
  // No key is queued, as a TextBox does not wait. It stays visible although no window is left open
  // on the stack, and UpperCase leaves its lines in lower case.
  EXPECT_EQ(RunToEnd({"TextBox WhiteOnRed @xy(2,2) UseHeader \"BlankString\" UpperCase", "[Quoted]", "", ":here",
                      "EndTextBox", "Beep after"}),
            "");
  const Cells w = Live();
  EXPECT_EQ(w[1 * 80 + 1] & 0xFF, 0xDA);
  EXPECT_EQ(w[1 * 80 + 1] >> 8, 0x4F);
  // The variable's quotes are stripped after expansion; BlankString is a header like any other.
  EXPECT_NE(RowText(w, 2).find("\xB3 x "), std::string::npos);
  EXPECT_NE(RowText(w, 1).find("BlankString"), std::string::npos);
  EXPECT_NE(RowText(w, 4).find(":here"), std::string::npos);
  EXPECT_EQ(WindowStack.Depth, -1);
  EXPECT_EQ(Marks, std::vector<std::string>{"after"});
}

TEST_F(TextCommands, TextBoxShowsTheLinesThatFit) {
  std::vector<std::string> script = {"TextBox"};
  for (int i = 1; i <= 30; ++i) script.push_back("Line " + std::to_string(i));
  script.push_back("EndTextBox");
  EXPECT_EQ(RunToEnd(script), "");
  const Cells w = Live();
  EXPECT_GE(RowWith(w, "Line 22 "), 0);
  EXPECT_EQ(RowWith(w, "Line 23"), -1);
}

TEST_F(TextCommands, DialogQuotesKeptFromAVariable) {
  keys = {kEnter};
  EXPECT_EQ(RunToEnd({"Dialog", "[Quoted]", "EndDialog"}), "");
  // A Dialog strips the quotes written in the script line, as in "Hello [Name]", but keeps those
  // that come out of a variable; a TextBox strips both.
  EXPECT_GE(RowWith(screens[0], " \"x\" "), 0);
}

TEST_F(TextCommands, DotCommandsPlaceOneLine) {
  const struct {
    std::string line;
    bool framed;
    int cursorColumn, cursorRow;  // 1-based, as MoveCursorTo takes them
    int row, column;              // where the text starts on the screen
    std::string text;
  } cases[] = {
      {".C abcdefghij", false, 1, 5, 4, 35, "abcdefghij"},
      {".R abcdefghij", false, 1, 5, 4, 70, "abcdefghij"},
      {".R abcdefghij", true, 1, 5, 5, 69, "abcdefghij"},
      {".L abc", false, 9, 1, 0, 0, "abc"},
      {".L abc", true, 9, 1, 1, 1, "abc"},
      {".T abc", false, 30, 10, 9, 29, "abc"},
      {".L " + std::string(90, 'z'), false, 1, 1, 0, 0, std::string(72, 'z') + "..."},
      {".L " + std::string(90, 'z'), true, 1, 1, 1, 1, std::string(70, 'z') + "..."},
  };
  // Ten letters centred start at (80 - 10) / 2 = 35 and right-aligned at 80 - 10 = 70. A frame
  // moves the text one row down and one column inward, so 70 becomes 69. Text that is too long is
  // cut to 75 characters, or 73 inside a frame, dots included.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    pc::bios::ResetVideo();
    Screen.MainBorderStyle = c.framed ? kFrameSingle : kFrameNone;
    cursors.clear();
    // The first GoToXY places the cursor and the last one records it, which proves that the dot
    // command leaves it where it was.
    EXPECT_EQ(RunToEnd({"GoToXY " + std::to_string(c.cursorColumn) + " " + std::to_string(c.cursorRow), c.line, "GoToXY"}), "");
    const Cells w = Live();
    EXPECT_EQ(RowText(w, c.row).substr(static_cast<std::size_t>(c.column), c.text.size()), c.text);
    EXPECT_EQ(w[static_cast<std::size_t>(c.row * 80 + c.column)] >> 8, Screen.ScreenAttr >> 8);
    EXPECT_EQ(cursors, (std::vector<std::pair<int, int>>{{c.cursorColumn, c.cursorRow}}));
  }
  // The border style is a global that TearDown above does not name, so it is put back here.
  Screen.MainBorderStyle = kFrameNone;
}

TEST_F(TextCommands, DotCommandStopsAtTheLastCell) {
  pc::bios::ResetVideo();
  const Cells before = Live();
  EXPECT_EQ(RunToEnd({"GoToXY 71 25", ".T 0123456789abcdefghij"}), "");
  const Cells w = Live();
  // Column 71 leaves ten cells in the last row, so the first ten of the twenty characters are
  // drawn.
  EXPECT_EQ(RowText(w, 24).substr(70), "0123456789");
  // Characters past the last cell must not wrap round to the top row.
  for (int p = 0; p < 80; ++p) EXPECT_EQ(w[static_cast<std::size_t>(p)], before[static_cast<std::size_t>(p)]) << p;
}

TEST_F(TextCommands, DotCommandWithoutTextAndDotI) {
  EXPECT_EQ(RunToEnd({".C", "Beep on"}), "");
  EXPECT_EQ(Marks, std::vector<std::string>{"on"});
  EXPECT_EQ(RunToEnd({"Beep", ".I indented"}), "2134 on line 2");
}

}  // namespace
}  // namespace meridune::test
