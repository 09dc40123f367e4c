// The input field under a prompt, typed into through a key script and looked at while it waits:
// what it shows, where the cursor stands, what it returns.
#include "tests/support/field_fixture.h"
#include "meridune/screen/input_fields.h"
#include "meridune/machine/drive_map.h"

namespace meridune {
namespace {

// InputText(-1, -1, "NONE", {"Name?"}, text, 8, ...) on the frameless main screen: a box 14 wide
// and 5 high from row 10, column 33; the field's eight cells are row 13, columns 36-43.
constexpr int kFieldRow = 13, kFieldColumn = 36;

class InputFieldTest : public FieldTest {
 protected:
  void TearDown() override {
    InputSwitches = InputSwitchesRecord{};
    DriveMap = {};
    FieldTest::TearDown();
  }
  std::string Ask(std::string text, int length, bool upper, std::vector<std::uint16_t> keys) {
    Keys(std::move(keys));
    InputText(-1, -1, "NONE", {"Name?"}, text, length, upper);
    return text;
  }
};

TEST_F(InputFieldTest, EditingKeysAndTheCursorAfterEachKey) {
  const struct {
    const char* name;
    std::string initial;
    int length;
    bool upper;
    std::vector<std::uint16_t> keys;
    std::string result;
    std::vector<int> indices;  // the cursor's index in the field at each wait
  } cases[] = {
      {"End after the text", "C:\\XJ", 8, false, {kEndWord, kEnterWord}, "C:\\XJ", {5, 5}},
      {"End on a full field stays on its last cell", "ABC", 3, false, {kHomeWord, kEndWord, kEnterWord}, "ABC", {2, 0, 2}},
      {"End on blanks goes home", "", 4, false, {kEndWord, kEnterWord}, "", {0, 0}},
      {"Backspace at the start does nothing", "AB", 8, false, {kHomeWord, kBackspaceWord, kEnterWord}, "AB", {2, 0, 0}},
      {"Backspace removes the character before", "ABCD", 8, false, {kBackspaceWord, kEnterWord}, "ABC", {4, 3}},
      {"Del on a blank pulls the tail left", "A BC", 8, false, {kHomeWord, kRightWord, kDelWord, kEnterWord}, "ABC", {4, 0, 1, 1}},
      {"typing overwrites", "HELLO", 8, false, Join({{kHomeWord}, TextWords("J"), {kEnterWord}}), "JELLO", {5, 0, 1}},
      {"the last cell is typed over", "", 3, false, Join({TextWords("ABCD"), {kEnterWord}}), "ABD", {0, 1, 2, 2, 2}},
      {"Left and Right stop at the ends", "AB", 3, false, {kHomeWord, kLeftWord, kRightWord, kRightWord, kRightWord, kEnterWord}, "AB", {2, 0, 0, 1, 2, 2}},
      {"blanks come back collapsed", "  A   B  ", 10, false, {kEnterWord}, "A B", {9}},
      {"upper-cased in and typed", "ab", 8, true, Join({TextWords("c"), {kEnterWord}}), "ABC", {2, 3}},
      {"other keys are ignored", "AB", 8, false, {kF10Word, kUpWord, kEnterWord}, "AB", {2, 2, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Ask(c.initial, c.length, c.upper, c.keys), c.result);
    ASSERT_EQ(cursors_.size(), c.indices.size());
    // Narrow fields sit in narrower boxes: the field starts right of its bracket.
    const int field = static_cast<int>(TextIn(waits_[0], kFieldRow, 0, 80).find('[')) + 1;
    if (c.length == 8) EXPECT_EQ(field, kFieldColumn);
    for (std::size_t i = 0; i < c.indices.size(); ++i) {
      EXPECT_EQ(cursors_[i].Row, kFieldRow) << "wait " << i;
      EXPECT_EQ(cursors_[i].Column, field + c.indices[i]) << "wait " << i;
      EXPECT_TRUE(cursors_[i].Visible) << "wait " << i;
    }
    EXPECT_EQ(WindowStack.Depth, -1);
    EXPECT_FALSE(CursorState.Visible);
  }
}

TEST_F(InputFieldTest, FieldCellsInTheBox) {
  Ask("AB", 8, false, Join({TextWords("X"), {kEnterWord}}));
  const Cells& first = waits_[0];
  EXPECT_EQ(TextIn(first, 11, 34, 6), " Name?");
  EXPECT_EQ(TextIn(first, kFieldRow, kFieldColumn - 1, 10), "[AB      ]");
  EXPECT_EQ(AttrIn(first, kFieldRow, kFieldColumn), 0x3F);
  EXPECT_EQ(TextIn(waits_[1], kFieldRow, kFieldColumn - 1, 10), "[ABX     ]");
}

TEST_F(InputFieldTest, PasswordModeShowsOnlyDots) {
  InputSwitches.PasswordMode = 1;
  EXPECT_EQ(Ask("ab", 8, false, Join({{kEndWord}, TextWords("s3 t"), {kEnterWord}})), "abs3 t");
  const std::string dot(1, '\xF9');
  EXPECT_EQ(TextIn(waits_[0], kFieldRow, kFieldColumn, 8), dot + dot + "      ");
  // A typed blank is masked too: the dots show how many characters were typed.
  EXPECT_EQ(TextIn(waits_.back(), kFieldRow, kFieldColumn, 8), std::string(6, '\xF9') + "  ");
  for (const Cells& w : waits_) EXPECT_EQ(RowWith(w, "s3"), -1);
}

TEST_F(InputFieldTest, EscapeEndsTheFieldOnlyWhenAllowedAndOnlyOnce) {
  RunSettings.AllowEscape = 1;
  std::string first = Ask("ABC", 8, false, {kEscWord});
  EXPECT_EQ(first, "\x1B" "BC");
  EXPECT_EQ(RunSettings.Escaped, 1);
  EXPECT_EQ(InputSwitches.EscEndsInput, 0);

  // The next field, with Esc no longer allowed, ignores it and returns what was typed.
  RunSettings.AllowEscape = 0;
  RunSettings.Escaped = 0;
  EXPECT_EQ(Ask("ABC", 8, false, {kEscWord, kEnterWord}), "ABC");
  EXPECT_EQ(RunSettings.Escaped, 0);

  // An empty field that Esc ends still says so.
  RunSettings.AllowEscape = 1;
  EXPECT_EQ(Ask("", 8, false, {kEscWord}), "\x1B");
}

TEST_F(InputFieldTest, EscEndsInputSwitchedOnByTheCallerStaysOn) {
  InputSwitches.EscEndsInput = 1;
  EXPECT_EQ(Ask("ABC", 8, false, {kEscWord}), "\x1B" "BC");
  EXPECT_EQ(InputSwitches.EscEndsInput, 1);
  EXPECT_EQ(RunSettings.Escaped, 0);
}

TEST_F(InputFieldTest, CtrlXHidesTheCursorWhileItAsks) {
  EXPECT_EQ(Ask("AB", 8, false, {kCtrlXWord, kLowerNWord, kEnterWord}), "AB");
  ASSERT_EQ(cursors_.size(), 3u);
  EXPECT_GE(RowWith(waits_[1], "Please confirm that you wish to quit installing."), 0);
  EXPECT_FALSE(cursors_[1].Visible);
  EXPECT_TRUE(cursors_[2].Visible);
  EXPECT_EQ(cursors_[2].Column, kFieldColumn + 2);
}

TEST_F(InputFieldTest, ALongFieldIsShortenedToFitOnOneLine) {
  Screen.MainBorderStyle = kFrameSingle;
  DrawMainScreen();
  std::string text;
  Keys(Join({TextWords(std::string(80, 'x')), {kEnterWord}}));
  InputText(-1, -1, "NONE", {"Key?"}, text, 79, false);
  // 80 columns less two frames of each kind: the field line ".c[" + 72 + "]" just fits.
  EXPECT_EQ(text, std::string(72, 'x'));
  const Cells& w = waits_[0];
  const int row = RowWith(w, "[" + std::string(72, ' ') + "]");
  ASSERT_GE(row, 0);
  EXPECT_EQ(TextIn(w, row, 2, 76), " [" + std::string(72, ' ') + "] ");
  EXPECT_EQ(CharIn(w, row, 1), 0xB3);
  EXPECT_EQ(CharIn(w, row, 78), 0xB3);
  EXPECT_EQ(cursors_[0].Row, row);
  EXPECT_EQ(cursors_[0].Column, 4);
}

TEST_F(InputFieldTest, DriveLetterMustBeAPresentDrive) {
  DriveMap[2] = {kDriveLocal, kMediaFixed};
  DriveMap[3] = {kDrivePresent, kMediaUnknown};
  Keys(Join({TextWords("q"), {kEnterWord, kEnterWord}, TextWords("d"), {kEnterWord}}));
  EXPECT_EQ(AskDriveLetter(-1, -1, "NONE", {"Drive?"}, 'C'), 'D');
  ASSERT_EQ(waits_.size(), 5u);
  EXPECT_EQ(RowWith(waits_[0], " [C] "), kFieldRow);
  const int row = RowWith(waits_[2], "Drive Q isn't present.  Try another?");
  ASSERT_GE(row, 0);
  EXPECT_EQ(AttrIn(waits_[2], row, 40), 0x4F);
  // Asked again with the letter as it was.
  EXPECT_EQ(RowWith(waits_[3], " [C] "), kFieldRow);
}

TEST_F(InputFieldTest, DriveLetterEscapeKeepsTheOldLetter) {
  RunSettings.AllowEscape = 1;
  Keys(Join({TextWords("z"), {kEscWord}}));
  EXPECT_EQ(AskDriveLetter(-1, -1, "NONE", {"Drive?"}, 'C'), 'C');
  EXPECT_EQ(RunSettings.Escaped, 1);
  EXPECT_EQ(waits_.size(), 2u);
}

TEST(PadWithBlanks, PadsAndCuts) {
  std::string text = "AB";
  EXPECT_EQ(PadWithBlanks(text, 5), 2u);
  EXPECT_EQ(text, "AB   ");
  EXPECT_EQ(PadWithBlanks(text, 1), 5u);
  EXPECT_EQ(text, "A");
}

}  // namespace
}  // namespace meridune
