/*
 * Puts known variables into levels 0 and 1 of the variable tables, then looks names up and assigns
 * to them. A lookup takes its level from ScriptPosition, so each case sets that before it calls
 * GetVariableType or GetVariableText. An assignment goes through SetVariableValue and is read back
 * by name with GetVariableText, so a refused value shows up as the old one. Both calls find names
 * by the same tables, which the fixture fills anew for each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/variables_fixture.h"

namespace meridune::test {
namespace {

// Level 1 repeats [Count] with another value, and level 0 holds [Kind] both as a number and as a
// text. Without these clashes the order of the search would not show in the results.
class Lookup : public VariablesTest {
 protected:
  void SetUp() override {
    VariablesTest::SetUp();
    LevelVariables& level0 = VariableTables.Levels[0];
    level0.Numbers = {{"[Count]", 5}, {"[Kind]", 1}};
    level0.Directories = {{"[Target]", "C:\\APP", 1}};
    level0.Texts = {{"[Kind]", "text", 2}, {"[Title]", "Setup", 3}, {"[PressCount]", "9", 4}};
    level0.Logicals = {{"[Ok]", 1}, {"[No]", 0}};
    VariableTables.Levels[1].Numbers = {{"[Count]", 77}, {"[Child]", 3}};
  }
};

struct LookupCase {
  const char* name;
  std::string text;
  int level;
  VariableType type;
  std::string value;  // what GetVariableText makes of text
};

class Find : public Lookup, public ::testing::WithParamInterface<LookupCase> {};

// The type and the text are asked for separately and must agree on the same match. GetVariableText
// rewrites its argument in place, so it works on a copy of the case's text.
TEST_P(Find, FirstMatchOfLevelsThenKinds) {
  const LookupCase& c = GetParam();
  ScriptPosition.ScriptLevel = static_cast<std::uint16_t>(c.level);
  EXPECT_EQ(GetVariableType(c.text), c.type);
  std::string text = c.text;
  GetVariableText(text);
  EXPECT_EQ(text, c.value);
}

// Level 0 is searched before the script's own level, so [Count] at level 1 gives 5 and not 77. A
// beginning such as "[Tar" is enough to match [Target]. Where nothing matches, the text comes back
// unchanged, blanks included.
INSTANTIATE_TEST_SUITE_P(
    Words, Find,
    ::testing::Values(LookupCase{"Exact", "[Count]", 0, NumberType, "5"},
                      LookupCase{"AnyCase", "[TITLE]", 0, TextType, "Setup"},
                      LookupCase{"Prefix", "[Tar", 0, DirectoryType, "C:\\APP"},
                      LookupCase{"FirstWordOnly", "  [Ok] and more", 0, LogicalType, "Y"},
                      LookupCase{"LogicalNo", "[No]", 0, LogicalType, "N"},
                      LookupCase{"NumberBeforeText", "[Kind]", 0, NumberType, "1"},
                      LookupCase{"LevelZeroFirst", "[Count]", 1, NumberType, "5"},
                      LookupCase{"OwnLevel", "[Child]", 1, NumberType, "3"},
                      LookupCase{"HigherLevelUnseen", "[Child]", 0, NoVariable, "[Child]"},
                      LookupCase{"EmptyWord", "", 0, NoVariable, ""},
                      LookupCase{"BlanksOnly", "   ", 0, NoVariable, "   "},
                      LookupCase{"Unknown", "[Other]", 0, NoVariable, "[Other]"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Lookup, TextVariablesHaveDistinctAddressTexts) {
  ASSERT_EQ(GetVariableType("[Title]"), TextType);
  // Each text lookup overwrites AddressText, so the first one is copied before the second is made.
  std::string title = VariableTables.AddressText;
  ASSERT_EQ(GetVariableType("[PressCount]"), TextType);
  std::string press = VariableTables.AddressText;
  EXPECT_EQ(title.size(), 9u);
  EXPECT_EQ(title[4], ':');
  EXPECT_NE(title, press);
  EXPECT_EQ(GetVariableType("[Count]"), NumberType);
  EXPECT_EQ(VariableTables.AddressText, press);  // only a Text variable formats it
}

TEST_F(Lookup, EmptyNameClashesWithNothing) {
  EXPECT_EQ(ExitCodeOf([] { CheckNameNotVariable(96, "", 0); }), std::nullopt);
  EXPECT_EQ(ExitCodeOf([] { CheckNameNotVariable(96, "[Co", 4); }), 31);
  EXPECT_EQ(console, "\nError line 5: ([Co): 2096");
}

struct SetCase {
  const char* name;
  std::string variable;
  std::string value;
  std::string expected;  // GetVariableText afterwards
  std::string error;     // the script error shown, or empty
};

class Set : public Lookup, public ::testing::WithParamInterface<SetCase> {};

// SetVariableValue may end the run, so it is called inside ExitCodeOf, and the variable is read
// afterwards either way. An error must come with exit code 31, and no error with no exit at all.
TEST_P(Set, AssignsFromTextOrReports) {
  const SetCase& c = GetParam();
  LanguageModule.YesKey = 'J';  // a module whose keys are not Y and N
  LanguageModule.NoKey = 'N';
  ScriptPosition.CurrentLine = 6;
  std::optional<int> code = ExitCodeOf([&] { SetVariableValue(c.variable, c.value); });
  EXPECT_EQ(ShownError(), c.error);
  EXPECT_EQ(code, c.error.empty() ? std::nullopt : std::optional<int>(31));
  std::string text = c.variable;
  GetVariableText(text);
  EXPECT_EQ(text, c.expected);
}

std::string Error(int n) { return std::to_string(2000 + n) + " on line 7"; }

// Numbers wrap at 32 bits instead of being refused: 4294967302 - 4294967296 = 6. Blanks may
// precede the sign or follow it, but one after the digits is error 2084 and leaves 5 in place. A
// text loses its leading blanks and keeps its trailing ones. Logicals go by the module's keys, so
// "ja" is yes here while "yes" is error 2088. An unknown name is passed over without an error.
INSTANTIATE_TEST_SUITE_P(
    Values, Set,
    ::testing::Values(SetCase{"Negative", "[Count]", "-12", "-12", ""},
                      SetCase{"LeadingBlanksAndBlankAfterSign", " [Count]", "  - 3", "-3", ""},
                      SetCase{"TrailingBlank", "[Count]", "12 ", "5", Error(84)},
                      SetCase{"Empty", "[Count]", "", "5", Error(84)},
                      SetCase{"SignOnly", "[Count]", "-", "5", Error(84)},
                      SetCase{"NotADigit", "[Count]", "1e3", "5", Error(84)},
                      SetCase{"WrapsPastTheLargest", "[Count]", "2147483648", "-2147483648", ""},
                      SetCase{"WrapsPastFourGiga", "[Count]", "4294967302", "6", ""},
                      SetCase{"NegativeWraps", "[Count]", "-2147483649", "2147483647", ""},
                      SetCase{"Text", "[Title]", "  Grand Setup ", "Grand Setup ", ""},
                      SetCase{"Directory", "[Target]", "D:\\LONGER\\PATH", "D:\\LONGER\\PATH", ""},
                      SetCase{"LogicalYesKeyOfTheModule", "[No]", "ja", "J", ""},
                      SetCase{"LogicalNoKey", "[Ok]", "n", "N", ""},
                      SetCase{"LogicalOtherKey", "[Ok]", "yes", "J", Error(88)},
                      SetCase{"NoSuchVariable", "[Nothing]", "1", "[Nothing]", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace meridune::test
