/*
 * Checks how script text is expanded: bracketed references, pieces divided by bars, system values
 * and value functions, and the cases that must stop with error 199. The Expansion fixture fills
 * the level 0 variables and the system values with entries that refer to one another or sit just
 * at the length limit, and its tests expand text against them. The override switch is tested
 * through whole scripts, because its effect shows in how a later statement's text is expanded. The
 * keyword name lookup is called directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meridune/script/keyword_table.h"
#include "meridune/script/system_variables.h"
#include "tests/support/variables_fixture.h"

namespace meridune::test {
namespace {

class Expansion : public VariablesTest {
 protected:
  void SetUp() override {
    // Runs first so that the base set-up cannot undo the entries made below.
    VariablesTest::SetUp();
    LevelVariables& level0 = VariableTables.Levels[0];
    level0.Numbers = {{"[N]", 7}};
    // [Ref] and [Drive] show that a user value is scanned again after it is inserted. [Self], the
    // pair [P] and [Q], and [Grow] lead back to themselves and can never settle. [Long] has 496
    // characters, so abc brings it to the limit of 499 and abcd passes it. Two [Half] values fit
    // singly but make 250 + 1 + 250 = 501 with their bar.
    level0.Texts = {{"[A]", "one"},          {"[B]", "two"},          {"[C]", "three"},
                    {"[Ref]", "[A]!"},       {"[PressCount]", "9"},   {"[Drive]", "[BootDrive]"},
                    {"[Self]", "[Self]"},    {"[P]", "<[Q]>"},        {"[Q]", "[P]"},
                    {"[Grow]", "[Grow][Grow]"}, {"[Long]", std::string(496, 'x')}, {"[Half]", std::string(250, 'h')}};
    level0.Logicals = {{"[Y]", 1}};
    SystemValues.BootDrive = 'C';
    SystemValues.InstallationDirectory = "C:\\APP";
    SystemValues.InstallFromDirectory = "A:\\";
    // Holds a reference on purpose: a system value is not scanned again, so [BootDrive] must
    // survive in the result.
    SystemValues.WindowsDirectory = "[BootDrive]:\\WINDOWS";
    SystemValues.AdditionalSpaceRequired = -5;
    RunSettings.InstallFromDrive = 'A';
    CommandLineSlots[3] = "third";
    ScriptPosition.CurrentLine = 11;
  }
};

struct ExpansionCase {
  const char* name;
  std::string text;
  std::string expanded;  // empty with error
  // When on, the second piece of each pair is copied unexpanded and the bars are dropped; when
  // off, each piece is expanded and the bars stay.
  bool overrideOn = false;
  bool error = false;    // script error 199 on line 12
};

class Expand : public Expansion, public ::testing::WithParamInterface<ExpansionCase> {};

TEST_P(Expand, PiecesReferencesAndSystemValues) {
  const ExpansionCase& c = GetParam();
  ExpansionSwitches.ExpansionOverride = c.overrideOn;
  std::string text = c.text;
  // The qualifier is needed because Expand alone would name the test class here. The text is
  // changed in place, and a code comes back only when the expansion ended the run.
  std::optional<int> code = VariablesTest::Expand(text);
  if (c.error) {
    EXPECT_EQ(code, 31);
    EXPECT_EQ(ShownError(), "2199 on line 12");
    // Leaves before the text is compared, since an error row does not say what remains in it.
    return;
  }
  EXPECT_EQ(code, std::nullopt) << console;
  EXPECT_EQ(text, c.expanded);
}

// A reference that names nothing known stays in the text as typed and is no error. Error 199
// covers both references that never settle and results over 499 characters.
INSTANTIATE_TEST_SUITE_P(
    Texts, Expand,
    ::testing::Values(
        ExpansionCase{"BlankStringPiece", "x|BlankString", "x|"},
        ExpansionCase{"BlankStringAnyCase", "blankSTRING", ""},
        ExpansionCase{"BlankStringWithMoreText", "BlankString y", "BlankString y"},
        ExpansionCase{"EveryPieceWithoutOverride", "[A]|[B]", "one|two"},
        ExpansionCase{"EverySecondPieceWithOverride", "[A]|[B]|[C]", "one[B]three", true},
        ExpansionCase{"OverrideTrailingBar", "[A]|[B]|", "one[B]", true},
        ExpansionCase{"OverrideTwoPiecesOnly", "[A]|", "one", true},
        ExpansionCase{"NumberAndLogical", "[N] [Y]", "7 Y"},
        ExpansionCase{"ValueWithAReference", "[Ref]", "one!"},
        ExpansionCase{"BracketsAroundBlanksAreText", "Press [ Enter ]", "Press [ Enter ]"},
        ExpansionCase{"BlankInsideIsNoPrefixLookup", "[Press a key]", "[Press a key]"},
        ExpansionCase{"UnclosedReference", "[A] [A", "one [A"},
        ExpansionCase{"UnknownName", "[ProductName] CHOICETEXT", "[ProductName] CHOICETEXT"},
        ExpansionCase{"CommandLineSlot", "[COMMANDLINE3]/[commandline3]", "third/third"},
        // No slot is named: the value function COMMANDLINE (slot 0, empty here) is what is replaced.
        ExpansionCase{"CommandLineWithoutDigit", "[COMMANDLINE]", "[]"},
        ExpansionCase{"CommandLineWithoutClose", "[COMMANDLINE3", "[3"},
        ExpansionCase{"SystemValues",
                      "[bootdrive] [InstallationDirectory] [InstallFromDirectory] [InstallFromDrive] "
                      "[MERIDUNEExitCode] [AdditionalSpaceRequired]",
                      "C C:\\APP A:\\ A 31 -5"},
        ExpansionCase{"SystemValueIsNotScannedAgain", "[WindowsDirectory]", "[BootDrive]:\\WINDOWS"},
        ExpansionCase{"UserValueMayNameASystemValue", "[Drive]:", "C:"},
        ExpansionCase{"ArithmeticIsOffOutsideAssignments", "[N]+1", "7+1"},
        ExpansionCase{"ValueIsItsOwnReference", "[Self]", "", false, true},
        ExpansionCase{"TwoValuesReferToEachOther", "[P]", "", false, true},
        ExpansionCase{"GrowingValue", "[Grow]", "", false, true},
        ExpansionCase{"Exactly499", "[Long]abc", std::string(496, 'x') + "abc"},
        ExpansionCase{"Over499", "[Long]abcd", "", false, true},
        ExpansionCase{"JoinedPiecesOver499", "[Half]|[Half]", "", false, true},
        ExpansionCase{"CopiedPieceOver499", "[Half]|" + std::string(250, 'c'), "", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A stand-in value function: DOSVERSION becomes 5.00, with the text around it as written.
bool DosVersionPass(std::string& piece) {
  // Replaces one occurrence in each call and returns true when it did, so the caller has to repeat
  // the pass until it returns false.
  std::size_t at = piece.find("DOSVERSION");
  if (at == std::string::npos) return false;
  // The 10 is the length of DOSVERSION. The replacement does not contain that word, so the
  // repeated passes come to an end.
  piece.replace(at, 10, "5.00");
  return true;
}

// One that reproduces its own call, as an environment value naming itself would.
bool SelfPass(std::string& piece) { return piece.find("SELF") != std::string::npos; }

TEST_F(Expansion, ValueFunctionsRunAfterTheSystemValues) {
  ValueFunctionPassOf = DosVersionPass;
  SystemValues.WindowsDirectory = "C:\\DOSVERSION";
  // One DOSVERSION stands in the text and the other arrives with the system value; both change,
  // although a bracketed reference inside a system value would not.
  std::string text = "MYDOSVERSION.TXT [WindowsDirectory] [Self";
  EXPECT_EQ(VariablesTest::Expand(text), std::nullopt);
  EXPECT_EQ(text, "MY5.00.TXT C:\\5.00 [Self");
}

TEST_F(Expansion, ValueFunctionThatNeverSettlesStops) {
  // SelfPass claims a replacement without changing anything, so only a limit on the passes can end
  // the expansion.
  ValueFunctionPassOf = SelfPass;
  std::string text = "SELF";
  EXPECT_EQ(VariablesTest::Expand(text), 31);
  EXPECT_EQ(ShownError(), "2199 on line 12");
}

TEST_F(Expansion, ArithmeticSwitchIsPutBackWhenTheExpansionStops) {
  {
    // The guard is destroyed at the end of the inner block, before the switch is read, and must
    // restore it although the expansion failed.
    ArithmeticGuard arithmetic;
    std::string text = "[Self]";
    EXPECT_EQ(VariablesTest::Expand(text), 31);
  }
  EXPECT_FALSE(ExpansionSwitches.ArithmeticEnabled);
}

TEST_F(Expansion, ErrorInsideANestedLevelEndsOnlyThatLevel) {
  // The first Beep fails while its text is expanded, before it can leave a mark, and the level
  // ends before the second.
  RunNested({"Beep [Self]", "Beep after"});
  EXPECT_EQ(ScriptErrorCode, 199);
  EXPECT_TRUE(Marks.empty());
}

struct OverrideCase {
  const char* name;
  std::string line;
  bool overrideOn;
  std::string error;
};

class OverrideSwitch : public VariablesTest, public ::testing::WithParamInterface<OverrideCase> {};

TEST_P(OverrideSwitch, OnOrOffOnly) {
  const OverrideCase& c = GetParam();
  EXPECT_EQ(StartAndRun({c.line, "Beep [String1]|[String1]", "EndScript"}), c.error.empty() ? 0 : 31);
  EXPECT_EQ(ShownError(), c.error);
  // A refused word or a missing one leaves the switch off.
  EXPECT_EQ(ExpansionSwitches.ExpansionOverride, c.overrideOn);
  // [String1] is empty here. With the override on, the second piece is copied as typed and the bar
  // goes; with it off, both pieces vanish and only the bar is left.
  if (c.error.empty()) EXPECT_EQ(Marks, std::vector<std::string>{c.overrideOn ? "[String1]" : "|"});
}

INSTANTIATE_TEST_SUITE_P(Lines, OverrideSwitch,
                         ::testing::Values(OverrideCase{"On", "SetExpansionOverride ON", true, ""},
                                           OverrideCase{"Off", "SetExpansionOverride off", false, ""},
                                           OverrideCase{"Other", "SetExpansionOverride yes", false, "2116 on line 1"},
                                           OverrideCase{"Missing", "SetExpansionOverride", false, "2163 on line 1"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeywordNames, AnEntryBeginsTheText) {
  // Case is ignored and more text may follow the entry, so a function name matches together with
  // its argument. Empty text matches nothing.
  EXPECT_TRUE(IsKeywordName("FREESPACEONDRIVE D"));
  EXPECT_TRUE(IsKeywordName("freeSpaceOnDrive"));
  EXPECT_TRUE(IsKeywordName("COMMANDLINE5"));
  EXPECT_TRUE(IsKeywordName("HGCPLUS"));
  EXPECT_TRUE(IsKeywordName("[productname]"));
  EXPECT_TRUE(IsKeywordName("YESCHARACTER"));
  EXPECT_FALSE(IsKeywordName("[Number3]"));
  EXPECT_FALSE(IsKeywordName("CHOICE"));
  EXPECT_FALSE(IsKeywordName(""));
}

}  // namespace
}  // namespace meridune::test
