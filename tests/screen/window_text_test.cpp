// Running text in the top box or on the main screen: new lines, pieces, scrolling, attributes.
#include "meridune/screen/window_text.h"

#include "tests/support/box_fixture.h"

namespace meridune {
namespace {

// Writes running text at the cursor and checks where it lands, both on the main screen and in an
// open box. Text too long for the rest of the line starts on the next one, longer text is split to
// the inner width, and a full area scrolls up. Successive writes continue from where the cursor
// was left, so their order matters.
TEST_F(BoxTest, TextThatDoesNotFitStartsANewLine) {
  const struct {
    int length;
    int row, column;  // where the text starts, 0-based
  } cases[] = {{21, 4, 59}, {30, 5, 0}, {20, 4, 59}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    DrawMainScreen();
    // Column 60 leaves 80 - 59 = 21 cells: 21 characters still fit, while 30 move to the start of
    // the next row.
    MoveCursorTo(60, 5);
    WriteToWindow(std::string(static_cast<std::size_t>(c.length), 'q'));
    EXPECT_EQ(Text(c.row, c.column, c.length), std::string(static_cast<std::size_t>(c.length), 'q'));
    EXPECT_EQ(Attr(c.row, c.column), 0x17);
  }
}

TEST_F(BoxTest, FullLastColumnThenMoreTextGoesOnTheNextLine) {
  MoveCursorTo(1, 1);
  WriteToWindow(std::string(80, 'a'));
  WriteToWindow("b");
  EXPECT_EQ(Text(0, 0, 80), std::string(80, 'a'));
  EXPECT_EQ(Text(1, 0, 2), "b ");
}

TEST_F(BoxTest, TrailingLineFeedAndFramedMainScreen) {
  Screen.MainBorderStyle = kFrameSingle;
  DrawMainScreen();
  MoveCursorTo(1, 1);
  WriteToWindow("abc\n");
  WriteToWindow("de");
  EXPECT_EQ(Text(1, 1, 3), "abc");
  EXPECT_EQ(Text(2, 1, 2), "de");
  EXPECT_EQ(BiosCursor(), std::make_pair(2, 3));
  WriteToWindow(std::string(78, 'f'));  // 78 is the width inside the frame
  EXPECT_EQ(Text(3, 1, 78), std::string(78, 'f'));
  // The 78 characters end at column 78, just short of the frame.
  EXPECT_EQ(Char(3, 79), 0xB3);
}

TEST_F(BoxTest, LongTextInAFramedBoxComesInPiecesAndScrolls) {
  OpenBox(3, 3, Lines(5, std::string(36, ' ')), 0x3F00);  // 40 x 7: 38 x 5 inside
  std::string text;
  // 200 characters make five pieces of 38, A to E, and ten F.
  for (int i = 0; i < 200; ++i) text += static_cast<char>('A' + i / 38);
  WriteToWindow(text);
  // Pieces A..E filled the five rows; F (10 characters) scrolled A away.
  for (int r = 0; r < 4; ++r) EXPECT_EQ(Text(3 + r, 3, 38), std::string(38, static_cast<char>('B' + r))) << r;
  EXPECT_EQ(Text(7, 3, 38), std::string(10, 'F') + std::string(28, ' '));
  EXPECT_EQ(Char(7, 2), 0xB3);
  EXPECT_EQ(Char(7, 41), 0xB3);
  EXPECT_EQ(Char(8, 3), 0xC4);
  const WindowRecord& w = WindowStack.Windows[0];
  EXPECT_EQ(w.CursorColumn, 11);
  EXPECT_EQ(w.CursorRow, 5);
  PopWindow();
}

TEST_F(BoxTest, TextInABoxTakesTheColourUnderTheCursor) {
  OpenBox(3, 3, Lines(2, std::string(20, ' ')), 0x3F00);
  SetCellAttributes(ScreenPosition(3, 3), 5, 0x1E00);
  WriteToWindow("hello");
  // This lands on the sixth cell, beyond the five recoloured ones, and so gets the box colour.
  WriteToWindow("!");
  EXPECT_EQ(Text(3, 3, 6), "hello!");
  for (int c = 3; c < 8; ++c) EXPECT_EQ(Attr(3, c), 0x1E) << c;
  EXPECT_EQ(Attr(3, 8), 0x3F);
  PopWindow();
}

TEST_F(BoxTest, FullFramelessScreenScrollsWithTheBackgroundChar) {
  for (std::uint8_t direct : {1, 0}) {
    SCOPED_TRACE(direct ? "video memory" : "BIOS");
    RunSettings.DirectVideo = direct;
    Screen.BackgroundChar = 0xB1;
    DrawMainScreen();
    // Only the top left cell gets this attribute, yet the whole row scrolled in at the bottom is
    // expected to have it.
    SetCellAttributes(0, 1, 0x2A00);
    WriteScreenText(ScreenPosition(24, 0), "last row", Screen.ScreenAttr);
    // Column 9 is directly after the eight characters of "last row".
    MoveCursorTo(9, 25);
    WriteToWindow("x\n");
    EXPECT_EQ(Text(23, 0, 9), "last rowx");
    for (int c = 0; c < 80; ++c) EXPECT_EQ(Cell(24, c), 0x2AB1) << c;
    EXPECT_EQ(BiosCursor(), std::make_pair(24, 0));
  }
}

}  // namespace
}  // namespace meridune
