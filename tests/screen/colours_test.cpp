// Colour phrases, box styles and the inverse attribute on colour, monochrome, -M and CGA screens.
#include "meridune/screen/colours.h"

#include "tests/support/screen_fixture.h"

namespace meridune {
namespace {

// The cast to unsigned char is required: tolower is undefined for negative values other than EOF.
std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
std::string Mixed(std::string s) {  // the first letter upper, the rest lower
  s = Lower(s);
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

// The background number fills the top four bits and the foreground the next four, so foreground 14
// on background 1 gives 0x1E00. With 16 by 16 pairs in three spellings, 768 phrases are parsed.
TEST_F(ScreenTest, EveryColourPairInEveryCase) {
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 16; ++bg) {
      std::string f = ColourNameTable[fg].Name, b = ColourNameTable[bg].Name;
      for (std::string phrase : {f + "ON" + b, Lower(f) + "on" + Lower(b), Mixed(f) + "On" + Mixed(b)}) {
        // The parser rewrites its argument, so the message needs a copy of the spelling that was
        // passed in.
        std::string original = phrase;
        ASSERT_EQ(ParseColourPair(phrase), bg << 12 | fg << 8) << original;
        EXPECT_EQ(phrase, f + "ON" + b) << "upper-cased in place";
      }
    }
  }
  // Length is stored beside the name and has to be kept in step when a name is edited.
  for (const ColourName& name : ColourNameTable) EXPECT_EQ(std::string(name.Name).size(), name.Length);
}

TEST_F(ScreenTest, ColourPhraseErrors) {
  const struct {
    const char* phrase;
    int error;
  } cases[] = {
      {"White On Blue", 107},  // the foreground name ends in a blank
      {"WhiteBlue", 107},      // no ON
      {"PinkOnBlue", 107},
      {"WhiteOnPink", 107},
      {"", 107},
      {"OnBlue", 107},
      {"WhiteOnBlue ", 107},  // callers trim; the parser itself is exact
      {"whiteONblue", 0},
  };
  // An expected error of 0 means that the phrase parsed without raising a script error.
  for (const auto& c : cases) {
    std::string phrase = c.phrase;
    EXPECT_EQ(ScriptErrorOf([&] { ParseColourPair(phrase); }), c.error) << c.phrase;
  }
  // The start of a colour name is not enough, even though White itself is known.
  std::string phrase = "Wh";
  EXPECT_EQ(ScriptErrorOf([&] { ColourNumber(phrase); }), 107);
}

// On a monochrome screen, or with it forced, the result is 0x0700 before the phrase is examined: a
// bad phrase raises no error and the text keeps its case. CGA still parses and upper-cases, but a
// light background gives its dark partner, so LightBlue becomes 1.
TEST_F(ScreenTest, MonochromeAndCgaPhrases) {
  const struct {
    const char* what;
    std::uint8_t colourAdapter, isCga, forceMono;
    const char* phrase;
    std::uint16_t attr;
    const char* textAfter;
  } cases[] = {
      {"mono", 0, 0, 0, "YellowOnBlue", 0x0700, "YellowOnBlue"},
      {"mono, bad phrase", 0, 0, 0, "PinkOnBlue", 0x0700, "PinkOnBlue"},
      {"-M", 1, 0, 1, "YellowOnBlue", 0x0700, "YellowOnBlue"},
      {"CGA", 1, 1, 0, "YellowOnLightBlue", 0x1E00, "YELLOWONLIGHTBLUE"},
      {"CGA, dark background", 1, 1, 0, "WhiteOnRed", 0x4F00, "WHITEONRED"},
  };
  // The flags are globals that carry over from one case to the next, so each case sets the three
  // of them.
  for (const auto& c : cases) {
    HardwareProfile.ColourAdapter = c.colourAdapter;
    HardwareProfile.IsCga = c.isCga;
    RunSettings.ForceMonochrome = c.forceMono;
    std::string phrase = c.phrase;
    EXPECT_EQ(ParseColourPair(phrase), c.attr) << c.what;
    EXPECT_EQ(phrase, c.textAfter) << c.what;
  }
}

// NONE and ATTN, in either case, pick a stored attribute; other text is parsed as a colour phrase.
TEST_F(ScreenTest, StyleWordsGiveTheBoxAttribute) {
  Screen.PopupAttr = 0x3F00;
  Screen.AttentionAttr = 0x4F00;
  Screen.MonoMenuAttr = 0x7000;
  EXPECT_EQ(StyleAttribute("NONE"), 0x3F00);
  EXPECT_EQ(StyleAttribute("none"), 0x3F00);
  EXPECT_EQ(StyleAttribute("attn"), 0x4F00);
  EXPECT_EQ(StyleAttribute("ATTN"), 0x4F00);
  EXPECT_EQ(StyleAttribute("BlackOnWhite"), 0xF000);
  // Without colour, both the style word and the phrase give MonoMenuAttr, not the 0x0700 that the
  // parser itself returns there.
  HardwareProfile.ColourAdapter = 0;
  EXPECT_EQ(StyleAttribute("attn"), 0x7000);
  EXPECT_EQ(StyleAttribute("BlackOnWhite"), 0x7000);
}

// In colour the two halves swap, 0x3F to 0xF3. In monochrome 0x7000 turns into 0x0700, zero stays
// zero and the other attributes tried become 0x7000.
TEST_F(ScreenTest, InverseAttribute) {
  const struct {
    std::uint8_t colourAdapter;
    std::uint16_t attr, inverse;
  } cases[] = {
      {1, 0x3F00, 0xF300}, {1, 0x1700, 0x7100}, {1, 0x0000, 0x0000},
      {0, 0x3F00, 0x7000}, {0, 0x0700, 0x7000}, {0, 0x7000, 0x0700}, {0, 0x0000, 0x0000},
  };
  for (const auto& c : cases) {
    HardwareProfile.ColourAdapter = c.colourAdapter;
    // The int conversion prints the flag as a number, since a uint8_t would be streamed as a
    // character.
    EXPECT_EQ(InverseAttribute(c.attr), c.inverse) << std::hex << c.attr << " colour " << int(c.colourAdapter);
  }
}

}  // namespace
}  // namespace meridune
