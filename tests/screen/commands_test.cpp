// The screen commands hand the statement's argument to their setters.
#include "meridune/screen/screen_commands.h"

#include "meridune/script/interpreter.h"
#include "tests/support/screen_fixture.h"

namespace meridune {
namespace {

// The handlers take no parameters and read these globals instead. The offset counts from 0 and
// points at the argument itself: in the first statement below, 13 is the opening quote.
void Statement(const std::string& text, std::uint16_t firstArgument) {
  StatementCopy = text;
  ArgumentOffsets.fill(AbsentArgument);
  ArgumentOffsets[0] = firstArgument;
}

TEST_F(ScreenTest, CommandsPassTheirArgument) {
  Statement("SetTopLineTo \"Setup\"", 13);
  HandleSetTopLineTo();
  EXPECT_EQ(Screen.TopLineText, "Setup");
  Statement("SetShadows off", 11);
  HandleSetShadows();
  EXPECT_EQ(Screen.ShadowsOn, 0);
  // Error 163 must come from the handler, since the statement has no argument to pass on.
  Statement("SetShadows", AbsentArgument);
  EXPECT_EQ(ScriptErrorOf(HandleSetShadows), 163);
  Statement("SetPopupAttrTo", AbsentArgument);
  EXPECT_EQ(ScriptErrorOf(HandleSetPopupAttrTo), 163);
  Statement("ClearScreen", AbsentArgument);
  HandleClearScreen();
  EXPECT_TRUE(ScreenRunState.ScreenDrawn);
}

TEST_F(ScreenTest, PressAnyKeyWritesThePromptAndWaits) {
  DrawMainScreen();
  pc::bios::TypeKey(0x1E61);  // typed ahead: dropped
  int waits = 0;
  // Runs when the command waits for a key. One wait proves that the earlier key was discarded,
  // because using it would have left the count at 0.
  pc::bios::SetKeySource({[&](std::string_view) {
                            ++waits;
                            pc::bios::TypeKey(0x1C0D);
                          },
                          {}});
  HandlePressAnyKey();
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(Text(0, 0, 25), "Press a key to continue. ");
  // The cursor rests on the prompt's closing blank, its 25th character.
  EXPECT_EQ(BiosCursor(), std::make_pair(0, 24));
}

}  // namespace
}  // namespace meridune
