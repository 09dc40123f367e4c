// The option words that many commands share: @xy positions, colour phrases and number words.
#include <gtest/gtest.h>

#include "meridune/script/option_words.h"
#include "tests/support/condition_fixture.h"

namespace meridune::test {
namespace {

// CenterEnabled is global, so it is cleared after each test and cannot let the words CENTER and
// WHERENOW through in the next one.
class OptionWords : public ConditionTest {
 protected:
  void TearDown() override {
    CenterEnabled = 0;
    ConditionTest::TearDown();
  }
  // "column,row,length" or the script error ("E13").
  std::string Position(std::string_view text) {
    int column = 0, row = 0;
    std::size_t length = 0;
    // The length is the return value, while column and row are filled in by reference. After an
    // error none of the three is looked at.
    std::string error = ErrorOf([&] { length = ParseXyPosition(text, column, row); });
    if (error != "ok") return error;
    return std::to_string(column) + "," + std::to_string(row) + "," + std::to_string(length);
  }
};

// Columns run from 1 to 80 and rows from 1 to 25. CENTER comes back as -1 and WHERENOW as -2, and
// both are errors until CenterEnabled is set. The length reaches from the @ to the closing
// bracket, blanks inside included, so "@XY( 1 , 25 ) more" gives 13.
TEST_F(OptionWords, XyPositions) {
  struct Case {
    const char* text;
    const char* withoutCenter;
    const char* withCenter;
  } cases[] = {
      {"@xy(10,5)", "10,5,9", "10,5,9"},
      {"@XY( 1 , 25 ) more", "1,25,13", "1,25,13"},
      {"@xy(80,1)", "80,1,9", "80,1,9"},
      {"@xy(0,5)", "E13", "E13"},
      {"@xy(81,5)", "E13", "E13"},
      {"@xy(10,26)", "E13", "E13"},
      {"@xy(10,0)", "E13", "E13"},
      {"@xy(10 5)", "E13", "E13"},
      {"@xy(100,5)", "E13", "E13"},
      {"@xy(1x,5)", "E13", "E13"},
      {"@xy(,5)", "E13", "E13"},
      {"@xy(10,5", "E13", "E13"},
      {"@xy(CENTER,5)", "E13", "-1,5,13"},
      {"@xy(center ,5)", "E13", "-1,5,14"},
      {"@xy(CENTER,WHERENOW)", "E13", "-1,-2,20"},
      {"@xy(10,WhereNow )", "E13", "10,-2,17"},
      // After CENTER only white space may come before the term's end.
      {"@xy(CENTER x,5)", "E13", "E13"},
      {"@xy(CENTERED,5)", "E13", "E13"},
      {"@xy(WHERENOW,5)", "E13", "E13"},  // the column has no cursor position
      {"@xy(10,CENTER)", "E13", "10,-1,14"},
  };
  // The flag is set before each of the two calls, so no case depends on the one before it.
  for (const Case& c : cases) {
    CenterEnabled = 0;
    EXPECT_EQ(Position(c.text), c.withoutCenter) << c.text;
    CenterEnabled = 1;
    EXPECT_EQ(Position(c.text), c.withCenter) << c.text << " after a Dialog";
  }
  EXPECT_TRUE(IsXyPosition("@XY(1,1)"));
  EXPECT_FALSE(IsXyPosition("xy(1,1)"));
}

TEST_F(OptionWords, CenterCountsOnlyAtTheLevelThatEnabledIt) {
  ASSERT_EQ(Start({"Beep main"}), std::nullopt);
  CommandHandlers[IndexOf("Beep")] = [] { CenterEnabled = 1; };  // as Dialog does
  RunNested({"Beep nested"});
  EXPECT_EQ(CenterEnabled, 0);
  EXPECT_EQ(Position("@xy(CENTER,5)"), "E13");
  // Now the other way round: the nested script clears the flag and the outer level must get its 1
  // back. Together the two halves show that the value is restored, not merely cleared.
  CenterEnabled = 1;
  CommandHandlers[IndexOf("Beep")] = [] { CenterEnabled = 0; };
  RunNested({"Beep nested"});
  EXPECT_EQ(CenterEnabled, 1);
  EXPECT_EQ(Position("@xy(CENTER,5)"), "-1,5,13");
}

// A phrase counts in any mix of cases, but must be one word of two known colours joined by "On".
// White space or the end of the text has to follow, so a comma makes the length 0, which stands
// for no phrase.
TEST_F(OptionWords, ColourPhrases) {
  struct Case {
    const char* text;
    std::size_t length;
  } cases[] = {
      {"YellowOnBlue", 12},       {"whiteONblue rest", 11}, {"LightMagentaOnLightGray", 23},
      {"Yellow On Blue", 0},      {"YellowOnBlue,", 0},     {"YellowBlue", 0},
      {"YellowOnPurple", 0},      {"OnBlue", 0},            {"", 0},
      {"BlackOnBlack\tx", 12},
  };
  for (const Case& c : cases) EXPECT_EQ(ColourPhraseLength(c.text), c.length) << c.text;
}

// The result 0 means both the number zero and a word that is no number, so a caller cannot tell
// them apart. 32759 is still accepted, while 32760 and above give 0 and do not wrap. The digits
// must fill the whole word.
TEST_F(OptionWords, NumberWords) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"0", 0},        {"7", 7},         {"120 more", 120}, {"32759", 32759}, {"32760", 0},
      {"32767", 0},    {"99999", 0},     {"32750", 32750},  {"3275", 3275},   {"12a", 0},
      {"a12", 0},      {"", 0},          {"007", 7},        {"123456789012", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseNumberWord(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace meridune::test
