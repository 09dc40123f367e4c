// Boxes: placement, frames, line formats, shadows, clipping at the screen's edges, the stack.
#include "meridune/screen/window_stack.h"

#include "tests/support/screen_fixture.h"

namespace meridune {
namespace {

using Lines = std::vector<std::string>;
using Cells = std::array<std::uint16_t, 2000>;

// The tests open boxes on the emulated 80 by 25 text screen, then compare the record on the window
// stack and the cells drawn. Two countings meet here: OpenBox takes rows and columns from 1, while
// the records and the cell helpers count from 0, so OpenBox(3, 5, ...) has its corner at Char(2,
// 4).
class Boxes : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    DrawMainScreen();
    WindowingUp = true;  // warnings wait for the DOS screen
  }
  // Depth is the index of the newest box and -1 when none is open, so this may be called only
  // while a box is open.
  const WindowRecord& Top() { return WindowStack.Windows[static_cast<std::size_t>(WindowStack.Depth)]; }
};

// The text has 21 characters; a margin and a frame cell on each side make 25 columns, and one line
// plus the frame makes 3 rows. Centring gives top (25 - 3) / 2 = 11 and left (80 - 25) / 2 = 27,
// both rounded down.
TEST_F(Boxes, OneMomentBoxOnTheFramelessScreen) {
  OpenMessageBox(-1, -1, {"One moment, please..."}, Screen.PopupAttr);
  EXPECT_EQ(Top().Columns, 25);
  EXPECT_EQ(Top().Rows, 3);
  EXPECT_EQ(Top().Top, 11);
  EXPECT_EQ(Top().Left, 27);
  EXPECT_EQ(Char(11, 27), 0xDA);
  for (int c = 28; c <= 50; ++c) EXPECT_EQ(Char(11, c), 0xC4) << c;
  EXPECT_EQ(Char(11, 51), 0xBF);
  EXPECT_EQ(Char(12, 27), 0xB3);
  EXPECT_EQ(Text(12, 28, 23), " One moment, please... ");
  EXPECT_EQ(Char(12, 51), 0xB3);
  EXPECT_EQ(Char(13, 27), 0xC0);
  EXPECT_EQ(Char(13, 51), 0xD9);
  for (int r = 11; r <= 13; ++r)
    for (int c = 27; c <= 51; ++c) EXPECT_EQ(Attr(r, c), 0x3F) << r << "," << c;
  // The shadow darkens and keeps the characters.
  for (int r : {12, 13}) EXPECT_EQ(Cell(r, 52), 0x0720) << r;
  for (int c = 28; c <= 52; ++c) EXPECT_EQ(Cell(14, c), 0x0720) << c;
  // These three cells lie just past the ends of the shadow and keep the main screen's colour: the
  // shadow starts one row below the box's top and one column right of its left edge, and ends in
  // column 52.
  EXPECT_EQ(Attr(11, 52), 0x17);
  EXPECT_EQ(Attr(14, 27), 0x17);
  EXPECT_EQ(Attr(14, 53), 0x17);
}

TEST_F(Boxes, FrameCharactersOfEachStyle) {
  const struct {
    int16_t style;
    FrameChars chars;
  } cases[] = {{kFrameSingle, kSingleFrame}, {kFrameDouble, kDoubleFrame}, {kFrameWide, kWideFrame}};
  for (const auto& c : cases) {
    Screen.PopupFrameChars = c.chars;
    // Two characters make a box of 6 columns and 3 rows, so the corners are at columns 4 and 9 of
    // rows 2 and 4.
    OpenBox(3, 5, {"ab"}, 0x3F00);
    EXPECT_EQ(Char(2, 4), c.chars[kFrameTopLeft]);
    EXPECT_EQ(Char(2, 5), c.chars[kFrameH]);
    EXPECT_EQ(Char(2, 9), c.chars[kFrameTopRight]);
    EXPECT_EQ(Char(3, 4), c.chars[kFrameV]);
    EXPECT_EQ(Char(3, 9), c.chars[kFrameV]);
    EXPECT_EQ(Char(4, 4), c.chars[kFrameBottomLeft]);
    EXPECT_EQ(Char(4, 9), c.chars[kFrameBottomRight]);
    EXPECT_EQ(Text(3, 5, 4), " ab ");
    PopWindow();
  }
  Screen.PopupBorderStyle = kFrameNone;  // no frame: the text after one margin cell
  OpenBox(3, 5, {"ab"}, 0x3F00);
  EXPECT_EQ(Top().Columns, 4);
  EXPECT_EQ(Top().Rows, 1);
  EXPECT_EQ(Text(2, 4, 4), " ab ");
}

TEST_F(Boxes, LineFormats) {
  // The widest line, 12 characters, sets the width: 12 + 4 = 16. A dot and a known letter, in
  // either case, choose the format and are not drawn; .I starts two cells further in than .L. An
  // unknown letter such as .x leaves the line as plain text, dot included.
  OpenBox(1, 1, {"123456789012", ".cmid", ".Lleft", ".rright", ".Iindent", ".xdot"}, 0x3F00);
  ASSERT_EQ(Top().Columns, 16);
  EXPECT_EQ(Text(1, 0, 16), "\xB3 123456789012 \xB3");
  EXPECT_EQ(Text(2, 0, 16), "\xB3     mid      \xB3");  // from (16 - 3) / 2
  EXPECT_EQ(Text(3, 0, 16), "\xB3 left         \xB3");
  EXPECT_EQ(Text(4, 0, 16), "\xB3        right \xB3");
  EXPECT_EQ(Text(5, 0, 16), "\xB3   indent     \xB3");
  EXPECT_EQ(Text(6, 0, 16), "\xB3 .xdot        \xB3");
  PopWindow();
  Screen.PopupBorderStyle = kFrameNone;
  // The box is 7 + 2 = 9 wide, so the last text cell is column 7 and column 8 is the margin.
  OpenBox(1, 1, {"1234567", ".Rr"}, 0x3F00);
  EXPECT_EQ(Text(1, 0, 9), "       r ") << "without frames .R ends before the margin";
}

TEST_F(Boxes, InputFieldAnchorIsTheFirstCellInsideTheBrackets) {
  for (int16_t mainStyle : {kFrameNone, kFrameSingle}) {
    Screen.MainBorderStyle = mainStyle;
    OpenBox(-1, -1, {"Where shall it go?", ".c[" + std::string(12, ' ') + "]"}, 0x3F00);
    int bracket = 0;
    // The bracket is looked up on the screen itself, so the anchor is checked against what was
    // drawn. The second text line is at Top + 2 because the frame and the first line come before
    // it. Zero stands for not found.
    for (int c = 0; c < 80; ++c)
      if (Char(Top().Top + 2, c) == '[') bracket = c;
    ASSERT_GT(bracket, 0);
    // A bracket in screen column 30 must give an anchor of 32 when the main screen has no frame,
    // and 31 when it has one.
    int offset = mainStyle == kFrameNone ? 1 : 0;  // 1-based screen, or counted inside the frame
    EXPECT_EQ(WindowingState.InputFieldColumn, bracket + 1 + offset) << mainStyle;
    EXPECT_EQ(WindowingState.InputFieldRow, Top().Top + 2 + offset) << mainStyle;
    PopWindow();
  }
}

TEST_F(Boxes, LongDotLineIsCutWithDots) {
  Screen.MainBorderStyle = kFrameSingle;
  // With a framed main screen the box stops at 79 columns. Frame and margins take 4 of them, so 75
  // remain for text: 72 characters and three dots.
  OpenBox(-1, -1, {".C" + std::string(88, 'w')}, 0x3F00);
  ASSERT_EQ(Top().Columns, 79);
  int row = Top().Top + 1;
  std::string shown = Text(row, 0, 79);
  EXPECT_EQ(shown.substr(2, 75), std::string(72, 'w') + "...");
  EXPECT_EQ(shown[1], ' ');
  EXPECT_EQ(shown[77], ' ');
  PopWindow();
  // A plain line is not cut: the box is 80 wide and the text stops at the frame.
  Screen.MainBorderStyle = kFrameNone;
  OpenBox(-1, -1, {std::string(90, 'p')}, 0x3F00);
  EXPECT_EQ(Top().Columns, 80);
  EXPECT_EQ(Char(Top().Top + 1, 79), 0xB3);
  // The text starts in column 2 and runs through column 78, over the right margin, which makes 77
  // characters; only the frame in column 79 stops it.
  EXPECT_EQ(Text(Top().Top + 1, 1, 78), " " + std::string(77, 'p'));
}

TEST_F(Boxes, ThirtyLinesShowTheFrameAndTwentyThree) {
  Lines lines;
  for (int i = 0; i < 30; ++i) lines.push_back("line " + std::to_string(i));
  OpenBox(-1, -1, lines, 0x3F00);
  EXPECT_EQ(Top().Rows, 25);
  EXPECT_EQ(Top().Top, 0);
  EXPECT_EQ(Text(23, Top().Left + 2, 7), "line 22");
  EXPECT_EQ(Char(24, Top().Left), 0xC0);
  PopWindow();
  Screen.PopupBorderStyle = kFrameNone;
  OpenBox(-1, -1, lines, 0x3F00);
  EXPECT_EQ(Top().Rows, 25);
  EXPECT_EQ(Text(24, Top().Left + 1, 7), "line 24");
}

TEST_F(Boxes, Placement) {
  const struct {
    const char* what;
    int16_t mainStyle;
    int cursorRow;  // BIOS row before the box opens
    // Counted from 1; -1 centres, and row -2 means the cursor's row. The box for "abc" is 7 by 3,
    // so row 23 and column 74 are the last that fit: it then covers rows 22 to 24 and columns 73
    // to 79 of the screen.
    int row, column;
    int top, left;  // -1: the program ends with 31
  } cases[] = {
      {"centred", kFrameNone, 0, -1, -1, 11, 36},
      {"explicit", kFrameNone, 0, 5, 10, 4, 9},
      {"last row and column that fit", kFrameNone, 0, 23, 74, 22, 73},
      {"row 24 for three rows", kFrameNone, 0, 24, 1, -1, -1},
      {"row 0", kFrameNone, 0, 0, 1, -1, -1},
      {"column 0", kFrameNone, 0, 1, 0, -1, -1},
      {"column past the edge", kFrameNone, 0, 1, 76, -1, -1},
      {"row -3", kFrameNone, 0, -3, 1, -1, -1},
      {"cursor row", kFrameNone, 7, -2, 1, 7, 0},
      {"cursor row, framed", kFrameSingle, 7, -2, 1, 6, 0},
      {"cursor row 0, framed", kFrameSingle, 0, -2, 1, -1, -1},
      {"cursor row near the bottom", kFrameNone, 23, -2, 1, -1, -1},
  };
  for (const auto& c : cases) {
    Reset();
    WindowingUp = true;
    Screen.MainBorderStyle = c.mainStyle;
    DrawMainScreen();
    // The cursor is placed after the main screen is drawn, since row -2 depends on it, and the
    // snapshot is taken last so that a refused box can be shown to have left no trace.
    pc::bios::SetCursorPosition(c.cursorRow, 0);
    Cells before = Snapshot();
    PressAtEachWait('Y');  // continue: the program still ends
    // ExitCodeOf gives -1 when the program did not end, which is how a box that opened is told
    // from one that was refused.
    int code = ExitCodeOf([&] { OpenBox(c.row, c.column, {"abc"}, 0x3F00); });
    if (c.top < 0) {
      EXPECT_EQ(code, 31) << c.what;
      EXPECT_EQ(WindowStack.Depth, -1) << c.what;
      EXPECT_EQ(Snapshot(), before) << c.what << ": nothing left drawn";
      EXPECT_NE(shown_.find("Unable to set up window."), std::string::npos) << c.what << ": the warning";
    } else {
      ASSERT_EQ(code, -1) << c.what;
      EXPECT_EQ(Top().Top, c.top) << c.what;
      EXPECT_EQ(Top().Left, c.left) << c.what;
    }
  }
  Reset();
  // An exit code already assigned takes the place of 31 when a box cannot be placed.
  RunSettings.ExitCode = 7;
  RunSettings.ExitCodeAssigned = 1;
  EXPECT_EQ(ExitCodeOf([] { OpenBox(0, 1, {"abc"}, 0x3F00); }), 7);
}

TEST_F(Boxes, NestedBoxesPutBackEveryCell) {
  FillDistinct();
  Cells before = Snapshot();
  pc::bios::SetCursorPosition(3, 3);
  OpenBox(-1, -1, {"first"}, 0x3F00);
  pc::bios::SetCursorPosition(5, 6);
  OpenBox(23, 2, {"touches row 24"}, 0x4F00);
  OpenBox(2, 60, {"touches column 79"}, 0x1E00);
  pc::bios::SetCursorPosition(9, 12);
  // 78 characters and 4 cells of frame and margin would make 82, so this box is held to the full
  // 80 columns and lies over parts of the earlier ones. Closing in reverse order is what brings
  // every cell back.
  OpenBox(1, 1, {std::string(78, 'w'), "80 wide"}, 0x7000);
  // The cursor was at row 9, column 12 counted from 0; the state keeps it counted from 1.
  EXPECT_EQ(WindowingState.LastBoxCursorColumn, 13);
  EXPECT_EQ(WindowingState.LastBoxCursorRow, 10);
  for (int i = 0; i < 4; ++i) PopWindow();
  EXPECT_EQ(WindowStack.Depth, -1);
  Cells after = Snapshot();
  for (int p = 0; p < 2000; ++p) ASSERT_EQ(after[p], before[p]) << "cell " << p;
  // The first box was opened with the cursor at (3, 3), but closing it does not take the cursor
  // back there.
  EXPECT_EQ(BiosCursor(), std::make_pair(9, 12)) << "where the fourth box was opened";
  PopWindow();  // nothing open: nothing happens
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(Boxes, ShadowsStayOnTheScreen) {
  FillDistinct();
  Cells before = Snapshot();
  // A box ending in column 79: no shadow column, and nothing in column 0 of the next rows.
  OpenBox(5, 71, {"abcdef"}, 0x3F00);
  ASSERT_EQ(Top().Left + Top().Columns, 80);
  // Cells are numbered row by row, so the cell after column 79 is column 0 of the next row. A
  // shadow column drawn without clipping would show up there.
  for (int r = 4; r <= 8; ++r) EXPECT_EQ(Cell(r, 0), before[r * 80]) << r;
  EXPECT_EQ(Attr(6, 79), 0x3F);
  EXPECT_EQ(Attr(7, 70), before[7 * 80 + 70] >> 8) << "the shadow row starts one column right";
  EXPECT_EQ(Attr(7, 71), 0x07);
  EXPECT_EQ(Attr(7, 79), 0x07);
  EXPECT_EQ(Cell(8, 0), before[8 * 80]) << "the shadow row does not wrap";
  PopWindow();
  EXPECT_EQ(Snapshot(), before);

  // A box ending in row 24: no shadow row.
  OpenBox(23, 10, {"abc"}, 0x3F00);
  EXPECT_EQ(Attr(23, 16), 0x07) << "the shadow column";
  EXPECT_EQ(Attr(24, 16), 0x07);
  EXPECT_EQ(Attr(24, 15), 0x3F) << "the box's own last row";
  PopWindow();
  EXPECT_EQ(Snapshot(), before);

  // 80 wide: no shadow column, a shadow row of 79 cells.
  OpenBox(1, 1, {std::string(76, 'x')}, 0x3F00);
  ASSERT_EQ(Top().Columns, 80);
  // The shadow row starts one column right of the box, so column 0 under the box keeps its colour;
  // index 240 is row 3 times 80.
  EXPECT_EQ(Attr(3, 0), before[240] >> 8);
  for (int c = 1; c < 80; ++c) EXPECT_EQ(Attr(3, c), 0x07) << c;
  EXPECT_EQ(Cell(4, 0), before[320]);
  PopWindow();
  EXPECT_EQ(Snapshot(), before);

  Screen.ShadowsOn = 0;
  OpenBox(5, 5, {"abc"}, 0x3F00);
  for (int p = 0; p < 2000; ++p) {
    int r = p / 80, c = p % 80;
    // The box's own area, frame included: 3 rows from row 4 and 7 columns from column 4. With
    // shadows off, no cell outside it may change.
    bool inside = r >= 4 && r <= 6 && c >= 4 && c <= 10;
    if (!inside) {
      ASSERT_EQ(pc::bios::ReadCell(p), before[p]) << r << "," << c;
    }
  }
}

TEST_F(Boxes, TwentyFiveBoxesAndNoMore) {
  for (int i = 0; i < 25; ++i) ASSERT_EQ(ExitCodeOf([] { OpenBox(-1, -1, {"box"}, 0x3F00); }), -1) << i;
  EXPECT_EQ(WindowStack.Depth, 24);
  // Depth 24 is the 25th box. One more ends the program with 255 and leaves the stack as it was;
  // as with a misplaced box, an assigned exit code wins, 9 below.
  EXPECT_EQ(ExitCodeOf([] { OpenBox(-1, -1, {"box"}, 0x3F00); }), 255);
  EXPECT_TRUE(WindowingState.WindowStackFull);
  EXPECT_EQ(WindowStack.Depth, 24);
  RunSettings.ExitCode = 9;
  RunSettings.ExitCodeAssigned = 1;
  EXPECT_EQ(ExitCodeOf([] { OpenBox(-1, -1, {"box"}, 0x3F00); }), 9);
}

TEST_F(Boxes, HeadersAndFooters) {
  const struct {
    const char* header;
    int column;  // of the first character, in a box at column 1 that is 20 wide
    const char* shown;
  } headers[] = {
      {"Title", 7, "Title"},           // Left + (18 - 5) / 2 + 1
      {".cTitle", 7, "Title"},
      {".LTitle", 1, "Title"},
      {".rTitle", 12, "Title"},        // ends three cells before the top-right corner
      {"An overlong header text", 1, "An overlong he..."},
  };
  for (const auto& h : headers) {
    OpenBox(1, 1, {std::string(16, 'x')}, 0x3F00);
    ASSERT_EQ(Top().Columns, 20);
    // DrawBoxHeader empties the string it is given, so it needs a variable of its own, and a
    // header is used only once.
    std::string text = h.header;
    DrawBoxHeader(text);
    EXPECT_EQ(text, "") << h.header;
    std::string shown = h.shown;
    EXPECT_EQ(Text(0, h.column, static_cast<int>(shown.size())), shown) << h.header;
    EXPECT_EQ(Char(0, 0), 0xDA);
    EXPECT_EQ(Char(0, 19), 0xBF);
    PopWindow();
  }
  const char* hints[] = {"  \x19 ", "  \x18 ", " \x19\x18 "};
  for (const char* hint : hints) {
    OpenBox(1, 1, {std::string(16, 'x')}, 0x3F00);
    DrawBoxFooter(hint);
    EXPECT_EQ(Text(2, 13, 4), hint);  // Left + Columns - 3 - 4
    EXPECT_EQ(Text(2, 17, 3), "\xC4\xC4\xD9");
    PopWindow();
  }
  OpenBox(1, 1, {"ab"}, 0x3F00);  // 6 wide: a footer longer than 2 is not drawn
  DrawBoxFooter("xyz");
  EXPECT_EQ(Text(2, 0, 6), "\xC0\xC4\xC4\xC4\xC4\xD9");
}

TEST_F(Boxes, PendingHeaderWidensTheBox) {
  // The two characters of text need only 6 columns; the waiting header asks for 30 + 4 = 34 and
  // the larger width wins.
  WindowingState.PendingHeaderLength = 30;
  OpenBox(-1, -1, {"ab"}, 0x3F00);
  EXPECT_EQ(Top().Columns, 34);
}

TEST_F(Boxes, StaticBoxStaysAndLeavesTheStack) {
  WindowingState.PendingHeader = "Notes";
  OpenBox(1, 1, {"under"}, 0x3F00);
  DrawStaticBox(-1, -1, "attn", {"Stays here"});
  // Only the box named "under" is still counted. The static box has used up the pending header,
  // which OpenBox had left waiting.
  EXPECT_EQ(WindowStack.Depth, 0);
  EXPECT_EQ(WindowingState.PendingHeader, "");
  EXPECT_FALSE(pc::bios::CursorVisible());
  // "Stays here" has 10 characters, so the box is 14 wide and centred from column 33. The header
  // is centred in its top line at left + (12 - 5) / 2 + 1 = left + 4.
  int row = 11, left = (80 - 14) / 2;
  EXPECT_EQ(Text(row + 1, left + 2, 10), "Stays here");
  EXPECT_EQ(Attr(row + 1, left + 2), 0x4F);
  EXPECT_EQ(Text(row, left + 4, 5), "Notes");
  // Closing the box under it puts back only that box's own area.
  PopWindow();
  EXPECT_EQ(Text(row + 1, left + 2, 10), "Stays here");
}

TEST_F(Boxes, OneMomentWaitsOnlyOnceTheScriptRuns) {
  ShowOneMoment(true);
  EXPECT_EQ(WindowStack.Depth, -1) << "silent during start-up";
  ScreenRunState.OneMomentSilent = false;
  std::int32_t start = pc::bios::ElapsedTicks();
  ShowOneMoment(true);
  EXPECT_EQ(WindowStack.Depth, 0);
  EXPECT_EQ(Text(12, 29, 21), "One moment, please...");
  // The call itself waits at least 13 timer ticks, about 0.7 seconds at the PC's 18.2 ticks a
  // second, so the message can be read.
  EXPECT_GE(pc::bios::ElapsedTicks() - start, 13);
  ShowOneMoment(false);
  EXPECT_EQ(WindowStack.Depth, -1);
  // With this switched off the box no longer opens, even though the silent start-up phase is over.
  ScreenRunState.OneMomentOn = false;
  ShowOneMoment(true);
  EXPECT_EQ(WindowStack.Depth, -1);
}

}  // namespace
}  // namespace meridune
