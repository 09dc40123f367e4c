// Message boxes: where long lines break, and what is kept when there are too many lines.
#include "meridune/screen/window_stack.h"

#include "tests/support/screen_fixture.h"

namespace meridune {
namespace {

using Lines = std::vector<std::string>;

// A line of words whose blanks stand at the given positions (0-based), length long.
std::string WithBlanksAt(std::size_t length, std::initializer_list<std::size_t> blanks) {
  // Each position must be less than length, since operator[] does no range check.
  std::string line(length, 'w');
  for (std::size_t b : blanks) line[b] = ' ';
  return line;
}

// For a maximum m the cut falls on the rightmost blank from m - 22 to m - 6, which is 58..74 for
// 80 and 54..70 for 76. That one blank is dropped, so 100 characters cut at 70 leave 29. With no
// blank in the range the cut is made at m - 22 and nothing is lost: 58 + 42.
TEST_F(ScreenTest, WrapPositions) {
  const struct {
    const char* what;
    std::string line;
    std::size_t maximum;
    std::vector<std::size_t> lengths;
  } cases[] = {
      {"rightmost blank in 58..74", WithBlanksAt(100, {10, 60, 70, 76}), 80, {70, 29}},
      {"blank at 74 exactly", WithBlanksAt(100, {74, 75}), 80, {74, 25}},
      {"blank at 58 exactly", WithBlanksAt(100, {58, 77}), 80, {58, 41}},
      {"blank at 57 is too far left", WithBlanksAt(100, {57}), 80, {58, 42}},
      {"one long word", std::string(100, 'w'), 80, {58, 42}},
      {"fits", std::string(80, 'w'), 80, {80}},
      {"framed boxes: 76", WithBlanksAt(100, {70, 71}), 76, {70, 29}},
      {"both frames: 74", std::string(200, 'w'), 74, {52, 52, 52, 44}},
      {"empty line", "", 80, {1}},
  };
  for (const auto& c : cases) {
    Lines out = WrapMessageLines({c.line}, c.maximum);
    std::vector<std::size_t> lengths;
    for (const std::string& line : out) lengths.push_back(line.size());
    EXPECT_EQ(lengths, c.lengths) << c.what;
  }
  // The rest starts at position 71, so the blank from position 76 lands at index 5, between 5 and
  // 23 letters.
  Lines out = WrapMessageLines({WithBlanksAt(100, {10, 60, 70, 76})}, 80);
  EXPECT_EQ(out[1], std::string(5, 'w') + " " + std::string(23, 'w')) << "the blank at the cut is dropped";
}

TEST_F(ScreenTest, MessageBoxWidthFollowsTheFrames) {
  const struct {
    int16_t mainStyle, boxStyle;
  } cases[] = {{kFrameNone, kFrameNone}, {kFrameNone, kFrameSingle}, {kFrameDouble, kFrameSingle},
               {kFrameDouble, kFrameNone}};
  for (const auto& c : cases) {
    Reset();
    Screen.MainBorderStyle = c.mainStyle;
    Screen.PopupBorderStyle = c.boxStyle;
    // A frame costs two columns, and the conditions rely on kFrameNone being zero. With both
    // frames the maximum is 76, the letters break at 54, and the box is 54 + 2 + 2 = 58 columns
    // wide.
    int maximum = 80 - (c.mainStyle ? 2 : 0) - (c.boxStyle ? 2 : 0);
    OpenMessageBox(-1, -1, {std::string(200, 'w')}, 0x3F00);
    const WindowRecord& w = WindowStack.Windows[0];
    // The widest wrapped line is maximum - 22 characters (no blank to break at).
    EXPECT_EQ(w.Columns, maximum - 22 + 2 + (c.boxStyle ? 2 : 0)) << c.mainStyle << c.boxStyle;
  }
}

TEST_F(ScreenTest, EmptyLineGivesAnEmptyRow) {
  DrawMainScreen();
  // The box is opened at column 1 but its left edge is read at column 0, so Text counts from 0.
  // Nine columns are five letters, a blank on either side and two frame columns.
  OpenMessageBox(1, 1, {"above", "", "below"}, 0x3F00);
  EXPECT_EQ(WindowStack.Windows[0].Rows, 5);
  EXPECT_EQ(Text(2, 0, 9), "\xB3       \xB3");
  EXPECT_EQ(Text(3, 2, 5), "below");
}

TEST_F(ScreenTest, TooManyWrappedLinesKeepThePrompt) {
  for (int16_t boxStyle : {kFrameSingle, kFrameNone}) {
    Reset();
    Screen.PopupBorderStyle = boxStyle;
    Lines lines;
    // No blank falls in the break range, so each of these wraps into two rows. With the empty line
    // and the prompt that makes 42 rows, well over the limit.
    for (int i = 0; i < 20; ++i) lines.push_back("line " + std::to_string(i) + " " + std::string(100, 'w'));
    lines.push_back("");
    lines.push_back(".c Press a key to continue.");
    Lines out = WrapMessageLines(lines, 80);
    // The border style is not passed to WrapMessageLines, yet the result depends on it, so
    // Screen.PopupBorderStyle has to be set before the call.
    std::size_t shown = boxStyle ? 23 : 24;
    ASSERT_EQ(out.size(), shown) << boxStyle;
    EXPECT_EQ(out.front().substr(0, 6), "line 0");
    EXPECT_EQ(out.back(), ".c Press a key to continue.") << boxStyle;
    OpenMessageBox(-1, -1, lines, 0x3F00);
    const WindowRecord& w = WindowStack.Windows[0];
    int lastRow = w.Top + w.Rows - 1 - (boxStyle ? 1 : 0);
    std::string row = Text(lastRow, 0, 80);
    EXPECT_NE(row.find("Press a key to continue."), std::string::npos) << boxStyle << ": " << row;
  }
}

TEST_F(ScreenTest, TwentySixInputLinesEndTheScript) {
  DrawMainScreen();
  WindowingUp = true;
  // This limit counts input lines before wrapping: the 22 lines of the test above are merely
  // trimmed, while 26 short ones end the run. The last check shows that 25 still pass.
  Lines lines(26, "x");
  PressAtEachWait('Y');  // continue: the script still ends
  EXPECT_EQ(ExitCodeOf([&] { OpenMessageBox(-1, -1, lines, 0x3F00); }), 0);
  EXPECT_EQ(WindowStack.Depth, -1);
  EXPECT_NE(shown_.find("Unable to set up window."), std::string::npos);
  lines.pop_back();
  EXPECT_EQ(ExitCodeOf([&] { OpenMessageBox(-1, -1, lines, 0x3F00); }), -1);
}

}  // namespace
}  // namespace meridune
