// The 40-cell thermometer and the 60-cell progress bar.
#include "meridune/screen/gauges.h"

#include "tests/support/box_fixture.h"

namespace meridune {
namespace {

// Reads back the character and attribute of the cells the two bars write. Each thermometer case
// starts from a freshly drawn main screen, while the progress bar steps share one line and build
// on what the earlier ones left there.
TEST_F(BoxTest, ThermometerCells) {
  const struct {
    std::uint32_t done, total;
    // Filled cells are done * 40 / total, rounded down and capped at 40: 1 of 200 is 0.2 and gives
    // 0. In 32 bits 0x80000000 * 40 would wrap to 0, so the half-full case needs a wider product.
    int full;
  } cases[] = {
      {0, 200, 0},         {100, 200, 20},          {200, 200, 40},          {50, 200, 10},
      {300, 200, 40},      {1, 200, 0},             {0xFFFFFFFF, 0xFFFFFFFF, 40},
      {0x80000000, 0xFFFFFFFF, 20},                  {0xFFFFFFFF, 1, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.done) + " of " + std::to_string(c.total));
    DrawMainScreen();
    DrawThermometer(c.done, c.total, 12, 20);
    EXPECT_EQ(Text(12, 20, 40), std::string(static_cast<std::size_t>(c.full), '\xDB') +
                                   std::string(static_cast<std::size_t>(40 - c.full), '\xB0'));
    for (int col = 20; col < 60; ++col) EXPECT_EQ(Attr(12, col), 0x3F) << col;
    EXPECT_EQ(Cell(12, 19), 0x1720);
    EXPECT_EQ(Cell(12, 60), 0x1720);
  }
  DrawMainScreen();
  const Cells before = Snapshot();
  DrawThermometer(5, 0, 12, 20);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(BoxTest, ProgressBarGrowsAndIsClearedByTheLine) {
  // A third of 60 cells is 20, and the cell behind them keeps the line's own colours.
  DrawProgressBar(1, 3, 5, 10);
  EXPECT_EQ(Text(5, 10, 21), std::string(20, '\xDC') + " ");
  EXPECT_EQ(Attr(5, 10), 0x3F);
  EXPECT_EQ(Attr(5, 30), 0x17);
  DrawProgressBar(1, 6, 5, 10);  // a smaller share leaves the longer bar
  EXPECT_EQ(Text(5, 10, 20), std::string(20, '\xDC'));
  DrawProgressBar(0xFFFFFFFF, 0xFFFFFFFF, 5, 10);
  EXPECT_EQ(Text(5, 10, 61), std::string(60, '\xDC') + " ");
  ClearProgressLine(5, 10);
  EXPECT_EQ(Text(5, 10, 60), std::string(60, ' '));
  EXPECT_EQ(Attr(5, 69), 0x3F);
  EXPECT_EQ(Attr(5, 70), 0x17);
  const Cells before = Snapshot();
  DrawProgressBar(1, 0, 5, 10);
  EXPECT_EQ(Snapshot(), before);
}

}  // namespace
}  // namespace meridune
