/*
 * Runs small scripts through the interpreter and checks which statements were reached. Each Beep
 * that runs leaves its argument in Marks, so the marks in order show the path taken; the exit code
 * tells how the run ended, and ShownError gives the script error, if one was shown. A table covers
 * conditions, procedures, jumps and choices, and a final test gives the interpreter statement
 * lists prepared by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/run_fixture.h"

namespace meridune::test {
namespace {

struct FlowCase {
  const char* name;
  std::vector<std::string> lines;
  std::vector<std::string> marks;
  // 0 when EndScript or SoLong is reached, 255 when the run goes past the end, 31 after a script
  // error.
  int exitCode;
  // Left empty, it still requires that no error was shown.
  std::string error = "";  // the script error shown, as "2045 on line 7"
};

class Flow : public RunTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(Flow, RunsTheExpectedStatements) {
  const FlowCase& c = GetParam();
  EXPECT_EQ(Run(c.lines), c.exitCode);
  EXPECT_EQ(Marks, c.marks);
  EXPECT_EQ(ShownError(), c.error);
}

std::vector<std::string> NestedCalls(int depth) {
  std::vector<std::string> lines;
  for (int i = 1; i <= depth; ++i) {
    lines.push_back("Procedure P" + std::to_string(i));
    lines.push_back("Beep " + std::to_string(i));
    // The last procedure calls nothing, since a Do for a name that does not exist would end the
    // run with another error.
    if (i < depth) lines.push_back("Do P" + std::to_string(i + 1));
    lines.push_back("EndProcedure");
  }
  lines.push_back("Do P1");
  lines.push_back("EndScript");
  return lines;
}

// Both ends are included, and a from above to gives an empty list.
std::vector<std::string> Numbers(int from, int to) {
  std::vector<std::string> marks;
  for (int i = from; i <= to; ++i) marks.push_back(std::to_string(i));
  return marks;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, Flow,
    ::testing::Values(
        FlowCase{"EmptyScriptRunsPastTheEnd", {""}, {}, 255},
        FlowCase{"EndScriptEndsWithZero", {"Beep 1", "EndScript", "Beep 2"}, {"1"}, 0},
        FlowCase{"SoLongEndsWithZero", {"SoLong Quietly", "Beep 2"}, {}, 0},
        FlowCase{"ReturnAtTopLevelRunsPastTheEnd", {"Beep 1", "Return", "Beep 2"}, {"1"}, 255},
        FlowCase{"TrueIfRunsItsBody", {"If yes", "Beep 1", "EndIf", "Beep 2"}, {"1", "2"}, 255},
        FlowCase{"FalseIfResumesAfterEndIf", {"If no", "Beep 1", "If yes", "Beep 2", "EndIf", "EndIf", "Beep 3"},
                 {"3"}, 255},
        FlowCase{"FalseIfRunsElse", {"If no", "Beep 1", "Else", "Beep 2", "EndIf", "Beep 3"}, {"2", "3"}, 255},
        FlowCase{"TrueIfSkipsElse", {"If yes", "Beep 1", "Else", "Beep 2", "EndIf", "Beep 3"}, {"1", "3"}, 255},
        FlowCase{"DepthTwoInsideTrue",
                 {"If yes", "If no", "Beep 1", "Else", "Beep 2", "EndIf", "Beep 3", "Else", "Beep 4", "EndIf", "Beep 5"},
                 {"2", "3", "5"}, 255},
        FlowCase{"DepthTwoInsideFalse",
                 {"If no", "If yes", "Beep 1", "Else", "Beep 2", "EndIf", "Beep 3", "Else", "Beep 4", "EndIf"},
                 {"4"}, 255},
        // Compiling stops at EndScript, so procedures stand before it and the normal flow skips them.
        FlowCase{"DoCallsProcedureWhateverItsCase",
                 {"Procedure INSTALL", "Beep 1", "EndProcedure", "Do install", "Beep 2", "EndScript"}, {"1", "2"}, 0},
        FlowCase{"ProcedureInNormalFlowIsSkipped", {"Beep 1", "Procedure P", "Beep 2", "EndProcedure", "Beep 3"},
                 {"1", "3"}, 255},
        FlowCase{"ExitReturnsToTheCaller",
                 {"Procedure p", "Beep 1", "If yes", "Exit", "EndIf", "Beep 2", "EndProcedure", "Do p", "Beep 3",
                  "EndScript"},
                 {"1", "3"}, 0},
        FlowCase{"DoMatchesWholeNamesOnly", {"Procedure Install", "EndProcedure", "Beep 1", "Do Inst", "EndScript"},
                 {"1"}, 31, "2165 on line 4"},
        FlowCase{"DoWithoutName", {"Do"}, {}, 31, "2149 on line 1"},
        FlowCase{"ProcedureWithoutName", {"Procedure", "EndProcedure", "Do P", "Beep 1"}, {}, 31, "2164 on line 1"},
        FlowCase{"FiftyNestedCalls", NestedCalls(50), Numbers(1, 50), 0},
        FlowCase{"TheFiftyFirstCallFails", NestedCalls(51), Numbers(1, 50), 31, "2045 on line 201"},
        // One ProcedureEntered flag: skipping the outer body ends at the inner EndProcedure.
        FlowCase{"NestedDefinitionInNormalFlow",
                 {"Procedure Outer", "Procedure Inner", "EndProcedure", "Beep 1", "EndProcedure", "Beep 2"}, {"1"}, 31,
                 "2046 on line 5"},
        FlowCase{"NestedDefinitionRunsInlineWhenCalled",
                 {"GoTo main", "Procedure Outer", "Beep 1", "Procedure Inner", "Beep 2", "EndProcedure", "Beep 3",
                  "EndProcedure", ":main", "Do Outer", "Beep 9", "EndScript"},
                 {"1", "2", "9"}, 0},
        FlowCase{"CalledProcedureKeepsCallerSelection",
                 {"Procedure p", "Delay 2", "InCase choice is", "=2: Beep 9", "EndInCase", "EndProcedure", "Delay 1",
                  "Do p", "InCase choice is", "=1: Beep 1", "=2: Beep 2", "EndInCase", "EndScript"},
                 {"9", "1"}, 0},
        FlowCase{"GoToFindsLabelWhateverItsCase", {"GoTo Retry", "Beep 1", ":retry", "Beep 2"}, {"2"}, 255},
        FlowCase{"GoToFindsPointLabel", {"GoTo [Point 3]", "Beep 1", "[POINT 3]", "Beep 2"}, {"2"}, 255},
        FlowCase{"GoToNeedsTheWholePointText", {"GoTo 3", "[Point 3]", "Beep 2"}, {}, 31, "2158 on line 1"},
        FlowCase{"GoToWithoutTarget", {"GoTo"}, {}, 31, "2157 on line 1"},
        // Lines after EndScript keep the index that names nothing: reached by GoTo, they do nothing.
        FlowCase{"AfterEndScriptOnlyLabelsAreReachable", {"GoTo later", "EndScript", ":later", "Beep 1"}, {}, 255},
        FlowCase{"InCaseNeedsChoiceIs", {"InCase choice was", "=1: Beep 1", "EndInCase"}, {}, 31, "2008 on line 1"},
        FlowCase{"InCaseWordsIgnoreCase",
                 {"Delay 3", "Delay 247", "InCase CHOICE IS", "=1: Beep 1", "=3: Beep 3", "Beep 33", "=F2: Beep 2",
                  "=ESC: Beep 4", "EndInCase", "Beep 5"},
                 {"3", "33", "2", "5"}, 255}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace meridune::test

namespace meridune::test {
namespace {

// Lists that no compile checked (a closer missing): the searches stop at the last node and the run
// ends past it instead of reading beyond the list.
TEST_F(RunTest, SearchesStopAtTheEndOfTheList) {
  // Needs one index for each line, in the same order, because the loop below reads indices[i] for
  // node i.
  struct Row {
    std::vector<std::string> lines;
    std::vector<std::uint16_t> indices;
  };
  // Each row lacks its EndIf or EndProcedure. In the third, the true If has an empty body, so the
  // run meets Else and searches for an EndIf; Beep 1 lies in the part passed over and must leave
  // no mark.
  for (const Row& row : {Row{{"If no", "Beep 1"}, {IndexOf("If"), IndexOf("Beep")}},
                         Row{{"Procedure P", "Beep 1"}, {IndexOf("Procedure"), IndexOf("Beep")}},
                         Row{{"If yes", "Else", "Beep 1"}, {IndexOf("If"), IndexOf("Else"), IndexOf("Beep")}}}) {
    ScriptPosition.ListHead = BuildList(row.lines);
    std::vector<StatementNode*> nodes = Nodes(ScriptPosition.ListHead);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      // Index and depth are set by hand because these lists are not compiled; depth 1 throughout
      // puts the If and Else of the third row on the same level.
      nodes[i]->CommandIndex = row.indices[i];
      nodes[i]->IfDepth = 1;
    }
    // The rows share one fixture, so a mark left by an earlier row would make this one fail.
    Marks.clear();
    EXPECT_EQ(ExitCodeOf([] { RunScript(); }), 255) << row.lines[0];
    EXPECT_TRUE(Marks.empty()) << row.lines[0];
  }
}

}  // namespace
}  // namespace meridune::test
