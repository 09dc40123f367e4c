// The scrolling list viewer and the menu rows it draws.
#include "tests/support/box_fixture.h"

namespace meridune {
namespace {

Lines Numbered(int count) {
  Lines lines;
  for (int i = 1; i <= count; ++i) lines.push_back("Line " + std::to_string(i));
  return lines;
}

TEST_F(BoxTest, ListOfAHundredLinesScrolls) {
  Screen.MainBorderStyle = kFrameDouble;
  DrawMainScreen();
  const Cells before = Snapshot();
  // Each key and the first line shown at the wait after it.
  const struct {
    std::uint16_t key;
    int first;
  } steps[] = {{kEndWord, 80},  {kPgUpWord, 59}, {kHomeWord, 1},  {kDownWord, 2},  {kUpWord, 1},
               {kUpWord, 1},    {kLeftWord, 1},  {kPgDnWord, 22}, {kPgDnWord, 43}, {kRightWord, 44},
               {kEndWord, 80},  {kDownWord, 80}, {kPgDnWord, 80}, {kLeftWord, 79}, {kEnterWord, 79},
               {0x1579, 79},    {kPgUpWord, 58}};
  std::vector<std::uint16_t> keys;
  for (const auto& s : steps) keys.push_back(s.key);
  keys.push_back(kEscWord);
  Keys(keys);
  ShowScrollingList(-1, -1, "NONE", Numbered(100), 0);
  ASSERT_EQ(waits_.size(), std::size(steps) + 1);
  EXPECT_EQ(Snapshot(), before);

  // 21 rows of "Line 100" width: a box of 12 columns and 23 rows from row 1, column 34.
  const Cells& start = waits_[0];
  EXPECT_EQ(CharIn(start, 1, 34), 0xDA);
  EXPECT_EQ(CharIn(start, 23, 34), 0xC0);
  for (std::size_t i = 0; i <= std::size(steps); ++i) {
    const int first = i == 0 ? 1 : steps[i - 1].first;
    SCOPED_TRACE("wait " + std::to_string(i) + ", first line " + std::to_string(first));
    const Cells& w = waits_[i];
    EXPECT_EQ(TextIn(w, 2, 35, 10), " " + ("Line " + std::to_string(first) + "     ").substr(0, 9));
    EXPECT_EQ(TextIn(w, 22, 36, 8), ("Line " + std::to_string(first + 20) + "   ").substr(0, 8));
    const std::string hint = first == 1 ? "  \x19 " : first == 80 ? "  \x18 " : " \x19\x18 ";
    EXPECT_EQ(TextIn(w, 23, 39, 4), hint);
    EXPECT_EQ(AttrIn(w, 23, 40), 0x3F);
  }
}

TEST_F(BoxTest, ShortListOnAFramelessScreen) {
  Screen.PopupBorderStyle = kFrameNone;
  const Cells before = Snapshot();
  Keys({kPgDnWord, kDownWord, kEndWord, kEscWord});
  ShowScrollingList(-1, -1, "NONE", Numbered(5), 0);
  ASSERT_EQ(waits_.size(), 4u);
  // Five rows of six columns (width + 2), centred; nothing moves.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(TextIn(waits_[0], 10 + i, 36, 8), " Line " + std::to_string(i + 1) + " ");
  for (const Cells& w : waits_) EXPECT_EQ(w, waits_[0]);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(BoxTest, ListRowsLimitedByMaxRowsAndCtrlX) {
  WindowingState.MaxRows = 4;
  Keys({kCtrlXWord, kLowerNWord, kPgDnWord, kEscWord});
  ShowScrollingList(2, 2, "NONE", Numbered(10), 20);
  ASSERT_EQ(waits_.size(), 4u);
  // 4 rows of width 20 in a box of 24 x 6; PgDn moves on by the 4 visible rows.
  EXPECT_EQ(CharIn(waits_[0], 6, 1), 0xC0);
  EXPECT_GE(RowWith(waits_[1], "Please confirm that you wish to quit installing."), 0);
  EXPECT_EQ(waits_[2], waits_[0]);
  EXPECT_EQ(TextIn(waits_[3], 2, 3, 6), "Line 5");
  EXPECT_EQ(TextIn(waits_[3], 5, 3, 6), "Line 8");
}

TEST_F(BoxTest, MenuRowsAreCutAt79Characters) {
  Screen.PopupBorderStyle = kFrameNone;
  OpenBox(1, 1, Lines(3, std::string(78, ' ')), 0x3F00);
  const Lines lines = {std::string(100, 'x'), ".C" + std::string(100, 'c'), "short"};
  DrawMenuRows(1, lines, 0x3F00, 80, 3, false);
  EXPECT_EQ(Char(0, 0), ' ');
  EXPECT_EQ(Text(0, 1, 79), std::string(79, 'x'));
  // The centred line keeps 77 of its characters, so it is placed as 77, not as 100.
  EXPECT_EQ(Char(1, 0), ' ');
  EXPECT_EQ(Text(1, 1, 77), std::string(77, 'c'));
  EXPECT_EQ(Text(1, 78, 2), "  ");
  EXPECT_EQ(Text(2, 0, 8), " short  ");
  DrawMenuRows(2, lines, 0x3F00, 80, 3, true);
  EXPECT_EQ(Text(1, 0, 8), "  short ");
  EXPECT_EQ(Text(2, 0, 80), std::string(80, ' '));  // past the last line
}

}  // namespace
}  // namespace meridune
