/*
 * Checks how the interpreter prepares, expands, skips and runs statements, and what a nested level
 * may change for its caller. Some tests compile a few lines, point ScriptPosition at one statement
 * and call a single step; others run a whole script with Run and look at its exit code. Beep
 * serves as a probe: its arguments are added to Marks, which therefore shows what was executed and
 * in which order. A script that runs off its end gives 255, one that reaches EndScript gives 0.
 * The position, the handlers and the call stack are globals, so a step depends on what was set
 * before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meridune/screen/main_screen.h"
#include "meridune/script/nested_level.h"
#include "tests/support/run_fixture.h"

namespace meridune::test {
namespace {

struct PrepareCase {
  // Becomes part of the generated test's name, so GoogleTest accepts only letters, digits and
  // underscores here.
  const char* name;
  std::string line;
  std::vector<int> offsets;  // the recorded ones; the rest stay absent
};

class Prepare : public RunTest, public ::testing::WithParamInterface<PrepareCase> {};

TEST_P(Prepare, RecordsTheArgumentWords) {
  const PrepareCase& c = GetParam();
  ASSERT_EQ(Compile({c.line}), std::nullopt);
  ScriptPosition.CurrentStatement = ScriptPosition.ListHead;
  PrepareStatement();
  EXPECT_EQ(StatementCopy, c.line);
  // Every slot is compared, also those past the expected words, so an offset left over from
  // another statement would show.
  for (std::size_t k = 0; k < ArgumentOffsets.size(); ++k) {
    int expected = k < c.offsets.size() ? c.offsets[k] : AbsentArgument;
    EXPECT_EQ(ArgumentOffsets[k], expected) << "argument " << k;
  }
}

// Offsets count from the start of the line. In "Beep a\t b\x0b\x0c c" the words stand at 5, 8 and
// 12, as a run of mixed blanks separates only once. There are ten slots: with eleven words the
// tenth starts at 23 and the last one is not recorded.
INSTANTIATE_TEST_SUITE_P(
    Lines, Prepare,
    ::testing::Values(PrepareCase{"NoArguments", "Beep", {}},
                      PrepareCase{"BlanksOfEveryKind", "Beep a\t b\x0b\x0c c", {5, 8, 12}},
                      PrepareCase{"QuotesMeanNothing", "Beep \"a b\"", {5, 8}},
                      PrepareCase{"ElevenWordsGiveTenOffsets", "Beep 1 2 3 4 5 6 7 8 9 10 11",
                                  {5, 7, 9, 11, 13, 15, 17, 19, 21, 23}}),
    [](const auto& info) { return std::string(info.param.name); });

// The selector is not part of the arguments: in "=F2: Beep now" word 0 is "now". A selector with
// no command behind it has no arguments at all.
TEST_F(RunTest, CaseSelectorLineFindsItsCommandWord) {
  ASSERT_EQ(Compile({"InCase choice is", "=F2: Beep now", "=3:", "EndInCase"}), std::nullopt);
  std::vector<StatementNode*> nodes = Nodes(ScriptPosition.ListHead);
  ScriptPosition.CurrentStatement = nodes[1];
  PrepareStatement();
  EXPECT_EQ(ArgumentWord(0), "now");
  EXPECT_FALSE(HasArgument(1));
  ScriptPosition.CurrentStatement = nodes[2];
  PrepareStatement();
  EXPECT_FALSE(HasArgument(0));
}

// Nothing has set choice 3, so its statement is passed over.
TEST_F(RunTest, ClearSelectorDoesNotRun) {
  EXPECT_EQ(Run({"InCase choice is", "=3: Beep 3", "EndInCase"}), 255);
  EXPECT_TRUE(Marks.empty());
}

TEST_F(RunTest, TheOneMomentBoxMayShowOnceTheScriptRuns) {
  ScreenRunState = ScreenRunStateRecord{};
  // The flag is read inside the handler because the test is about its state while a statement
  // runs, not after the run.
  CommandHandlers[IndexOf("Beep")] = [] { Marks.emplace_back(ScreenRunState.OneMomentSilent ? "silent" : "may show"); };
  EXPECT_EQ(Run({"Beep"}), 255);
  EXPECT_EQ(Marks, std::vector<std::string>{"may show"});
  ScreenRunState = ScreenRunStateRecord{};
}

struct ExpansionCase {
  const char* line;
  Expansion expansion;
};

class ExpansionChoice : public RunTest, public ::testing::WithParamInterface<ExpansionCase> {};

// The node is built by hand, and ClassifyStatement fills both its index and its selector. Only the
// choice is tested; no text is expanded.
TEST_P(ExpansionChoice, FollowsTheCommandAndTheAssignmentMark) {
  StatementNode node;
  node.Text = GetParam().line;
  node.CommandIndex = ClassifyStatement(*node.Text, node.CaseSelector);
  EXPECT_EQ(ExpansionBeforeDispatch(node), GetParam().expansion) << GetParam().line;
}

// IncrementNumber and DecrementString need the variable's name: with [n] already replaced by its
// value, they could not tell which variable to change.
INSTANTIATE_TEST_SUITE_P(
    Lines, ExpansionChoice,
    ::testing::Values(ExpansionCase{"Beep [x]", Expansion::Whole},
                      // Any ":=" keeps the text as written, also for ordinary commands.
                      ExpansionCase{"DOSCommand echo a:=b", Expansion::None},
                      ExpansionCase{"Var := [x]", Expansion::None},
                      ExpansionCase{"If [a] = b", Expansion::None},
                      ExpansionCase{"IncrementNumber [n]", Expansion::None},
                      ExpansionCase{"DecrementString [s]", Expansion::None},
                      ExpansionCase{"Dialog [v] [w]", Expansion::AfterFirstArgument}));

TEST_F(RunTest, CommandNameTests) {
  ASSERT_EQ(Compile({"[COMMANDLINE4] := x", "Var := 1"}), std::nullopt);
  std::vector<StatementNode*> nodes = Nodes(ScriptPosition.ListHead);
  ScriptPosition.CurrentStatement = nodes[0];
  EXPECT_TRUE(IsAssignmentStatement());
  EXPECT_TRUE(IsCurrentCommand("[commandline4]"));
  // The length 12 covers the bracket and the eleven letters, so any digit may follow; the full
  // comparison below refuses the same text.
  EXPECT_TRUE(IsCurrentCommandPrefix("[COMMANDLINE", 12));
  EXPECT_FALSE(IsCurrentCommand("[COMMANDLINE"));
  ScriptPosition.CurrentStatement = nodes[1];  // index 194 is no table entry
  // An empty prefix would match any name, so these two can only be false because the index is
  // checked first.
  EXPECT_FALSE(IsCurrentCommand(""));
  EXPECT_FALSE(IsCurrentCommandPrefix("[", 0));
}

// A block's closer is found forward from the current statement; without one the skip stops at
// the last statement instead of running off the list.
TEST_F(RunTest, SkipToCommandStopsAtTheCloserOrTheLastStatement) {
  ScriptPosition.ListHead = BuildList({"Beep 1", "EndProcedure", "Beep 2", "EndProcedure", "Beep 3"});
  std::vector<StatementNode*> nodes = Nodes(ScriptPosition.ListHead);
  const std::uint16_t closer = IndexOf("EndProcedure");
  // The list is built without the compiler, since its closers have no opener, so the indexes must
  // be set by hand.
  for (StatementNode* node : nodes) node->CommandIndex = node->Text->starts_with("End") ? closer : IndexOf("Beep");
  // The start is itself a closer. The search begins behind it and so ends at nodes[3], not where
  // it stands.
  ScriptPosition.CurrentStatement = nodes[1];
  SkipToCommand(closer);
  EXPECT_EQ(ScriptPosition.CurrentStatement, nodes[3]);
  EXPECT_EQ(ScriptPosition.CurrentLine, 3);
  SkipToCommand(closer);
  EXPECT_EQ(ScriptPosition.CurrentStatement, nodes[4]);
  EXPECT_EQ(ScriptPosition.CurrentLine, 4);
  SkipToCommand(closer);
  EXPECT_EQ(ScriptPosition.CurrentStatement, nodes[4]);
}

TEST_F(RunTest, StatementLongerThanTheCopyIsRefused) {
  // "Beep " takes 5 characters, so this line fills the copy exactly and the "b" added below is one
  // too many.
  std::string fits = "Beep " + std::string(StatementCopyLimit - 5, 'a');
  EXPECT_EQ(Run({fits, "EndScript"}), 0);
  ASSERT_EQ(Marks.size(), 1u);
  EXPECT_EQ(Marks[0].size(), StatementCopyLimit - 5);
  Marks.clear();
  // Beep 1 has already run when the long line is met: the length is checked as each statement
  // comes up, not before the script starts.
  EXPECT_EQ(Run({"Beep 1", fits + "b"}), 31);
  EXPECT_EQ(Marks, std::vector<std::string>{"1"});
  EXPECT_EQ(ShownError(), "2240 on line 2");
}

// Nested levels: a test ExecuteScript runs the list compiled into nested as a nested level.
StatementNode* NestedList = nullptr;

class NestedLevel : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    CommandHandlers[IndexOf("ExecuteScript")] = [] { RunNestedLevel(NestedList); };
  }
  // Call this before Run: it takes the list from ScriptPosition.ListHead, which the caller's
  // script uses too.
  void CompileNested(const std::vector<std::string>& lines) {
    ASSERT_EQ(Compile(lines), std::nullopt);
    NestedList = ScriptPosition.ListHead;
  }
};

// The inner If is false and the caller's is true. If the inner result were kept, the caller's Else
// would run Beep 2.
TEST_F(NestedLevel, NestedIfDoesNotChangeTheCallersElse) {
  CompileNested({"If no", "Beep 8", "EndIf"});
  EXPECT_EQ(Run({"If yes", "ExecuteScript x", "Beep 1", "Else", "Beep 2", "EndIf", "Beep 3"}), 255);
  EXPECT_EQ(Marks, (std::vector<std::string>{"1", "3"}));
}

// Return ends the nested level from inside q, so Beep 7 does not run and the frame of q is left
// behind. Exit must then find the frame of p and go on at Beep 3.
TEST_F(NestedLevel, FramesLeftByANestedLevelAreDropped) {
  CompileNested({"Procedure q", "Return", "EndProcedure", "Do q", "Beep 7"});
  EXPECT_EQ(Run({"Procedure p", "ExecuteScript x", "Beep 1", "Exit", "EndProcedure", "Do p", "Beep 3", "EndScript"}),
            0);
  EXPECT_EQ(Marks, (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(CallStack.CallDepth, 0);
}

// The error skips Beep 2, but the caller goes on with Beep 3. The code stays readable afterwards,
// as 158, while the message shows it with 2000 added and the line counted in the nested list.
TEST_F(NestedLevel, ScriptErrorEndsOnlyTheNestedLevel) {
  CompileNested({"Beep 1", "GoTo nowhere", "Beep 2"});
  EXPECT_EQ(Run({"ExecuteScript x", "Beep 3"}), 255);
  EXPECT_EQ(Marks, (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(ScriptErrorCode, 158);
  EXPECT_EQ(ShownError(), "2158 on line 2");
  EXPECT_EQ(ScriptPosition.ScriptLevel, 0);
}

}  // namespace
}  // namespace meridune::test
