// The cell operations on both video paths, the grey rule, clipping and the cursor.
#include "tests/support/screen_fixture.h"

namespace meridune {
namespace {

using Cells = std::array<std::uint16_t, 2000>;

// Every cell operation once, including runs that start or end off the screen.
void RunCellSequence() {
  // The second argument is an end position, not a count: the fill from -5 to 3 still reaches cell
  // 2, which the test below checks.
  FillScreenCells(0, 2000, 0xB1, 0x1700);
  FillScreenCells(1990, 2030, 'x', 0x2E00);
  FillScreenCells(-5, 3, 'n', 0x4F00);
  FillScreenColumn(ScreenPosition(1, 79), 2100, 0xBA, 0x3100);
  WriteScreenText(ScreenPosition(5, 10), "Plain text", 0x3F00);
  // The literal is split because the B would otherwise be read as one more digit of the \xFF
  // escape.
  WriteScreenText(ScreenPosition(6, 10), "A\xC4\xFF" "B", 0x3F00);
  // Five cells are left from 1995, so they take c, l, i, p, p and cells 1998 and 1999 both hold a
  // p.
  WriteScreenText(1995, "clipped at the end", 0x7000);
  const std::uint16_t block[] = {0x1E41, 0x1E42, 0x1E43};
  // Position 878 is two cells before the row's end, so the third value lands on 880, row 11 column
  // 0.
  WriteScreenCells(ScreenPosition(10, 78), block);
  // The first value falls on cell -1 and is dropped. The second must land on cell 0, not be
  // shifted along with the start.
  WriteScreenCells(-1, block);
  // Here the second argument is a count: 100 cells cover row 12 and columns 0 to 19 of row 13.
  SetCellAttributes(ScreenPosition(12, 0), 100, 0x0700);
  SetColumnAttributes(ScreenPosition(20, 40), 10, 0x7000);
  std::uint16_t copy[90];
  // The array's length sets the run: 90 cells are row 5 and ten columns of row 6. Written back
  // from 1205, they end at 1294, row 16 column 14, where the BIOS path leaves the cursor.
  ReadScreenCells(ScreenPosition(5, 0), copy);
  WriteScreenCells(ScreenPosition(15, 5), copy);
}

TEST_F(ScreenTest, BothVideoPathsLeaveTheSameCells) {
  RunSettings.DirectVideo = 1;
  // Parked where the sequence would not leave it, so that a direct write that moved the cursor
  // would show.
  pc::bios::SetCursorPosition(3, 4);
  RunCellSequence();
  // Kept as a copy, because the second run uses the same screen.
  Cells direct = Snapshot();
  EXPECT_EQ(BiosCursor(), std::make_pair(3, 4)) << "direct writes leave the cursor alone";

  Reset();
  RunSettings.DirectVideo = 0;
  RunCellSequence();
  Cells bios = Snapshot();
  for (int p = 0; p < 2000; ++p) ASSERT_EQ(direct[p], bios[p]) << "cell " << p;
  // Through the BIOS the cursor ends on the last cell addressed (the last cell copied).
  EXPECT_EQ(BiosCursor(), std::make_pair(16, 14));
  EXPECT_EQ(pc::bios::Video().clippedWrites, 0u) << "the screen layer itself keeps to the 2000 cells";

  EXPECT_EQ(direct[1998], 0x7000 | 'p') << "text is cut at the last cell";
  EXPECT_EQ(direct[1999], 0x7000 | 'p');
  EXPECT_EQ(direct[1990], 0x2E00 | 'x');
  EXPECT_EQ(direct[0], 0x1E42) << "a run that starts before the screen keeps its place";
  EXPECT_EQ(direct[2], 0x4F00 | 'n');
  EXPECT_EQ(direct[ScreenPosition(11, 0)], 0x1E43) << "a run goes on into the next row";
}

TEST_F(ScreenTest, GreyRuleGreysAllButLineCharacters) {
  // The cases pin down the rule: a 0xFF anywhere in the text sets the foreground to 7, even for
  // characters before it, while 0xB0 to 0xDF keep their colour. Without a 0xFF nothing changes.
  const struct {
    const char* text;
    std::uint16_t attr;
    std::vector<int> attrs;
  } cases[] = {
      {"A\xC4\xFF" "B", 0x3F00, {0x37, 0x3F, 0x37, 0x37}},
      {"A\xC4" "B", 0x3F00, {0x3F, 0x3F, 0x3F}},
      {"\xFF\xB0\xDF\xE0\xAF", 0x1E00, {0x17, 0x1E, 0x1E, 0x17, 0x17}},
      {"x\xFF", 0xF800, {0xF7, 0xF7}},  // the intensity bit goes too: foreground 7
  };
  for (const auto& c : cases) {
    WriteScreenText(0, c.text, c.attr);
    for (std::size_t i = 0; i < c.attrs.size(); ++i) {
      EXPECT_EQ(Attr(0, static_cast<int>(i)), c.attrs[i]) << c.text << " at " << i;
      // The cast matters where char is signed: 0xC4 would otherwise compare as a negative number.
      EXPECT_EQ(Char(0, static_cast<int>(i)), static_cast<std::uint8_t>(c.text[i]));
    }
  }
}

TEST_F(ScreenTest, AttributesChangeAndCharactersStay) {
  WriteScreenText(ScreenPosition(2, 0), "abc", 0x1700);
  SetCellAttributes(ScreenPosition(2, 1), 2, 0x4E00);
  EXPECT_EQ(Cell(2, 0), 0x1700 | 'a');
  EXPECT_EQ(Cell(2, 1), 0x4E00 | 'b');
  EXPECT_EQ(Cell(2, 2), 0x4E00 | 'c');
  EXPECT_EQ(ReadCellAttribute(ScreenPosition(2, 2)), 0x4E00);
  SetColumnAttributes(ScreenPosition(22, 5), 10, 0x7000);  // only rows 22 to 24 exist
  EXPECT_EQ(Attr(24, 5), 0x70);
  EXPECT_EQ(Attr(21, 5), 0x07);
}

TEST_F(ScreenTest, CursorCoordinatesCountInsideTheMainFrame) {
  // Engine coordinates start at 1 and BIOS ones at 0. A main frame moves the origin in by one
  // cell, so 1,1 becomes BIOS 1,1.
  MoveCursorTo(1, 1);
  EXPECT_EQ(BiosCursor(), std::make_pair(0, 0));
  EXPECT_EQ(GetCursorColumn(), 1);
  Screen.MainBorderStyle = kFrameSingle;
  MoveCursorTo(1, 1);
  EXPECT_EQ(BiosCursor(), std::make_pair(1, 1));
  EXPECT_EQ(GetCursorColumn(), 1);
  EXPECT_EQ(GetCursorRow(), 1);
  MoveCursorTo(90, 30);  // past the screen: the last cell
  EXPECT_EQ(BiosCursor(), std::make_pair(24, 79));
  pc::bios::SetCursorPosition(0, 0);
  EXPECT_EQ(GetCursorColumn(), 0);  // on the frame itself
  Screen.MainBorderStyle = kFrameNone;
  MoveCursorTo(0, 0);  // never off the screen's top-left
  EXPECT_EQ(BiosCursor(), std::make_pair(0, 0));
}

TEST_F(ScreenTest, CursorShapeIsRecordedOnceAndAlwaysComesBack) {
  pc::bios::SetCursorShape(0x05, 0x07);
  SetCursorVisible(false);
  EXPECT_FALSE(pc::bios::CursorVisible());
  EXPECT_EQ(CursorState.Visible, 0);
  pc::bios::SetCursorShape(0x01, 0x02);  // not read again
  SetCursorVisible(true);
  EXPECT_EQ(pc::bios::Video().cursorStart, 0x05);
  EXPECT_EQ(pc::bios::Video().cursorEnd, 0x07);
  EXPECT_EQ(CursorState.Visible, 1);

  // Bit 5 of the start line hides the cursor. Restoring such a recorded shape would leave it
  // invisible, so showing it falls back to the adapter's usual shape.
  for (const char* adapter : {"VGA", "MDA"}) {
    Reset(adapter);
    pc::bios::SetCursorShape(0x20, 0x00);  // hidden when the engine started
    SetCursorVisible(false);
    SetCursorVisible(true);
    EXPECT_TRUE(pc::bios::CursorVisible()) << adapter;
    std::uint16_t shape = pc::bios::Video().cursorStart << 8 | pc::bios::Video().cursorEnd;
    EXPECT_EQ(shape, std::string(adapter) == "MDA" ? 0x0B0C : 0x0607) << adapter;
  }
}

}  // namespace
}  // namespace meridune
