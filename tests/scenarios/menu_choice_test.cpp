// GetMenuChoice in whole runs: the menu on the screen, and the InCase cases its choice runs.
#include "tests/scenarios/scenario_fixture.h"

namespace meridune::test {
namespace {

// Key words as the BIOS keyboard service returns them: scan code in the high byte, character in
// the low byte. Down has no character, so its low byte is 0.
constexpr std::uint16_t kDown = 0x5000, kSpace = 0x3920;

const std::vector<std::string> kCases = {"InCase choice is", "=1: Beep one", "=2: Beep two", "=3: Beep three",
                                         "EndInCase", "EndScript"};

std::vector<std::string> MenuScript(const std::string& options) {
  std::vector<std::string> lines = {"GetMenuChoice " + options, "\"First\"", ";The first item", "Second", "Third",
                                    "EndGetMenuChoice"};
  lines.insert(lines.end(), kCases.begin(), kCases.end());
  return lines;
}

TEST_F(Scenario, OneChoiceRunsItsCase) {
  // Down moves from First to Second and Enter takes it, so choice is 2 and only "=2" runs. Each
  // wait records the screen before its key is delivered: screens[0] still shows First marked,
  // screens[1] shows the effect of Down.
  keys = {kDown, kEnter};
  EXPECT_EQ(Run(MenuScript("UseHeader \"Pick\"")), 0) << console;
  EXPECT_EQ(Marks, std::vector<std::string>{"two"});
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_TRUE(Shows(screens[0], "Pick")) << ScreenText(screens[0]);
  EXPECT_TRUE(Shows(screens[0], "\xFB First")) << ScreenText(screens[0]);
  EXPECT_TRUE(Shows(screens[0], "The first item"));
  EXPECT_TRUE(Shows(screens[0], "Description"));
  EXPECT_FALSE(Shows(screens[1], "Description"));
  EXPECT_TRUE(Shows(screens[1], "\xFB Second"));
}

TEST_F(Scenario, SeveralChoicesRunTheirCases) {
  // Space marks First, two Downs reach Third, Space marks it and Enter finishes, so cases 1 and 3
  // both run.
  keys = {kSpace, kDown, kDown, kSpace, kEnter};
  EXPECT_EQ(Run(MenuScript("AllowMultiple")), 0) << console;
  EXPECT_EQ(Marks, (std::vector<std::string>{"one", "three"}));
}

TEST_F(Scenario, NothingChosenRunsNoCase) {
  keys = {kEnter, kYes};
  EXPECT_EQ(Run(MenuScript("AllowMultiple")), 0) << console;
  EXPECT_TRUE(Marks.empty());
  EXPECT_TRUE(Shows(screens[1], "Did you wish to select none of the listed items?"));
}

}  // namespace
}  // namespace meridune::test
