/*
 * Checks how PC text attributes become what a terminal shows. TerminalColour renumbers a colour,
 * while LookOfAttribute splits an attribute byte into colours and flags, with its second argument
 * choosing monochrome rules and its third whether bit 7 blinks.
 */
#include "platform/front/cell_look.h"

#include <gtest/gtest.h>

namespace {
using pc::front::LookOfAttribute;
using pc::front::TerminalColour;

// The two orders swap the bits for blue and red: 1 becomes 4, 3 becomes 6, and 5, with both set,
// stays.
TEST(CellLook, PcColoursMapToTerminalColoursWithBlueAndRedInTheirPlaces) {
  // PC order: black blue green cyan red magenta brown lightgray, then the bright eight.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(TerminalColour(pc), expected[pc]) << pc;
}

TEST(CellLook, ColourAttributesFollowTheBlinkSwitch) {
  auto look = LookOfAttribute(0x9E, false, true);  // blink on: bit 7 blinks
  // Looks keep PC numbering: yellow is 14 here, not the terminal's 11.
  EXPECT_EQ(look.foreground, 14);
  EXPECT_EQ(look.background, 1);
  EXPECT_TRUE(look.blink);
  look = LookOfAttribute(0x9E, false, false);  // blink off: bright background
  EXPECT_EQ(look.background, 9);
  EXPECT_FALSE(look.blink);
}

// Only 0x70 gives reverse video here; 0x17 and 0x3F keep background 0. Bit 3 brightens, turning 7
// into 15.
TEST(CellLook, MonochromeRules) {
  const struct {
    uint8_t attribute;
    int foreground, background;
    bool bright, underline, invisible;
  } cases[] = {
      {0x07, 7, 0, false, false, false},  {0x0F, 15, 0, true, false, false},
      {0x70, 0, 7, false, false, false},  {0x01, 7, 0, false, true, false},
      {0x09, 15, 0, true, true, false},    {0x00, 0, 0, false, false, true},
      {0x88, 0, 0, true, false, true},    {0x17, 7, 0, false, false, false},
      {0x3F, 15, 0, true, false, false},
  };
  for (const auto& c : cases) {
    auto look = LookOfAttribute(c.attribute, true, true);
    EXPECT_EQ(look.foreground, c.foreground) << std::hex << int(c.attribute);
    EXPECT_EQ(look.background, c.background) << std::hex << int(c.attribute);
    EXPECT_EQ(look.bright, c.bright) << std::hex << int(c.attribute);
    EXPECT_EQ(look.underline, c.underline) << std::hex << int(c.attribute);
    EXPECT_EQ(look.invisible, c.invisible) << std::hex << int(c.attribute);
  }
}

}  // namespace
