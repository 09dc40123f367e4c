/*
 * Runs small scripts at nested levels and checks which variables each level defines, sees and
 * keeps. The main script defines [Main] first, then RunAt starts further scripts one level below
 * the level it is given. What they saw is read from Marks, where a name that was not found stands
 * unreplaced. LastDefinitionLevel remembers across scripts which level defined its variables last,
 * so the order of the runs in a test matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/variables_fixture.h"

namespace meridune::test {
namespace {

class Levels : public VariablesTest {
 protected:
  void SetUp() override {
    VariablesTest::SetUp();
    ASSERT_EQ(Start({"DefineVariables", "Number [Main] := 1", "EndDefineVariables", "Beep [Number2]"}),
              std::nullopt)
        << console;
  }
  // Runs lines at level + 1.
  void RunAt(int level, const std::vector<std::string>& lines) {
    // RunNested goes one deeper than the current level. The level is set back to 0 afterwards so
    // that lookups made by the test itself see what the main script sees.
    ScriptPosition.ScriptLevel = static_cast<std::uint16_t>(level);
    RunNested(lines);
    ScriptPosition.ScriptLevel = 0;
  }
};

// The child sees the variables of level 0 beside its own. Once it has ended, [X] is no longer
// found from level 0, although LastDefinitionLevel stays at 1.
TEST_F(Levels, ChildVariablesAreItsOwn) {
  RunAt(0, {"DefineVariables", "Text [X] := hello", "EndDefineVariables", "Beep [X] [Main] [Number2]"});
  EXPECT_EQ(Marks, std::vector<std::string>{"hello 1 0"});
  EXPECT_EQ(VariableTables.LastDefinitionLevel, 1);
  EXPECT_EQ(GetVariableType("[X]"), NoVariable);
  EXPECT_EQ(GetVariableType("[Main]"), NumberType);
  EXPECT_EQ(GetVariableType("[Number2]"), NumberType);
}

TEST_F(Levels, LaterScriptAtTheSameLevelKeepsTheFirstVariables) {
  RunAt(0, {"DefineVariables", "Text [X] := hello", "EndDefineVariables"});
  // Level 1 was the last to define variables, so this block is passed over: [X] keeps its value
  // and [Y] stays plain text.
  RunAt(0, {"DefineVariables", "Text [Y] := other", "EndDefineVariables", "Beep [X] [Y]"});
  EXPECT_EQ(Marks, std::vector<std::string>{"hello [Y]"});
}

TEST_F(Levels, SecondBlockOfOneScriptIsPassedOver) {
  RunAt(0, {"DefineVariables", "Text [X] := a", "EndDefineVariables", "DefineVariables", "Text [Z] := b",
            "EndDefineVariables", "Beep [X][Z]"});
  EXPECT_EQ(Marks, std::vector<std::string>{"a[Z]"});
}

TEST_F(Levels, ReprocessedBlockReplacesEveryKind) {
  RunAt(0, {"DefineVariables", "Text [T] := old", "Logical [L] := y", "EndDefineVariables"});
  // This runs at level 2 and so moves LastDefinitionLevel away from 1. The next block at level 1
  // is then processed again, and the old text and logical go although it defines only a number.
  RunAt(1, {"DefineVariables", "Number [Deep] := 2", "EndDefineVariables"});
  EXPECT_EQ(VariableTables.LastDefinitionLevel, 2);
  RunAt(0, {"DefineVariables", "Number [M] := 4", "EndDefineVariables", "Beep [T] [L] [M]"});
  EXPECT_EQ(Marks, std::vector<std::string>{"[T] [L] 4"});
}

TEST_F(Levels, MainScriptBlockAfterANestedOneLeavesLevelZero) {
  RunAt(0, {"DefineVariables", "Text [X] := a", "EndDefineVariables"});
  // The main script reaches a block of its own after the nested level defined its variables.
  ScriptPosition.ListHead = BuildList({"DefineVariables", "Number [Late] := 9", "EndDefineVariables",
                                       "Beep [Main] [Number2] [Late]", "EndScript"});
  CompileScript();
  EXPECT_EQ(ExitCodeOf([] { RunScript(); }), 0);
  EXPECT_EQ(Marks, std::vector<std::string>{"1 0 [Late]"});
}

TEST_F(Levels, DefinitionErrorAtANestedLevelEndsTheRun) {
  // [Main] is already a variable of level 0, and a nested level may not define the name again.
  std::optional<int> code = ExitCodeOf([&] { RunAt(0, {"DefineVariables", "Number [Main]", "EndDefineVariables"}); });
  EXPECT_EQ(code, 31);
  EXPECT_NE(console.find("([Main]): 2100 on line 2"), std::string::npos) << console;
  EXPECT_NE(console.find("1 Variable definition error(s) during compile"), std::string::npos);
}

}  // namespace
}  // namespace meridune::test
