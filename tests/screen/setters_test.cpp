// The screen settings: start values and the setters behind the Set...To commands.
#include "meridune/screen/screen_setters.h"

#include "meridune/common/text_routines.h"
#include "tests/support/screen_fixture.h"

namespace meridune {
namespace {

// Feeds script text to the setters and checks the shared Screen settings they change, and for some
// of them the cells on the screen. A setter trims or parses its text, stores the value and, where
// the setting affects the main screen, may redraw it at once; the top line colour is one that
// waits for a later redraw. Text that can't be accepted raises a numbered script error. The text
// helpers are tested at the end on plain strings, without the screen.
TEST_F(ScreenTest, StartValues) {
  ScreenSettings s;
  EXPECT_EQ(s.BackgroundChar, 0x20);
  EXPECT_EQ(s.MainBorderStyle, kFrameNone);
  EXPECT_EQ(s.PopupBorderStyle, kFrameSingle);
  // Attributes sit in the high byte, leaving the low byte free for a character.
  EXPECT_EQ(s.ScreenAttr, 0x1700);
  EXPECT_EQ(s.TopLineAttr, 0x7F00);
  EXPECT_EQ(s.BottomLineAttr, 0x7F00);
  EXPECT_EQ(s.AttentionAttr, 0x4F00);
  EXPECT_EQ(s.PopupAttr, 0x3F00);
  EXPECT_EQ(s.ShadowAttr, 0x0700);
  EXPECT_EQ(s.MonoMenuAttr, 0x0700);
  EXPECT_EQ(s.ShadowsOn, 1);
  // The order is horizontal, vertical, then the corners: top left, top right, bottom left, bottom
  // right.
  EXPECT_EQ(s.PopupFrameChars, (FrameChars{0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9}));
}

TEST_F(ScreenTest, AttributeSettersTakeTrimmedPhrases) {
  SetPopupAttr("  YellowOnBlue ");
  EXPECT_EQ(Screen.PopupAttr, 0x1E00);
  SetAttentionAttr("WhiteOnRed");
  EXPECT_EQ(Screen.AttentionAttr, 0x4F00);
  SetShadowAttr("DarkGrayOnBlack");
  EXPECT_EQ(Screen.ShadowAttr, 0x0800);
  SetTopLineAttr("BlackOnCyan");
  EXPECT_EQ(Screen.TopLineAttr, 0x3000);
  EXPECT_EQ(Attr(0, 0), 0x07) << "a title colour waits for the next redraw";
  SetScreenAttr("WhiteOnGreen");
  EXPECT_EQ(Screen.ScreenAttr, 0x2F00);
  EXPECT_EQ(Attr(12, 40), 0x2F) << "the screen colour redraws the main screen";
  EXPECT_EQ(ScriptErrorOf([] { SetBottomLineAttr("Blue"); }), 107);
}

TEST_F(ScreenTest, BackgroundCharacter) {
  // The text is read as hexadecimal without a prefix.
  SetBackgroundChar(" B1 ");
  EXPECT_EQ(Screen.BackgroundChar, 0xB1);
  EXPECT_EQ(Char(12, 40), 0xB1);
  SetBackgroundChar("1DB");  // the low byte
  EXPECT_EQ(Screen.BackgroundChar, 0xDB);
  EXPECT_EQ(ScriptErrorOf([] { SetBackgroundChar("zz"); }), 106);
  // The failed call must leave the last good value in place.
  EXPECT_EQ(Screen.BackgroundChar, 0xDB);
}

TEST_F(ScreenTest, FrameStyles) {
  SetPopupBorderStyle("double");
  EXPECT_EQ(Screen.PopupBorderStyle, kFrameDouble);
  EXPECT_EQ(Screen.PopupFrameChars, kDoubleFrame);
  SetPopupBorderStyle("NONE");
  EXPECT_EQ(Screen.PopupBorderStyle, kFrameNone);
  EXPECT_EQ(Screen.PopupFrameChars, kDoubleFrame) << "NONE keeps the characters";
  SetPopupBorderStyle(" Wide ");
  EXPECT_EQ(Screen.PopupFrameChars, kWideFrame);
  // Each setter reports its own number, 110 for popups and 109 for the main screen, so the two
  // can't share one fixed error code.
  EXPECT_EQ(ScriptErrorOf([] { SetPopupBorderStyle("thick"); }), 110);
  EXPECT_EQ(ScriptErrorOf([] { SetMainBorderStyle("thick"); }), 109);
  EXPECT_EQ(Screen.MainBorderStyle, kFrameNone);
}

TEST_F(ScreenTest, MainFrameKeepsTheCursorInFrameCoordinates) {
  DrawMainScreen();
  MoveCursorTo(5, 3);
  // MoveCursorTo takes column then row, counted from 1, while the BIOS pair is row then column,
  // counted from 0: (5, 3) becomes (2, 4).
  EXPECT_EQ(BiosCursor(), std::make_pair(2, 4));
  SetMainBorderStyle("single");
  EXPECT_EQ(BiosCursor(), std::make_pair(3, 5)) << "one cell right and down on the screen";
  EXPECT_EQ(GetCursorColumn(), 5);
  EXPECT_EQ(GetCursorRow(), 3);
  EXPECT_EQ(Char(0, 0), 0xDA);
  // On the frame itself the relative coordinate is 0: switching the frame off keeps the cursor
  // on the screen.
  pc::bios::SetCursorPosition(0, 0);
  // Taken over as it is, a relative coordinate of 0 would mean cell -1, so it has to be limited to
  // the first cell.
  SetMainBorderStyle("NONE");
  EXPECT_EQ(BiosCursor(), std::make_pair(0, 0));
}

TEST_F(ScreenTest, Shadows) {
  SetShadowsOnOff(" OFF ");
  EXPECT_EQ(Screen.ShadowsOn, 0);
  SetShadowsOnOff("On");
  EXPECT_EQ(Screen.ShadowsOn, 1);
  EXPECT_EQ(ScriptErrorOf([] { SetShadowsOnOff("maybe"); }), 111);
  EXPECT_EQ(Screen.ShadowsOn, 1);
}

TEST_F(ScreenTest, ExitMessage) {
  std::string limit(76, 'e');
  SetExitMessage(limit);
  EXPECT_EQ(Screen.ExitMessage, limit);
  EXPECT_EQ(ScriptErrorOf([] { SetExitMessage(std::string(77, 'f')); }), 53);
  EXPECT_EQ(Screen.ExitMessage, limit);
  // With a leading quote, the message ends at the closing quote and the rest is ignored.
  SetExitMessage("  \"Thank you\" and more");
  EXPECT_EQ(Screen.ExitMessage, "Thank you");
  SetExitMessage("\"Unclosed quote");
  EXPECT_EQ(Screen.ExitMessage, "Unclosed quote");
  // The limit applies to the text between the quotes: the whole argument is longer than 76, yet it
  // is accepted.
  SetExitMessage("\"" + std::string(76, 'q') + "\" the rest is dropped");
  EXPECT_EQ(Screen.ExitMessage.size(), 76u);
}

TEST_F(ScreenTest, TitleTexts) {
  DrawMainScreen();
  SetTopLineText("\"Brimhollow Setup\"");
  EXPECT_EQ(Screen.TopLineText, "Brimhollow Setup");
  // 16 characters in 80 columns leave 64, so the text starts at column 32.
  EXPECT_EQ(Text(0, 32, 16), "Brimhollow Setup") << "redrawn at once, centred";
  EXPECT_EQ(Attr(0, 32), 0x7F);
  SetBottomLineText(std::string(90, 'b'));
  // A long title is cut to the screen width, whereas a long exit message is refused.
  EXPECT_EQ(Screen.BottomLineText.size(), 80u);
  SetTopLineText("  ");
  EXPECT_EQ(Screen.TopLineText, "");
  EXPECT_EQ(Text(0, 32, 16), std::string(16, ' '));
}

TEST_F(ScreenTest, TextRoutines) {
  std::string text = "\"quoted\"";
  StripQuotes(text);
  EXPECT_EQ(text, "quoted");
  text = "\"half";
  StripQuotes(text);
  EXPECT_EQ(text, "\"half");
  text = "abcdef";
  DeleteChars(text, 1, 2);
  EXPECT_EQ(text, "adef");
  // A start past the end deletes nothing; an insert past the end, below, appends.
  DeleteChars(text, 10, 2);
  EXPECT_EQ(text, "adef");
  InsertString(text, "XY", 2);
  EXPECT_EQ(text, "adXYef");
  InsertString(text, "!", 99);
  EXPECT_EQ(text, "adXYef!");
  EXPECT_EQ(FindTextNoCase("Install to C:\\BRIM", "to c:"), 8u);
  EXPECT_EQ(FindTextNoCase("short", "longer text"), std::string::npos);
  EXPECT_EQ(IndexOfChar('c', "abc"), 2);
  EXPECT_EQ(IndexOfChar('z', "abc"), -1);
  // The result is not a position in the text: 'b' is found at index 2, yet 1 is expected. No match
  // gives -1, but an empty text gives 0.
  EXPECT_EQ(FindAnyChar("xxbxa", "ab"), 1);
  EXPECT_EQ(FindAnyChar("xyz", "ab"), -1);
  EXPECT_EQ(FindAnyChar("", "ab"), 0);
  EXPECT_TRUE(IsBlankText(""));
  EXPECT_TRUE(IsBlankText(" \t\r\n\v\f"));
  EXPECT_FALSE(IsBlankText("  x "));
  std::vector<std::string> lines = {"a", " ", "", "\t", "b", " ", "c", "", ""};
  CollapseBlankLines(lines);
  // A run of blank lines shrinks to its last one: " ", "" and "\t" leave "\t". A single blank line
  // stays as it is.
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "\t", "b", " ", "c", ""}));
}

}  // namespace
}  // namespace meridune
