// Scripts loaded with LoadScript and run with ExecuteScript as nested levels: variables per level,
// Return, errors that end one level, and the caller's flow, call stack and settings untouched.
#include "meridune/script/nested_scripts.h"
#include "tests/scenarios/scenario_fixture.h"

namespace meridune::test {
namespace {

class NestedScripts : public Scenario {
 protected:
  void SetUp() override {
    Scenario::SetUp();
    CommandHandlers[IndexOf("SetSound")] = [] {
      Marks.push_back("depth " + std::to_string(CallStack.CallDepth) + " level " +
                      std::to_string(ScriptPosition.ScriptLevel) + " error " + std::to_string(ScriptErrorCode));
    };
  }
  void TearDown() override {
    LoadedScriptTable = LoadedScriptTableRecord{};
    Scenario::TearDown();
  }
  void Script(const std::string& name, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    pc.Write("C", name, text);
  }
  int RunShown(const std::vector<std::string>& lines) {
    int code = Run(lines);
    if (!screens.empty()) last = ScreenText(screens.back());
    return code;
  }
  std::string last;
};

TEST_F(NestedScripts, ThreeDeepEachLevelWithItsOwnVariables) {
  Script("A.INF", {"DefineVariables", "Text [LevelA] := a", "EndDefineVariables", "ExecuteScript b.inf",
                   "Beep A sees [Top] [LevelA] [LevelB]"});
  Script("B.INF", {"DefineVariables", "Text [LevelB] := b", "EndDefineVariables", "ExecuteScript C.INF"});
  Script("C.INF", {"DefineVariables", "Text [LevelC] := c", "EndDefineVariables",
                   "Beep C sees [Top] [LevelA] [LevelB] [LevelC]", "SetSound on"});
  EXPECT_EQ(RunShown({"DefineVariables", "Text [Top] := top", "EndDefineVariables", "LoadScript A.INF",
                      "LoadScript B.INF", "LoadScript C.INF", "ExecuteScript a.INF", "Beep main sees [Top] [LevelA]",
                      "SetSound on", "EndScript"}),
            0)
      << last;
  EXPECT_EQ(Marks, (std::vector<std::string>{"C sees top a b c", "depth 0 level 3 error 0",
                                             "A sees top a [LevelB]", "main sees top [LevelA]",
                                             "depth 0 level 0 error 0"}));
}

// A Return inside a procedure of the nested script ends the level with the procedure's call still
// pushed: the caller must get its call stack back, or its own Procedure blocks run inline.
TEST_F(NestedScripts, ReturnFromInsideAProcedure) {
  Script("A.INF", {"Procedure P", "Beep p", "Return", "EndProcedure", "Do P", "Beep not reached"});
  EXPECT_EQ(RunShown({"LoadScript A.INF", "ExecuteScript A.INF", "SetSound on", "Procedure Q", "Beep q",
                      "EndProcedure", "Do Q", "Beep after", "EndScript"}),
            0)
      << last;
  EXPECT_EQ(Marks, (std::vector<std::string>{"p", "depth 0 level 0 error 0", "q", "after"}));
}

TEST_F(NestedScripts, ScriptErrorAtLevelTwoEndsOnlyThatLevel) {
  Script("A.INF", {"ExecuteScript B.INF", "Beep a after", "SetSound on"});
  Script("B.INF", {"Beep b1", "SetPopupAttrTo BlackOnWhite", "GoTo nowhere", "Beep b2"});
  keys = {kEnter};
  EXPECT_EQ(RunShown({"LoadScript A.INF", "LoadScript B.INF", "ExecuteScript A.INF", "Beep main after",
                      "SetSound on", "EndScript"}),
            0)
      << last;
  EXPECT_EQ(Marks, (std::vector<std::string>{"b1", "a after", "depth 0 level 1 error 158", "main after",
                                             "depth 0 level 0 error 158"}));
  EXPECT_EQ(Screen.PopupAttr, ScreenSettings{}.PopupAttr);
  EXPECT_EQ(WindowStack.Depth, -1);
}

TEST_F(NestedScripts, CallersIfAndElseAreNotDisturbed) {
  Script("A.INF", {"If CGA", "Beep a if", "Else", "Beep a else", "EndIf"});
  EXPECT_EQ(RunShown({"LoadScript A.INF", "If DIRECTORYEXISTS C:\\", "ExecuteScript A.INF", "Beep main if",
                      "Else", "Beep main else", "EndIf", "Beep end", "EndScript"}),
            0)
      << last;
  EXPECT_EQ(Marks, (std::vector<std::string>{"a else", "main if", "end"}));
}

TEST_F(NestedScripts, WhichEntriesRun) {
  Script("A.INF", {"Beep a", "Return", "Beep not reached"});
  EXPECT_EQ(RunShown({"LoadScript A.INF", "LoadScript a.inf", "ExecuteScript nothing", "ExecuteScript",
                      "ExecuteScript A.inf", "Beep end", "EndScript"}),
            0)
      << last;
  // Loaded twice, run twice; an unknown or empty name runs nothing (not even the main script).
  EXPECT_EQ(Marks, (std::vector<std::string>{"a", "a", "end"}));
  // Each loaded script's statements belong to its entry and go with it.
  std::weak_ptr<StatementStore> store = LoadedScriptTable.Entries[1].Nodes;
  EXPECT_EQ(store.lock()->size(), 3u);
  LoadedScriptTable = LoadedScriptTableRecord{};
  EXPECT_TRUE(store.expired());
}

TEST_F(NestedScripts, SettingsComeBackAfterTheLevel) {
  Script("A.INF", {"SetPopupAttrTo BlackOnWhite", "SetPopupBorderTo double", "[BootDrive] := D"});
  EXPECT_EQ(RunShown({"LoadScript A.INF", "ExecuteScript A.INF", "EndScript"}), 0) << last;
  EXPECT_EQ(Screen.PopupAttr, ScreenSettings{}.PopupAttr);
  EXPECT_EQ(Screen.PopupBorderStyle, kFrameSingle);
  EXPECT_EQ(SystemValues.BootDrive, 'C');
}

TEST_F(NestedScripts, MissingFileIsAWarning) {
  keys = {kYes};
  EXPECT_EQ(RunShown({"LoadScript NONE.INF", "ExecuteScript NONE.INF", "Beep end", "EndScript"}), 0) << last;
  EXPECT_EQ(Marks, (std::vector<std::string>{"end"}));
  EXPECT_TRUE(Shows(screens[0], "Continue installing?"));
  keys = {kNo};
  Marks.clear();
  EXPECT_EQ(RunShown({"LoadScript NONE.INF", "Beep not reached", "EndScript"}), 0) << last;
  EXPECT_TRUE(Marks.empty());
}

TEST_F(NestedScripts, DeclinedWarningEndsTheLevelWith9999) {
  Script("A.INF", {"LoadScript NONE.INF", "Beep not reached"});
  keys = {kNo};
  EXPECT_EQ(RunShown({"LoadScript A.INF", "ExecuteScript A.INF", "SetSound on", "EndScript"}), 0) << last;
  EXPECT_EQ(Marks, (std::vector<std::string>{"depth 0 level 0 error 9999"}));
}

// A handler that puts the current statement where it wants it after the warning (as a block
// handler moves to its closer) cannot keep the level running.
TEST_F(NestedScripts, DeclinedWarningEndsTheLevelWhateverTheHandlerDoesAfter) {
  CommandHandlers[IndexOf("Dialog")] = [] {
    StatementNode* closer = ScriptPosition.CurrentStatement->Next;
    AskContinueAfterWarning("odd", ScriptPosition.CurrentLine + 1);
    ScriptPosition.CurrentStatement = closer;
  };
  CommandHandlers[IndexOf("EndDialog")] = [] {};
  Script("A.INF", {"Dialog", "EndDialog", "Beep not reached"});
  keys = {kNo};
  EXPECT_EQ(RunShown({"LoadScript A.INF", "ExecuteScript A.INF", "SetSound on", "EndScript"}), 0) << last;
  EXPECT_EQ(Marks, (std::vector<std::string>{"depth 0 level 0 error 9999"}));
}

TEST_F(NestedScripts, TableAndLevelLimitsAreScriptErrors) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::string shown;
  } cases[] = {
      {"tenth LoadScript",
       {"LoadScript A.INF", "LoadScript A.INF", "LoadScript A.INF", "LoadScript A.INF", "LoadScript A.INF",
        "LoadScript A.INF", "LoadScript A.INF", "LoadScript A.INF", "LoadScript A.INF", "LoadScript A.INF"},
       "Error Code 2251"},
      {"name of 80 characters", {"LoadScript " + std::string(76, 'X') + ".INF"}, "Error Code 2252"},
  };
  Script("A.INF", {"Beep a"});
  for (const Case& c : cases) {
    keys = {kEnter};
    std::vector<std::string> lines = c.lines;
    lines.push_back("EndScript");
    EXPECT_EQ(RunShown(lines), 31) << c.name;
    EXPECT_TRUE(Shows(screens.back(), c.shown)) << c.name << "\n" << last;
    LoadedScriptTable = LoadedScriptTableRecord{};
  }
}

// A script that runs itself: levels 1 to 9 run, the tenth is refused at level 9, which ends; every
// caller then goes on.
TEST_F(NestedScripts, SelfRecursionStopsAtTheNinthLevel) {
  Script("SELF.INF", {"SetSound on", "ExecuteScript SELF.INF"});
  keys = {kEnter};
  EXPECT_EQ(RunShown({"LoadScript SELF.INF", "ExecuteScript SELF.INF", "SetSound on", "EndScript"}), 0) << last;
  ASSERT_EQ(Marks.size(), 10u);
  EXPECT_EQ(Marks[8], "depth 0 level 9 error 0");
  EXPECT_EQ(Marks[9], "depth 0 level 0 error 250");
  EXPECT_TRUE(Shows(screens[0], "Error Code 2250"));
}

TEST_F(NestedScripts, CompileErrorsOfALoadedScriptShowInABox) {
  Script("A.INF", {"Beep a", "Frobnicate"});
  keys = {kEnter};
  EXPECT_EQ(RunShown({"LoadScript A.INF", "ExecuteScript A.INF", "EndScript"}), 13) << last;
  EXPECT_TRUE(Marks.empty());
  EXPECT_TRUE(Shows(screens.back(), "on line 2")) << last;
}

// A key-bound procedure that fails while a loaded script's compile (or a fatal error found while it
// compiles) waits for a key fails at a level that has not started running: the run ends as that
// error ends it.
TEST_F(NestedScripts, BoundProcedureFailingWhileALoadedScriptCompilesEndsAsTheCompileDoes) {
  const struct {
    const char* name;
    std::vector<std::string> loaded;
    int exitCode;
    const char* shown;
  } cases[] = {
      {"block never closed", {"DefineVariables", "  Number [N1S1] := 5"}, 14, "2219"},
      {"label that is a variable", {":[N1S1]", "Beep not reached"}, 31, "2096"},
  };
  for (const auto& c : cases) {
    Script("SELF.INF", c.loaded);
    keys = {kEnter, kCtrlX, 0x2C5A};
    EXPECT_EQ(RunShown({"DefineVariables", "Number [N1S1] := 1", "EndDefineVariables", "Procedure ASKDIR0",
                        "EndProcedure", "LetButton CtrlX Do ASKDIR0", "GetMenuChoice", "[YesOrNo3]",
                        "EndGetMenuChoice", "LoadScript C:\\SELF.INF", "ExecuteScript C:\\SELF.INF"}),
              c.exitCode)
        << c.name << "\n" << last;
    ASSERT_EQ(screens.size(), 3u) << c.name;
    EXPECT_TRUE(Shows(screens[1], c.shown)) << c.name << "\n" << ScreenText(screens[1]);
    EXPECT_TRUE(Shows(screens[2], "Error Code 2165")) << c.name << "\n" << last;
    EXPECT_TRUE(Marks.empty()) << c.name;
  }
}

}  // namespace
}  // namespace meridune::test
