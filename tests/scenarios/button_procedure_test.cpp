// Procedures that a LetButton key starts in the middle of another command: the screen and the
// settings come back, errors end only the procedure, the call stack and the window stack are
// those of the interrupted command again.
#include "meridune/screen/message_boxes.h"
#include "meridune/screen/screen_state.h"
#include "tests/scenarios/scenario_fixture.h"
#include "tests/support/program_machine.h"

namespace meridune::test {
namespace {

class ButtonProcedure : public Scenario {
 protected:
  void SetUp() override {
    Scenario::SetUp();
    ASSERT_EQ(UseProgramMachine(pc, true), "");
    CommandHandlers[IndexOf("SetSound")] = [] {
      popupAttrSeen = Screen.PopupAttr;
      windowDepthSeen = WindowStack.Depth;
      callDepthSeen = CallStack.CallDepth;
    };
  }
  static inline std::uint16_t popupAttrSeen = 0;
  static inline int windowDepthSeen = 0;
  static inline int callDepthSeen = 0;
};

TEST_F(ButtonProcedure, BoxesAndADosCommandLeaveTheScreenAsItWas) {
  keys = {kF2, kF2, kEnter, kEnter};
  EXPECT_EQ(Run({"Procedure Help", "Beep help", "SetPopupAttrTo BlackOnWhite", "SetScreenAttrTo WhiteOnRed", "ClearScreen",
                 "PopUp Inside", "DOSCommand print from-the-shell noprompt", "PopUp Later", "EndProcedure", "LetButton F2 Do Help",
                 "PopUp Main", "SetSound on", "Beep after", "EndScript"}),
            0)
      << console;
  // F2 inside the procedure closed its box instead of starting the procedure again.
  EXPECT_EQ(Marks, (std::vector<std::string>{"help", "after"}));
  EXPECT_NE(console.find("from-the-shell"), std::string::npos);
  ASSERT_EQ(screens.size(), 4u);
  // The DOS command brought back the procedure's own screen, not the one from before the key.
  EXPECT_NE(Row(screens[1], 2), Row(screens[0], 2));
  EXPECT_EQ(Row(screens[2], 2), Row(screens[1], 2));
  // Back in the interrupted box: the screen cell for cell, and the old colours.
  EXPECT_EQ(screens[3], screens[0]);
  EXPECT_EQ(popupAttrSeen, ScreenSettings{}.PopupAttr);
  EXPECT_EQ(windowDepthSeen, -1);
  EXPECT_EQ(callDepthSeen, 0);
  EXPECT_EQ(InButtonProcedure, 0);
  EXPECT_EQ(SavedScreenCount(), 0);
}

TEST_F(ButtonProcedure, ExitReturnsLikeEndProcedure) {
  keys = {kF2, kEnter};
  EXPECT_EQ(Run({"Procedure Help", "Beep help", "Exit", "Beep not reached", "EndProcedure",
                 "LetButton F2 Do Help", "PopUp Main", "SetSound on", "Beep after", "EndScript"}),
            0)
      << (screens.empty() ? console : ScreenText(screens.back()));
  EXPECT_EQ(Marks, (std::vector<std::string>{"help", "after"}));
  EXPECT_EQ(callDepthSeen, 0);
}

// A script error inside the procedure ends its level only: the interrupted box goes on waiting,
// with the window stack and the call stack it had.
TEST_F(ButtonProcedure, ScriptErrorEndsOnlyTheProcedure) {
  keys = {kF2, kEnter, kEnter};
  EXPECT_EQ(Run({"Procedure Help", "Beep help", "SetPopupAttrTo BlackOnWhite", "GoTo nowhere", "Beep not reached",
                 "EndProcedure", "LetButton F2 Do Help", "PopUp Main", "SetSound on", "Beep after", "EndScript"}),
            0)
      << console;
  EXPECT_EQ(Marks, (std::vector<std::string>{"help", "after"}));
  EXPECT_EQ(ScriptErrorCode, 158);
  ASSERT_EQ(screens.size(), 3u);
  EXPECT_EQ(screens[2], screens[0]);
  EXPECT_EQ(popupAttrSeen, ScreenSettings{}.PopupAttr);
  EXPECT_EQ(windowDepthSeen, -1);
  EXPECT_EQ(callDepthSeen, 0);
}

// A procedure that leaves a box open (its command ended by an error) does not leave the record on
// the stack for the interrupted command to pop.
TEST_F(ButtonProcedure, BoxesLeftOpenAreDropped) {
  CommandHandlers[IndexOf("Dialog")] = [] {
    OpenBox(5, 5, {"left open"}, Screen.PopupAttr);
    ReportScriptError(7, ScriptPosition.CurrentLine + 1);
  };
  CommandHandlers[IndexOf("EndDialog")] = [] {};
  keys = {kF2, kEnter, kEnter};
  EXPECT_EQ(Run({"Procedure Help", "Dialog", "EndDialog", "EndProcedure", "LetButton F2 Do Help", "PopUp Main",
                 "SetSound on", "EndScript"}),
            0)
      << console;
  EXPECT_EQ(ScriptErrorCode, 7);
  EXPECT_EQ(screens.back(), screens[0]);
  EXPECT_EQ(windowDepthSeen, -1);
}

TEST_F(ButtonProcedure, MissingProcedureAndRunningPastTheEndAre165) {
  struct Case {
    const char* name;
    std::vector<std::string> head;
  } cases[] = {
      {"no procedure of exactly that name", {"Procedure HelpMore", "EndProcedure"}},
      {"runs past the end", {"Procedure Help", "Return", "EndProcedure"}},
  };
  for (const Case& c : cases) {
    keys = {kF2, kEnter};
    std::vector<std::string> lines = c.head;
    lines.insert(lines.end(), {"LetButton F2 Do Help", "PopUp Main", "EndScript"});
    EXPECT_EQ(Run(lines), 31) << c.name;
    EXPECT_TRUE(Shows(screens.back(), "Error Code 2165")) << c.name;
  }
}

TEST_F(ButtonProcedure, ProcedureWithoutANameIs164) {
  keys = {kF2, kEnter};
  EXPECT_EQ(Run({"Procedure", "EndProcedure", "Procedure Help", "EndProcedure", "LetButton F2 Do Help",
                 "PopUp Main", "EndScript"}), 31);
  EXPECT_TRUE(Shows(screens.back(), "Error Code 2164"));
}

TEST_F(ButtonProcedure, FullCallStackIs45) {
  // The key is read with the call stack full: the key's own call would be the fifty-first frame.
  CommandHandlers[IndexOf("Beep")] = [] {
    CallStack.CallDepth = MaxCallDepth;
    GetKey(0);
  };
  keys = {kF2, kEnter};
  EXPECT_EQ(Run({"Procedure Help", "EndProcedure", "LetButton F2 Do Help", "Beep", "EndScript"}), 31);
  EXPECT_TRUE(Shows(screens.back(), "Error Code 2045"));
}

}  // namespace
}  // namespace meridune::test
