// Comparisons: text, number and mixed operands with every operator, contains, quotes,
// BLANKSTRING, negative and long numbers, and the errors of a comparison.
#include <gtest/gtest.h>

#include "tests/support/condition_fixture.h"

namespace meridune::test {
namespace {

using Comparisons = ConditionTest;

// One condition with the values it is decided on. An empty number or text means the loop below
// passes no value for that variable, so the BLANKSTRING and "= 0" rows with an empty text run with
// [String1] not supplied at all.
struct Row {
  const char* condition;
  const char* number;  // [Number1]
  const char* text;    // [String1]
  const char* expected;
};

TEST_F(Comparisons, EveryOperatorOnTextsNumbersAndMixed) {
  const Row rows[] = {
      {"[Number1] = 10", "10", "", "true"},
      {"[Number1] = 010", "10", "", "true"},
      {"[Number1] <> 10", "10", "", "false"},
      {"[Number1] < 9", "10", "", "false"},
      {"[Number1] > 9", "10", "", "true"},
      {"[Number1] <= 10", "10", "", "true"},
      {"[Number1] >= 11", "10", "", "false"},
      {"[Number1] < -5", "-50", "", "true"},
      {"[Number1] > -50", "-5", "", "true"},
      {"[Number1] = -0", "0", "", "true"},
      {"[Number1] < 99999999999", "2147483647", "", "true"},
      {"[String1] > 4294967296", "", "4294967297", "true"},  // no 32-bit wrap
      {"[String1] = abc", "", "ABC", "true"},
      {"[String1] < abd", "", "abc", "true"},
      {"[String1] > ABD", "", "abc", "false"},
      {"[String1] <= ABC", "", "abc", "true"},
      {"[String1] >= ABD", "", "abc", "false"},
      {"[String1] <> abc", "", "abc", "false"},
      {"[String1] = a  b", "", "  A \t B ", "true"},
      {"[String1] = \"a  b\"", "", "a b", "true"},
      {"[String1] = \"a b", "", "a b", "true"},
      {"[String1] = BLANKSTRING", "", "", "true"},
      {"[String1] = BLANKSTRING", "", "0", "false"},
      {"[String1] = 0", "", "", "true"},  // an empty value counts as the number 0
      {"[String1] = 10", "", "010", "true"},
      {"[String1] = \"10\"", "", "010", "false"},  // quoted: compared as text
      {"[String1] contains abc", "", "XABCX", "true"},
      {"[String1] CONTAINS b c", "", "a b c d", "true"},
      {"[String1] contains abd", "", "XABCX", "false"},
      {"[String1] = xcontainsy", "", "XCONTAINSY", "true"},
  };
  // Rows with digits on both sides show which way the operands are compared. "[Number1] < 9" on 10
  // is false as numbers, though "10" would sort before "9" as text. "[String1] = 10" on 010 is
  // true for the same reason, and the quotes in the next row switch that off.
  for (const Row& row : rows) {
    std::vector<std::pair<std::string, std::string>> values;
    if (*row.number) values.emplace_back("[Number1]", row.number);
    if (*row.text) values.emplace_back("[String1]", row.text);
    EXPECT_EQ(Decide(row.condition, values), row.expected) << row.condition;
  }
}

TEST_F(Comparisons, KeywordOnTheRightAfterItsBlank) {
  StandInValueFunction("FREESPACEONDRIVE C", "1000");
  EXPECT_EQ(Decide("5 < FREESPACEONDRIVE C"), "true");
  EXPECT_EQ(Decide("5000 < FREESPACEONDRIVE C"), "false");
}

TEST_F(Comparisons, Errors) {
  // E116 comes back when there is nothing to compare, and also for two constants, as in "3 = 3". A
  // constant on the left is accepted when the right side is a keyword, as the test above shows. A
  // doubled or reversed operator gives E43.
  const std::pair<const char*, const char*> rows[] = {
      {"3 = 3", "E116"},
      {"", "E116"},
      {"nothing here", "E116"},
      {"[String1] == abc", "E43"},
      {"[String1] => abc", "E43"},
  };
  for (const auto& [condition, expected] : rows) EXPECT_EQ(Decide(condition), expected) << condition;
  // The length limit lies between these two rows: a value of 255 characters ends in E199, while
  // 254 characters are still compared and merely differ from abc.
  EXPECT_EQ(Decide("[String1] = abc", {{"[String1]", std::string(255, 'x')}}), "E199");
  EXPECT_EQ(Decide("[String1] = abc", {{"[String1]", std::string(254, 'x')}}), "false");
}

}  // namespace
}  // namespace meridune::test
