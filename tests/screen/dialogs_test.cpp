// The box each Dialog mode shows, and what an input mode leaves in its variable.
#include "tests/support/field_fixture.h"
#include "meridune/screen/dialogs.h"
#include "meridune/screen/input_fields.h"
#include "meridune/script/system_variables.h"
#include "meridune/script/variables.h"
#include "meridune/machine/drive_map.h"

namespace meridune {
namespace {

const std::string kNotAFullPath = "Please choose a full path (include \":\\\").";
const std::string kInvalidNumber = "Invalid number.  Please enter again (digits only).";

// Calls ShowDialog directly, without a script. Level 0 holds one variable of each kind, because
// the kind decides which field or question the dialog shows.
class DialogTest : public FieldTest {
 protected:
  void SetUp() override {
    FieldTest::SetUp();
    LevelVariables& v = VariableTables.Levels[0];
    v.Numbers.push_back({"[Count]", 5});
    v.Directories.push_back({"[Target]", "C:\\OLD", 0});
    v.Texts.push_back({"[Name]", "Ann", 0});
    v.Logicals.push_back({"[Sure]", 0});
  }
  void TearDown() override {
    VariableTables = VariableTablesRecord{};
    SystemValues = SystemValuesRecord{};
    InputSwitches = InputSwitchesRecord{};
    DriveMap = {};
    FieldTest::TearDown();
  }
  // With width 0 the mode picks its own field width: 9 for a number, 25 for a text, 63 for the
  // installation directory. The tests read waits_ after a call as the pictures of that call alone.
  void Dialog(std::string_view mode, std::vector<std::uint16_t> keys, int width = 0, bool upper = false) {
    Keys(std::move(keys));
    ShowDialog(mode, -1, -1, "NONE", width, {"Your answer?"}, upper);
  }
  static std::string Value(std::string name) {
    GetVariableText(name);
    return name;
  }
  // How many waits showed text.
  int WaitsShowing(const std::string& text) const {
    int count = 0;
    // Counts waits, not boxes: a message that stayed up for two keys would count twice.
    for (const Cells& w : waits_) count += RowWith(w, text) >= 0;
    return count;
  }
};

TEST_F(DialogTest, NumberAskedAgainUntilDigitsOnly) {
  // Home lets the new digits overwrite the old text. The first Enter submits 12A, the second
  // closes the message, and 0012 is stored as 12 without its leading zeros.
  Dialog("[Count]", Join({{kHomeWord}, TextWords("12a"), {kEnterWord, kEnterWord, kHomeWord}, TextWords("0012"), {kEnterWord}}));
  EXPECT_EQ(Value("[Count]"), "12");
  EXPECT_EQ(WaitsShowing(kInvalidNumber), 1);
  // The message is an attention box; the second field starts from what was typed.
  const Cells& message = waits_[5];
  EXPECT_EQ(AttrIn(message, RowWith(message, kInvalidNumber), 40), 0x4F);
  EXPECT_GE(RowWith(waits_[6], "[12A      ]"), 0);
}

TEST_F(DialogTest, BlankNumberIsAskedAgain) {
  // Home and Del empty the field. A blank answer is refused like a wrong one; it neither becomes 0
  // nor keeps the 5.
  Dialog("[Count]", Join({{kHomeWord, kDelWord, kEnterWord, kEnterWord}, TextWords("7"), {kEnterWord}}));
  EXPECT_EQ(WaitsShowing(kInvalidNumber), 1);
  EXPECT_EQ(Value("[Count]"), "7");
}

TEST_F(DialogTest, NumberFieldIsNineWideAndUpperCased) {
  Dialog("[Count]", Join({{kBackspaceWord}, TextWords("9"), {kEnterWord}}));
  EXPECT_GE(RowWith(waits_[0], "[5        ]"), 0);
  EXPECT_EQ(Value("[Count]"), "9");
}

TEST_F(DialogTest, InstallationDirectoryMustBeAFullPath) {
  Dialog("[InstallationDirectory]", Join({TextWords("xj"), {kEnterWord, kEnterWord, kHomeWord}, TextWords("c:\\"), {kEnterWord}}));
  EXPECT_EQ(SystemValues.InstallationDirectory, "C:\\");
  // The drive letter is set along with the directory, so the two stay in step.
  EXPECT_EQ(RunSettings.InstallationDrive, 'C');
  EXPECT_EQ(WaitsShowing(kNotAFullPath), 1);
  const Cells& message = waits_[3];
  EXPECT_EQ(AttrIn(message, RowWith(message, kNotAFullPath), 40), 0x4F);
  // PopupAttr is put back after the message.
  EXPECT_EQ(Screen.PopupAttr, 0x3F00);
  EXPECT_GE(RowWith(waits_[0], "[" + std::string(63, ' ') + "]"), 0);
}

TEST_F(DialogTest, DirectoryVariableUpperCasedAndChecked) {
  Dialog("[Target]", Join({{kEndWord}, TextWords("\\new"), {kEnterWord}}));
  EXPECT_EQ(Value("[Target]"), "C:\\OLD\\NEW");
  // "D:OLD\NEW" is no full path; the second answer is typed over it.
  Dialog("[Target]", Join({{kHomeWord}, TextWords("D:"), {kDelWord, kEnterWord, kEnterWord, kHomeWord}, TextWords("D:\\X"),
                           std::vector<std::uint16_t>(5, kDelWord), {kEnterWord}}),
         20);
  // Del turns D:\OLD\NEW into D:OLD\NEW, nine characters. Typing D:\X covers four of them and the
  // five Del keys remove the rest.
  EXPECT_EQ(WaitsShowing(kNotAFullPath), 1);
  EXPECT_GE(RowWith(waits_[0], "[C:\\OLD\\NEW" + std::string(10, ' ') + "]"), 0);
  EXPECT_EQ(Value("[Target]"), "D:\\X");
}

TEST_F(DialogTest, TextVariableWidthAndCase) {
  Dialog("[Name]", Join({{kEndWord}, TextWords("e"), {kEnterWord}}));
  EXPECT_EQ(Value("[Name]"), "Anne");
  EXPECT_GE(RowWith(waits_[0], "[Ann" + std::string(22, ' ') + "]"), 0);
  // The width of 6 leaves room for the five letters, and the upper-case flag changes the stored
  // ones too, not just the x.
  Dialog("[Name]", Join({{kEndWord}, TextWords("x"), {kEnterWord}}), 6, true);
  EXPECT_EQ(Value("[Name]"), "ANNEX");
}

TEST_F(DialogTest, EscapeLeavesTheVariableAsItWas) {
  RunSettings.AllowEscape = 1;
  const struct {
    const char* mode;
    std::string variable, before;
  } cases[] = {
      {"[Name]", "[Name]", "Ann"},
      {"[Count]", "[Count]", "5"},
      {"[Target]", "[Target]", "C:\\OLD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // Cleared for each mode, or the 1 from the previous pass would satisfy the check below.
    RunSettings.Escaped = 0;
    // The field is changed before Esc, so an unchanged variable shows that the edit was thrown
    // away.
    Dialog(c.mode, Join({{kHomeWord}, TextWords("zz"), {kEscWord}}));
    EXPECT_EQ(Value(c.variable), c.before);
    EXPECT_EQ(RunSettings.Escaped, 1);
  }
  SystemValues.InstallationDirectory = "C:\\APP";
  RunSettings.InstallationDrive = 'C';
  Dialog("[InstallationDirectory]", Join({{kHomeWord}, TextWords("D"), {kEscWord}}));
  EXPECT_EQ(SystemValues.InstallationDirectory, "C:\\APP");
  EXPECT_EQ(RunSettings.InstallationDrive, 'C');
  // The switch that lets Esc end a field must be off again once the dialog is over.
  EXPECT_EQ(InputSwitches.EscEndsInput, 0);
}

TEST_F(DialogTest, PasswordIsTypedUnseenAndMarkedSecret) {
  InputSwitches.PasswordMode = 1;
  // Three Del keys remove Ann first, so the stored value is the typed word alone.
  Dialog("[Name]", Join({{kHomeWord, kDelWord, kDelWord, kDelWord}, TextWords("hush"), {kEnterWord}}));
  EXPECT_EQ(Value("[Name]"), "hush");
  EXPECT_EQ(VariableTables.Levels[0].Texts[0].Secret, 1);
  // Every picture is searched, since a letter shown at just one wait would already give the
  // password away.
  for (const Cells& w : waits_) EXPECT_EQ(RowWith(w, "hu"), -1);
  // An ordinary assignment afterwards is no secret.
  SetVariableValue("[Name]", "plain");
  EXPECT_EQ(VariableTables.Levels[0].Texts[0].Secret, 0);
}

TEST_F(DialogTest, LogicalVariableTakesTheAnswerKey) {
  Dialog("[Sure]", {kLowerYWord});
  EXPECT_EQ(Value("[Sure]"), "Y");
  EXPECT_GE(RowWith(waits_[0], "Your answer?"), 0);
  // Enter is no answer here: if it were, the question would end at once and the value would still
  // be Y.
  Dialog("[Sure]", {kEnterWord, kLowerNWord});
  EXPECT_EQ(Value("[Sure]"), "N");
}

TEST_F(DialogTest, DriveModes) {
  // Index 0 is drive A and index 3 is drive D; the answers below name these two drives.
  DriveMap[0] = {kDrivePresent, kMediaRemovable};
  DriveMap[3] = {kDriveLocal, kMediaFixed};
  Dialog("[BootDrive]", Join({TextWords("d"), {kEnterWord}}));
  EXPECT_EQ(SystemValues.BootDrive, 'D');
  RunSettings.InstallFromDrive = 'D';
  // The mode name matches in either case. The setting starts as D so that the change to A can be
  // seen.
  Dialog("[installfromdrive]", Join({TextWords("a"), {kEnterWord}}));
  EXPECT_EQ(RunSettings.InstallFromDrive, 'A');
}

TEST_F(DialogTest, MessageModes) {
  const std::int32_t start = pc::bios::ElapsedTicks();
  Dialog("1100", {});
  EXPECT_TRUE(waits_.empty());
  // A number shows the box for a time instead of waiting for a key: 1100 comes out as 20 clock
  // ticks, 55 to a tick.
  EXPECT_EQ(pc::bios::ElapsedTicks() - start, 20);
  EXPECT_EQ(WindowStack.Depth, -1);

  Dialog("pressakey", {kEnterWord});
  ASSERT_EQ(waits_.size(), 1u);
  EXPECT_GE(RowWith(waits_[0], "Press a key to continue."), 0);

  // Two waits are expected because Enter does not close the list; Esc does. The line is padded to
  // the width of 30, twelve characters and eighteen blanks.
  Dialog("Scrolling list", {kEnterWord, kEscWord}, 30);
  ASSERT_EQ(waits_.size(), 2u);
  EXPECT_GE(RowWith(waits_[0], " Your answer?" + std::string(18, ' ')), 0);

  // An unknown word or variable shows no box that waits, and the call simply returns.
  Dialog("Nothing", {});
  Dialog("[Unknown]", {});
  EXPECT_TRUE(waits_.empty());
}

}  // namespace
}  // namespace meridune
