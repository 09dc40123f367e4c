// Upper-casing by the country's rules: the built-in table, DOS's table and which one start-up
// chooses for each DOS version and country; comparisons and answers that go through it.
#include <gtest/gtest.h>

#include "meridune/script/country_case.h"
#include "meridune/script/variables.h"
#include "tests/support/condition_fixture.h"

namespace meridune::test {
namespace {

class CountryCaseTest : public ConditionTest {
 protected:
  void TearDown() override {
    CountryCase = {};
    ConditionTest::TearDown();
  }
  // DOS version and country as the machine file gives them; the table chosen at start-up.
  void StartOn(const std::string& version, int country) {
    LoadMachine("[dos]\nversion = \"" + version + "\"\ncountry = " + std::to_string(country) +
                "\n[drive.C]\nroot = \"c\"\n");
    InitCountryUpperCase();
  }
  static unsigned Upper(unsigned ch) { return static_cast<unsigned char>(UpperCaseChar(static_cast<char>(ch))); }
};

TEST_F(CountryCaseTest, BuiltinTable) {
  StartOn("5.00", 1);
  ASSERT_EQ(CountryCase.UpperCaseSource, UpperCaseSourceKind::BuiltinTable);
  struct Case {
    unsigned ch, upper;
  } cases[] = {{0x81, 0x9A}, {0x82, 'E'}, {0x84, 0x8E}, {0x87, 0x80}, {0x91, 0x92}, {0x98, 'Y'},
               {0xA0, 'A'},  {0xA4, 0xA5}, {0xA5, 0xA5}, {0xA6, 0xA6}, {0xE1, 0xE1}, {0x80, 0x80},
               {0x7F, 0x7F}, {'a', 'A'},   {'z', 'Z'},   {'{', '{'},   {'`', '`'},   {'Z', 'Z'}};
  for (const Case& c : cases) EXPECT_EQ(Upper(c.ch), c.upper) << std::hex << c.ch;
  std::string empty;
  UpperCaseString(empty);
  EXPECT_EQ(empty, "");
  std::string text = "gr\x81\xE1" "e";
  UpperCaseString(text);
  EXPECT_EQ(text, "GR\x9A\xE1" "E");
}

TEST_F(CountryCaseTest, TableChosenByDosVersionAndCountry) {
  struct Case {
    const char* version;
    int country;
    UpperCaseSourceKind source;
  } cases[] = {
      {"3.30", 49, UpperCaseSourceKind::DosTable},
      {"6.20", 33, UpperCaseSourceKind::DosTable},
      {"3.30", 1, UpperCaseSourceKind::BuiltinTable},   // the United States
      {"6.20", 1, UpperCaseSourceKind::BuiltinTable},
      // Minor version 0: the built-in table whatever the country.
      {"4.00", 49, UpperCaseSourceKind::BuiltinTable},
      {"5.00", 49, UpperCaseSourceKind::BuiltinTable},
      {"6.00", 49, UpperCaseSourceKind::BuiltinTable},
      {"2.11", 49, UpperCaseSourceKind::BuiltinTable},
      // 3.10 passes the version test, but DOS before 3.30 has no table to give.
      {"3.10", 49, UpperCaseSourceKind::BuiltinTable},
  };
  for (const Case& c : cases) {
    StartOn(c.version, c.country);
    EXPECT_EQ(CountryCase.UpperCaseSource, c.source) << c.version << " " << c.country;
    EXPECT_EQ(CountryCase.DosUpperTable != nullptr, c.source == UpperCaseSourceKind::DosTable);
  }
}

TEST_F(CountryCaseTest, DosTableOfTheCountrysCodePage) {
  struct Case {
    int country;
    unsigned ch, upper;
  } cases[] = {
      {49, 0x85, 0xB7}, {49, 0x82, 0x90}, {49, 0xE4, 0xE5}, {49, 0xA0, 0xB5}, {49, 0xE1, 0xE1},
      {44, 0x85, 'A'},  {44, 0x82, 0x90}, {44, 0xE4, 0xE4}, {44, 0xA0, 'A'},
      {49, 'q', 'Q'},   {44, 0x80, 0x80},
  };
  for (const Case& c : cases) {
    StartOn("3.30", c.country);
    ASSERT_EQ(CountryCase.UpperCaseSource, UpperCaseSourceKind::DosTable);
    EXPECT_EQ(Upper(c.ch), c.upper) << c.country << " " << std::hex << c.ch;
  }
}

TEST_F(CountryCaseTest, ComparisonsAndAnswersFoldAccentedLetters) {
  StartOn("3.30", 49);
  EXPECT_EQ(Decide("[String1] = \"\xB7\"", {{"[String1]", "\x85"}}), "true");  // a grave, A grave
  EXPECT_EQ(Decide("[String1] contains \x94", {{"[String1]", "K\x99LN"}}), "true");
  StartOn("5.00", 49);
  EXPECT_EQ(Decide("[String1] = \"\xB7\"", {{"[String1]", "\x85"}}), "false");  // a grave is A here
  EXPECT_EQ(Decide("[String1] = A", {{"[String1]", "\x85"}}), "true");
  LanguageModule.YesKey = '\x8E';  // A umlaut
  EXPECT_EQ(YesOrNoValueOf("\x84"), 1);
  EXPECT_EQ(YesOrNoValueOf("N"), 0);
}

}  // namespace
}  // namespace meridune::test
