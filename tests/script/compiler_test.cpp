/*
 * Compiles short scripts and checks what the compiler leaves behind: the node list, the flags, the
 * planned boot files and the console. Compile returns std::nullopt on success, and the nodes are
 * then read from ScriptPosition.ListHead, one for each script line in order. A node carries its
 * command index, its If depth and the InCase selector it belongs to. The selector parser is also
 * tested directly on single texts, without compiling anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meridune/script/command_table.h"
#include "tests/support/script_fixture.h"

namespace meridune::test {
namespace {

// The defaults stand for a statement outside any If and InCase, so a row such as {8} also checks
// that depth and selector are 0.
struct Expected {
  int index;
  int ifDepth = 0;
  int selector = 0;
};

struct ClassifyCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<Expected> nodes;
};

class Classification : public ScriptTest, public ::testing::WithParamInterface<ClassifyCase> {};

// The sizes are asserted before the loop because it indexes both vectors with the same i. A failed
// expectation names the script line, counted from 1.
TEST_P(Classification, GivesEachNodeItsIndexDepthAndSelector) {
  const ClassifyCase& c = GetParam();
  ASSERT_EQ(Compile(c.lines), std::nullopt) << console;
  std::vector<StatementNode*> nodes = Nodes(ScriptPosition.ListHead);
  ASSERT_EQ(nodes.size(), c.nodes.size());
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1));
    EXPECT_EQ(nodes[i]->CommandIndex, c.nodes[i].index);
    EXPECT_EQ(nodes[i]->IfDepth, c.nodes[i].ifDepth);
    EXPECT_EQ(nodes[i]->CaseSelector, c.nodes[i].selector);
  }
}

// If, Else and EndIf carry the depth of their own block: the inner If in IfDepths has 2, its EndIf
// still 2, and the Beep after the outer EndIf 0. A selector holds until the next one and still
// marks EndInCase; the line after that is back to 0. Index 254 marks lines without a command,
// including a bare "= 2 :", 253 the data lines of a block, and 255 what follows EndScript. Inside
// QueFiles another block's closer is data, but a label keeps its 191.
INSTANTIATE_TEST_SUITE_P(
    Lines, Classification,
    ::testing::Values(
        ClassifyCase{"AssignmentWithoutBlanksIsUserAssignment", {"Var:=5", "[BootDrive]:=c"}, {{194}, {194}}},
        ClassifyCase{"AssignmentWithBlanksFindsTheSystemVariable",
                     {"[BootDrive] := c", "[WorkingDirectory] := x"}, {{176}, {193}}},
        ClassifyCase{"PointLabels", {"[Point7]", "[POINT x", "[point", ":retry", ":"}, {{191}, {191}, {191}, {191}, {191}}},
        ClassifyCase{"EmptyLinesArePassedOver", {"", "Beep", "   "}, {{254}, {8}, {254}}},
        ClassifyCase{"ClosersWithNoBlockOpenAreCommands", {"endcopyfiles", "EndQueFiles"}, {{41}, {54}}},
        ClassifyCase{"DotCommandsUseTwoCharacters", {".Center me", ".t"}, {{0}, {4}}},
        ClassifyCase{"EverythingInsideQueFilesIsData",
                     {"QueFiles", "If x", "Beep", ":lbl", "", "EndCopyFiles", "EndQueFiles", "Beep"},
                     {{102}, {253}, {253}, {191}, {254}, {253}, {54}, {8}}},
        ClassifyCase{"EndScriptIsAPrefixAndStopsCompiling",
                     {"Beep", "EndScriptDone := 1", "NoSuchWord", "EndIf"}, {{8}, {57}, {255}, {255}}},
        ClassifyCase{"EndScriptStopsInsideABlockWithoutData", {"QueFiles", "EndScript", "Beep"}, {{102}, {57}, {255}}},
        ClassifyCase{"AnOpenerOnTheLastLineIsAccepted", {"Beep", "CopyFiles"}, {{8}, {17}}},
        ClassifyCase{"IfDepths",
                     {"If a", "Beep", "If b", "Else", "EndIf", "Else", "EndIf", "Beep"},
                     {{73, 1}, {8, 1}, {73, 2}, {37, 2}, {48, 2}, {37, 1}, {48, 1}, {8, 0}}},
        ClassifyCase{"InCaseSelectors",
                     {"InCase choice is", "=1: Beep", "Delay 1", "= 2 :", "Beep", "=ESC: Beep", "=F2:Beep",
                      "EndInCase", "Beep"},
                     {{74}, {8, 0, 1}, {24, 0, 1}, {254, 0, 2}, {8, 0, 2}, {8, 0, 246}, {8, 0, 247},
                      {49, 0, 247}, {8}}},
        ClassifyCase{"SelectorLinesInsideABlockStaySelectors",
                     {"InCase choice is", "=1: QueFiles", "a.exe", "=2: b.exe", "EndQueFiles", "EndInCase"},
                     {{74}, {102, 0, 1}, {253, 0, 1}, {253, 0, 2}, {54, 0, 2}, {49, 0, 2}}},
        // Nested InCase is not supported: the second one re-opens, the first EndInCase closes both.
        ClassifyCase{"SecondInCaseReopens",
                     {"InCase choice is", "=1:", "InCase choice is", "=2: Beep", "EndInCase", "Beep"},
                     {{74}, {254, 0, 1}, {74, 0, 1}, {8, 0, 2}, {49, 0, 2}, {8}}},
        ClassifyCase{"LabelsInsideInCaseGetNoSelector",
                     {"InCase choice is", "=3: Beep", ":here", "EndInCase"},
                     {{74}, {8, 0, 3}, {191}, {49, 0, 3}}}),
    [](const auto& info) { return std::string(info.param.name); });

// The first word leaves a node that is passed over, while the other two keep command indexes of
// their own. All three set their flags during compiling, before anything is run.
TEST_F(ScriptTest, CompilerWordsSetTheirFlags) {
  ASSERT_EQ(Compile({"DirectoryAssignmentChecking on", "DelayScreenDraw", "TestMode", "Beep"}), std::nullopt);
  std::vector<StatementNode*> nodes = Nodes(ScriptPosition.ListHead);
  EXPECT_EQ(nodes[0]->CommandIndex, PassOverIndex);
  EXPECT_EQ(nodes[1]->CommandIndex, 25);
  EXPECT_EQ(nodes[2]->CommandIndex, 160);
  EXPECT_TRUE(CompilerState.DirectoryAssignmentChecking);
  EXPECT_TRUE(CompilerState.DelayScreenDraw);
  EXPECT_TRUE(CompilerState.TestFlag);
}

// The longer word is no command, so the compile fails with 13, yet its beginning has already set
// the flag.
TEST_F(ScriptTest, DelayScreenDrawIsAPrefixForTheFlagOnly) {
  EXPECT_EQ(Compile({"DelayScreenDrawing"}), 13);
  EXPECT_TRUE(CompilerState.DelayScreenDraw);
}

// The last closer has no opener in front of it and still records its file, so the planned set
// depends on the closers alone.
TEST_F(ScriptTest, ModifyBlockClosersRecordTheBootFiles) {
  ASSERT_EQ(Compile({"ModifyConfigSys", "DEVICE=X.SYS", "EndModifyConfigSys", "ModifyStartupCmd",
                     "EndModifyStartupCmd", "EndModifyAutoexecBat"}),
            std::nullopt);
  EXPECT_EQ(SystemFileEditState.PlannedBootFiles, PlannedConfigSys | PlannedStartupCmd | PlannedAutoexecBat);
}

// Both first scripts compile although their block is never closed. If that state survived, the
// Beep of the second script would be taken as block data, index 253, instead of command 8.
TEST_F(ScriptTest, ABlockLeftOpenDoesNotLeakIntoTheNextCompile) {
  for (const std::vector<std::string>& first :
       {std::vector<std::string>{"QueFiles"}, std::vector<std::string>{"CopyFiles", "EndScript"}}) {
    ASSERT_EQ(Compile(first), std::nullopt) << first[0];
    ASSERT_EQ(Compile({"Beep"}), std::nullopt) << first[0] << console;
    std::vector<StatementNode*> nodes = Nodes(ScriptPosition.ListHead);
    EXPECT_EQ(nodes[0]->CommandIndex, 8);
    EXPECT_EQ(nodes[0]->CaseSelector, 0);
  }
}

TEST_F(ScriptTest, SuccessfulCompileEndsWithOneLineBreak) {
  ASSERT_EQ(Compile({"Beep"}), std::nullopt);
  EXPECT_EQ(console, "\n");
}

TEST_F(ScriptTest, ProgressBarOfAShortLargeScriptAdvancesAndIsCleared) {
  ReadProgress.ProgressFlag = true;
  ReadProgress.LineCount = 3;  // fewer than twenty lines: the step must not be 0
  ASSERT_EQ(Compile({"Beep", "Beep", "Beep"}), std::nullopt);
  // The bar is 20 cells wide, and each redraw first steps back over all of them.
  const std::string back(20, '\b');
  std::string expected;
  for (int done = 1; done <= 3; ++done) {
    // Whole-number division gives 6, 13 and 20 filled cells for the three lines, so the bar is
    // full exactly at the last one.
    int filled = done * 20 / 3;
    expected += back + std::string(filled, '\xFE') + std::string(20 - filled, ' ');
  }
  // At the end the bar is overwritten with blanks, and then comes the same single line break as
  // after any successful compile.
  expected += back + std::string(20, ' ') + "\n";
  EXPECT_EQ(console, expected);
}

struct SelectorCase {
  const char* text;
  int value;
};

// Derives from the plain gtest class because the parser needs neither a script nor the console.
class CaseSelectors : public ::testing::TestWithParam<SelectorCase> {};

TEST_P(CaseSelectors, ParseToTheirValue) {
  EXPECT_EQ(ParseCaseSelector(GetParam().text), GetParam().value) << GetParam().text;
}

// The result 0 means the text is no selector, which is why "=0:" cannot be one. Numbers run from 1
// to 255 and share their range with the keys: ESC is 246 and F2 to F10 are 247 to 255, so "=F2:"
// and "=247:" select the same case. Blanks may surround the value, but the colon must follow it
// directly after them. The tests are named by index since these texts are not valid test names.
INSTANTIATE_TEST_SUITE_P(
    Texts, CaseSelectors,
    ::testing::Values(SelectorCase{"=3:", 3}, SelectorCase{"= 3 :", 3}, SelectorCase{"=3: Beep", 3},
                      SelectorCase{"=255:", 255}, SelectorCase{"=247:", 247}, SelectorCase{"=F2:", 247},
                      SelectorCase{"=f10:", 255}, SelectorCase{"=ESC:", 246}, SelectorCase{"= esc :", 246},
                      SelectorCase{"=F1:", 0}, SelectorCase{"=F11:", 0}, SelectorCase{"=F:", 0},
                      SelectorCase{"=0:", 0}, SelectorCase{"=256:", 0}, SelectorCase{"=2550:", 0},
                      SelectorCase{"=ESC1:", 0}, SelectorCase{"=3", 0}, SelectorCase{"=3 x:", 0},
                      SelectorCase{"=", 0}, SelectorCase{"=   ", 0}, SelectorCase{"=x:", 0}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

}  // namespace
}  // namespace meridune::test
