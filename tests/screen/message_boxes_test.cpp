// The press-a-key box, the yes/no question, the quit confirmation and the attention message, each
// driven by a key script and looked at while it waits.
#include <fstream>
#include <iterator>

#include "tests/support/box_fixture.h"
#include "meridune/screen/screen_commands.h"

namespace meridune {
namespace {

// Plays scripted key presses into the boxes and inspects the result at two moments. While a call
// runs, waits_ collects a copy of the screen for each time it waits for a key, so waits_[0] is the
// box as first drawn and later entries show what the previous key led to. After the call, the
// tests compare the whole screen with an earlier snapshot, or look at the window stack, the
// Escaped flag or the exit code. The key script has to be loaded before the call, since the call
// returns only when its keys have ended it.
const std::string kLongPrompt = "Press \"Y\" for Yes, \"N\" for No or <Ctrl X> to quit.";
// Neither prompt contains the other, as they part after "for Yes", so a search for one can't match
// a box that shows the other.
const std::string kShortPrompt = "Press \"Y\" for Yes or \"N\" for No";
const std::string kQuitLine = "Please confirm that you wish to quit installing.";

TEST_F(BoxTest, MessageBoxCellsAtTheWaitAndTheScreenPutBack) {
  const Cells before = Snapshot();
  Keys({kEnterWord});
  ShowMessageAndWait(-1, -1, "NONE", {"Hello"});
  ASSERT_EQ(waits_.size(), 1u);
  const Cells& w = waits_[0];
  // "Hello", a blank line and the prompt: 25 wide inside, 29 with the frame, centred.
  EXPECT_EQ(CharIn(w, 10, 25), 0xDA);
  // Centring rounds down: (80 - 29) / 2 gives column 25 and (25 - 5) / 2 gives row 10, so the
  // frame ends at column 53 and row 14.
  EXPECT_EQ(CharIn(w, 10, 53), 0xBF);
  EXPECT_EQ(CharIn(w, 14, 25), 0xC0);
  EXPECT_EQ(TextIn(w, 11, 26, 6), " Hello");
  EXPECT_EQ(TextIn(w, 12, 26, 27), std::string(27, ' '));
  EXPECT_EQ(TextIn(w, 13, 26, 27), "  Press a key to continue. ");
  for (int r = 10; r <= 14; ++r)
    for (int c = 25; c <= 53; ++c) EXPECT_EQ(AttrIn(w, r, c), 0x3F) << r << "," << c;
  EXPECT_EQ(AttrIn(w, 12, 54), 0x07);  // shadow
  EXPECT_EQ(Snapshot(), before);
  // A depth of -1 means that no window is open; the first open window has index 0.
  EXPECT_EQ(WindowStack.Depth, -1);
}

TEST_F(BoxTest, MessageBoxKeys) {
  const struct {
    const char* name;
    std::vector<std::uint16_t> keys;
    bool allowExit, allowEscape;
    // Counts key waits in the confirmation as well as in the box. Ctrl-X, n, Enter makes three:
    // the box, the confirmation, then the box again.
    std::size_t waits;
    int escaped;
  } cases[] = {
      {"any key", {kLowerYWord}, true, false, 1, 0},
      {"Esc not allowed closes, flag alone", {kEscWord}, true, false, 1, 0},
      {"Esc allowed sets the flag", {kEscWord}, true, true, 1, 1},
      {"Ctrl-X ignored without AllowExit", {kCtrlXWord, kEnterWord}, false, false, 2, 0},
      {"Ctrl-X asks, no goes back", {kCtrlXWord, kLowerNWord, kEnterWord}, true, false, 3, 0},
      {"Esc in the confirmation goes back", {kCtrlXWord, kEscWord, kEnterWord}, true, true, 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WithSwitches(c.allowExit, c.allowEscape, c.keys);
    // The first coordinate is the row, counted from 1. Row 3 puts the top frame on 0-based row 2,
    // the message on 3, the blank line on 4 and the prompt on 5.
    ShowMessageAndWait(3, 5, "NONE", {"Copying done."});
    EXPECT_EQ(waits_.size(), c.waits);
    EXPECT_EQ(RunSettings.Escaped, c.escaped);
    EXPECT_EQ(WindowStack.Depth, -1);
    // Every wait but the quit confirmation's shows the box itself.
    EXPECT_EQ(RowWith(waits_.back(), "Press a key to continue."), 5);
    if (c.waits == 3) EXPECT_GE(RowWith(waits_[1], kQuitLine), 0);
    // With two waits Ctrl-X was ignored, so the second wait must still be without the
    // confirmation.
    if (c.waits == 2) EXPECT_EQ(RowWith(waits_[1], kQuitLine), -1);
  }
}

TEST_F(BoxTest, QuestionAnswers) {
  const struct {
    const char* name;
    // A key word holds the scan code in its high byte and the character in its low byte. Only the
    // character may answer: 0x5900 has 'Y' as its scan code and 0x1500 has the Y key's own scan
    // code, but both have a zero character.
    std::vector<std::uint16_t> keys;
    bool allowExit, allowEscape;
    bool yes;
    int escaped;
    std::size_t waits;
  } cases[] = {
      {"Enter is ignored, y is yes", {kEnterWord, kLowerYWord}, true, false, true, 0, 2},
      {"Y", {kYWord}, true, false, true, 0, 1},
      {"n", {kLowerNWord}, true, false, false, 0, 1},
      // Extended keys whose scan codes are the letters Y and N answer nothing.
      {"extended keys", {0x5900, 0x4E00, 0x1500, kLowerNWord}, true, false, false, 0, 4},
      {"Esc not allowed", {kEscWord, kLowerYWord}, true, false, true, 0, 2},
      {"Esc allowed", {kEscWord}, true, true, false, 1, 1},
      {"Ctrl-X ignored", {kCtrlXWord, kLowerYWord}, false, false, true, 0, 2},
      {"Ctrl-X, no, then yes", {kCtrlXWord, kLowerNWord, kLowerYWord}, true, false, true, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WithSwitches(c.allowExit, c.allowEscape, c.keys);
    EXPECT_EQ(AskYesNo(-1, -1, "NONE", {"Install the tools?"}), c.yes);
    // Esc returns false just as N does; only this flag lets a caller tell the two apart.
    EXPECT_EQ(RunSettings.Escaped, c.escaped);
    ASSERT_EQ(waits_.size(), c.waits);
    EXPECT_EQ(WindowStack.Depth, -1);
    const Cells& first = waits_[0];
    EXPECT_GE(RowWith(first, c.allowExit ? kLongPrompt : kShortPrompt), 0);
    EXPECT_EQ(RowWith(first, c.allowExit ? kShortPrompt : kLongPrompt), -1);
    int question = RowWith(first, "Install the tools?");
    ASSERT_GE(question, 0);
    // One blank row separates the question from its prompt.
    EXPECT_EQ(RowWith(first, c.allowExit ? kLongPrompt : kShortPrompt), question + 2);
  }
}

// A translated module brings its own answer keys.
TEST_F(BoxTest, AnswerKeysComeFromTheLanguageModule) {
  LanguageModule.YesKey = 'J';
  // The module holds a capital 'J' while the typed word ends in 0x6A, a small 'j', so the
  // comparison must ignore case. The y before it no longer answers and costs one extra wait.
  WithSwitches(false, false, {kLowerYWord, 0x246A});  // y, then j
  EXPECT_TRUE(AskYesNo(-1, -1, "NONE", {"Weiter?"}));
  EXPECT_EQ(waits_.size(), 2u);
  EXPECT_GE(RowWith(waits_[0], kShortPrompt), 0);
  // The mask leaves 0x2400, which has no character and is passed over; the n then gives the
  // answer.
  WithSwitches(false, false, {0x246A & 0xFF00, kLowerNWord});  // the J key's scan code alone
  EXPECT_FALSE(AskYesNo(-1, -1, "NONE", {"Weiter?"}));
}

TEST_F(BoxTest, QuitConfirmationOverTheQuestion) {
  // The n is used up by the confirmation and doesn't answer the question, which is why the result
  // is still yes.
  Keys({kCtrlXWord, kLowerNWord, kYWord});
  EXPECT_TRUE(AskYesNo(-1, -1, "NONE", {"Install the tools?"}));
  ASSERT_EQ(waits_.size(), 3u);
  const Cells& confirm = waits_[1];
  // The message line counts 49: a box of 53 columns and 4 rows, centred.
  const int top = RowWith(confirm, kQuitLine);
  ASSERT_EQ(top, 11);
  // 49 columns of text, two of padding and two of frame make 53. Halving the space left over and
  // rounding down gives column 13 and row 10, so the opposite corner is at column 65 and row 13.
  EXPECT_EQ(CharIn(confirm, 10, 13), 0xDA);
  EXPECT_EQ(CharIn(confirm, 13, 65), 0xD9);
  for (int c = 13; c <= 65; ++c) {
    EXPECT_EQ(AttrIn(confirm, 10, c), 0x4F) << c;
    EXPECT_EQ(AttrIn(confirm, 13, c), 0x4F) << c;
  }
  // The prompt follows the message directly, with no blank row as in the question box.
  EXPECT_EQ(RowWith(confirm, kShortPrompt), 12);
  // Back at the question, as it was before Ctrl-X.
  EXPECT_EQ(waits_[2], waits_[0]);
}

TEST_F(BoxTest, AttentionStyleAnyCase) {
  for (const char* style : {"attn", "ATTN", "Attn"}) {
    SCOPED_TRACE(style);
    // The first n declines to quit and the second answers the question.
    Keys({kCtrlXWord, kLowerNWord, kLowerNWord});
    EXPECT_FALSE(AskYesNo(-1, -1, style, {"Drive A: is not ready. Retry?"}));
    ASSERT_EQ(waits_.size(), 3u);
    // The short prompt, though Ctrl-X still asks whether to quit.
    const int prompt = RowWith(waits_[0], kShortPrompt);
    ASSERT_GE(prompt, 0);
    EXPECT_EQ(RowWith(waits_[0], kLongPrompt), -1);
    EXPECT_EQ(AttrIn(waits_[0], prompt, 40), 0x4F);
    EXPECT_GE(RowWith(waits_[1], kQuitLine), 0);
  }
}

TEST_F(BoxTest, ColourPhraseAndMonochromeStyles) {
  Keys({kLowerYWord});
  AskYesNo(2, 2, "YellowOnBlue", {"Q?"});
  EXPECT_EQ(AttrIn(waits_[0], 1, 1), 0x1E);
  RunSettings.ForceMonochrome = 1;  // -M: every style is the mono menu attribute
  Keys({kLowerYWord});
  AskYesNo(2, 2, "attn", {"Q?"});
  // Screen keeps an attribute in the high byte of a word, while AttrIn returns the bare byte.
  EXPECT_EQ(AttrIn(waits_[0], 1, 1), Screen.MonoMenuAttr >> 8);
}

TEST_F(BoxTest, QuitConfirmedEndsTheRunWithTheScriptsExitCode) {
  Keys({kCtrlXWord, kYWord});
  EXPECT_EQ(ExitCodeOf([] { AskYesNo(-1, -1, "NONE", {"Install?"}); }), 0);
  RunSettings.ExitCode = 7;
  // The assigned code stays in RunSettings, so the two runs below must both end with 7, whichever
  // box the confirmation was opened from.
  RunSettings.ExitCodeAssigned = 1;
  Keys({kCtrlXWord, kLowerYWord});
  EXPECT_EQ(ExitCodeOf([] { ShowMessageAndWait(-1, -1, "NONE", {"Done."}); }), 7);
  Keys({kCtrlXWord, kLowerYWord});
  EXPECT_EQ(ExitCodeOf([] { ShowAttentionMessage("Disk full"); }), 7);
}

TEST_F(BoxTest, AttentionMessage) {
  const Cells before = Snapshot();
  Keys({kCtrlXWord, kLowerNWord, kEscWord});
  ShowAttentionMessage("Disk full");
  ASSERT_EQ(waits_.size(), 3u);
  const Cells& w = waits_[0];
  // " Disk full " centred above a blank-free prompt: 25 wide inside.
  EXPECT_EQ(TextIn(w, 11, 26, 27), "         Disk full         ");
  EXPECT_EQ(TextIn(w, 12, 26, 27), "  Press a key to continue. ");
  EXPECT_EQ(AttrIn(w, 10, 25), 0x4F);
  EXPECT_EQ(AttrIn(w, 12, 40), 0x4F);
  // Declining to quit must bring back the same cells, not just a similar box.
  EXPECT_EQ(waits_[2], waits_[0]);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(BoxTest, CompileErrorBoxInTheAttentionColours) {
  Keys({kEnterWord});
  ShowAttentionBoxAndWait({"Error Code 2012 on line 3"});
  ASSERT_EQ(waits_.size(), 1u);
  const int row = RowWith(waits_[0], "Error Code 2012 on line 3");
  ASSERT_GE(row, 0);
  EXPECT_EQ(AttrIn(waits_[0], row, 40), 0x4F);
  EXPECT_GE(RowWith(waits_[0], "Press a key to continue."), row + 2);
  // The attention colours apply to this one box; the popup colour must be unchanged afterwards, or
  // later boxes would turn red.
  EXPECT_EQ(Screen.PopupAttr, 0x3F00);
}

TEST_F(BoxTest, PendingHeaderGoesIntoTheBoxFrame) {
  // The leading ".C" asks for centring. The header serves one box only, so text and length must
  // both be reset once it is drawn.
  WindowingState.PendingHeader = ".C Licence";
  Keys({kEnterWord});
  ShowMessageAndWait(-1, -1, "NONE", {"Hello"});
  EXPECT_GE(RowWith(waits_[0], " Licence"), 0);
  EXPECT_TRUE(WindowingState.PendingHeader.empty());
  EXPECT_EQ(WindowingState.PendingHeaderLength, 0u);
}

TEST_F(BoxTest, TimedBoxReadsNoKey) {
  const Cells before = Snapshot();
  pc::bios::TypeKey(kEnterWord);
  ShowTimedBox(-1, -1, "NONE", {"Hello"}, 0);
  EXPECT_EQ(Snapshot(), before);
  const std::int32_t start = pc::bios::ElapsedTicks();
  ShowTimedBox(-1, -1, "NONE", {"Hello"}, 1100);
  // A BIOS tick lasts about 55 ms, so 1100 ms comes to 20 ticks.
  EXPECT_EQ(pc::bios::ElapsedTicks() - start, 20);
  EXPECT_EQ(Snapshot(), before);
  // The key typed before the first box is still queued after both.
  EXPECT_EQ(pc::bios::TypeAheadCount(), 1u);
}

TEST_F(BoxTest, PressAnyKeyCtrlXAsksWhetherToQuit) {
  Keys({kCtrlXWord, kLowerNWord});
  HandlePressAnyKey();
  // Unlike the message box, this doesn't wait for another key after the n: two waits, then it
  // returns.
  ASSERT_EQ(waits_.size(), 2u);
  EXPECT_GE(RowWith(waits_[1], kQuitLine), 0);
  EXPECT_EQ(WindowStack.Depth, -1);
  Keys({kCtrlXWord, kYWord});
  EXPECT_EQ(ExitCodeOf(HandlePressAnyKey), 0);
}

}  // namespace
}  // namespace meridune
