/*
 * Checks how references such as [Number3] in script text become variables, from the scan of single
 * lines to the finished tables. ScanBuiltinReferences collects the numbers per family in
 * VariableTables and ends the run on a number it cannot accept. The later tests go through Start
 * or ReadScriptChunk and look at the level 0 variables or at the lists left behind. The tables and
 * the line reader are shared state, so a test depends on starting from clean ones.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "meridune/script/script_reader.h"
#include "tests/support/variables_fixture.h"

namespace meridune::test {
namespace {

// The numbers a family's list holds, in order of first mention: Dir, Number, String, YesOrNo.
using FamilyLists = std::array<std::vector<int>, 4>;

// A case fills either lists or error: with an error text the lists are not compared.
struct ScanCase {
  const char* name;
  std::vector<std::string> lines;
  FamilyLists lists;         // when the scan accepts the script
  std::string error;         // the console text when it ends the run
};

// The parameterized cases and the plain TEST_F tests share this fixture. GetParam may be called
// only from the TEST_P body, as the plain tests have no parameter.
class BuiltinScan : public VariablesTest, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(BuiltinScan, FindsTheMentionedNumbersOrStops) {
  const ScanCase& c = GetParam();
  std::optional<int> code = ExitCodeOf([&] {
    for (std::size_t i = 0; i < c.lines.size(); ++i) ScanBuiltinReferences(c.lines[i], static_cast<int>(i + 1));
  });
  if (!c.error.empty()) {
    EXPECT_EQ(code, 31);
    EXPECT_EQ(console, c.error);
    return;
  }
  EXPECT_EQ(code, std::nullopt) << console;
  EXPECT_EQ(VariableTables.BuiltinNumbers, c.lists);
  std::uint32_t count = 0;
  for (const auto& list : c.lists) count += static_cast<std::uint32_t>(list.size());
  EXPECT_EQ(VariableTables.BuiltinCount, count);
  // KindTotals has another order than the lists: numbers, directories, texts, logicals. That is
  // why index 1 comes before index 0.
  EXPECT_EQ(VariableTables.Totals, (KindTotals{static_cast<std::uint32_t>(c.lists[1].size()),
                                               static_cast<std::uint32_t>(c.lists[0].size()),
                                               static_cast<std::uint32_t>(c.lists[2].size()),
                                               static_cast<std::uint32_t>(c.lists[3].size())}));
}

// The whole console text is compared, so the leading line break counts and nothing else may have
// been printed.
std::string Error90(int line) { return "\nError line " + std::to_string(line) + ": (*): 2090"; }

// A number enters its list once, however often it is mentioned. The highest accepted numbers are
// 20 for Dir, Number and YesOrNo and 50 for String. The family prefix alone decides that a name is
// checked, so [Directory] is refused as a [Dir reference without a number.
INSTANTIATE_TEST_SUITE_P(
    Scripts, BuiltinScan,
    ::testing::Values(
        ScanCase{"TwoNumbers", {"Beep [Number3]", "Beep [Number12] [Number3]"}, {{{}, {3, 12}, {}, {}}}, ""},
        ScanCase{"EveryFamilyAtItsMaximum", {"[Dir20] [String50] [YesOrNo20] [Number20]"},
                 {{{20}, {20}, {50}, {20}}}, ""},
        ScanCase{"LeadingZeroIsNumberThree", {"Beep [Number03]"}, {{{}, {3}, {}, {}}}, ""},
        ScanCase{"AnyCase", {"beep [number5] [dIr1]"}, {{{1}, {5}, {}, {}}}, ""},
        ScanCase{"NumberZero", {"Beep", "Beep [Number0]"}, {}, Error90(2)},
        ScanCase{"NumberAboveMaximum", {"Beep [Number21]"}, {}, Error90(1)},
        ScanCase{"StringAboveMaximum", {"Beep [String51]"}, {}, Error90(1)},
        ScanCase{"ThreeDigits", {"Beep [Number100]"}, {}, Error90(1)},
        ScanCase{"NoNumber", {"Beep [Dir]x"}, {}, Error90(1)},
        ScanCase{"UserNameWithAFamilyPrefix", {"Text [Directory]"}, {}, Error90(1)},
        ScanCase{"AtTheEndOfTheLine", {"Beep [YesOrNo"}, {}, Error90(1)}),
    [](const auto& info) { return std::string(info.param.name); });

// Names are padded with blanks to 11 characters, the length of "[YesOrNo11]", yet are found
// without the padding. The scan takes [Number03] as 3, but the lookup compares the spelling, so
// that form finds no variable.
TEST_F(BuiltinScan, BuiltinNamesArePaddedAndFoundByPrefix) {
  ASSERT_EQ(Start({"Beep [Number3] [Number12] [String7] [Dir2] [YesOrNo11]"}), std::nullopt) << console;
  const LevelVariables& level0 = VariableTables.Levels[0];
  ASSERT_EQ(level0.Numbers.size(), 2u);
  EXPECT_EQ(level0.Numbers[0].Name, "[Number3]  ");
  EXPECT_EQ(level0.Numbers[1].Name, "[Number12] ");
  EXPECT_EQ(level0.Texts.at(0).Name, "[String7]  ");
  EXPECT_EQ(level0.Directories.at(0).Name, "[Dir2]     ");
  EXPECT_EQ(level0.Logicals.at(0).Name, "[YesOrNo11]");

  EXPECT_EQ(GetVariableType("[Number3]"), NumberType);
  EXPECT_EQ(GetVariableType("[number12]"), NumberType);
  EXPECT_EQ(GetVariableType("[Number03]"), NoVariable);
  EXPECT_EQ(GetVariableType("[String7]"), TextType);
  EXPECT_EQ(GetVariableType("[Dir2]"), DirectoryType);
  EXPECT_EQ(GetVariableType("[YesOrNo11]"), LogicalType);
  // A reference written with the leading zero is left as written.
  std::string text = "[Number03]";
  EXPECT_EQ(Expand(text), std::nullopt);
  EXPECT_EQ(text, "[Number03]");
}

TEST_F(BuiltinScan, ReaderScansEveryLineOfTheMainScript) {
  std::string script = "Beep [String4] ;; [Number9] is a comment\r\nBeep ->\r\n [Dir0]\r\n";
  std::vector<std::uint8_t> bytes(script.begin(), script.end());
  ResetLineReader();
  std::optional<int> code = ExitCodeOf([&] {
    ReadScriptChunk(bytes, static_cast<std::uint32_t>(bytes.size()), false, true);
  });
  EXPECT_EQ(code, 31);
  EXPECT_EQ(console, Error90(2));
  // String 4 was recorded before the bad reference, and ending the run does not take it back.
  EXPECT_EQ(VariableTables.BuiltinNumbers, (FamilyLists{{{}, {}, {4}, {}}}));
  // The run ended in the middle of a chunk, so the reader is reset again to leave no remains for
  // the next test.
  ResetLineReader();
}

TEST_F(BuiltinScan, BuiltinsComeBeforeTheDeclaredVariables) {
  // The built-in reference comes last in the script but still gets index 0. The declared name is
  // stored without padding.
  ASSERT_EQ(Start({"DefineVariables", "Number [Count] := 4", "EndDefineVariables", "Beep [Number2]"}), std::nullopt)
      << console;
  const std::vector<NumberVariable>& numbers = VariableTables.Levels[0].Numbers;
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_EQ(numbers[0].Name, "[Number2]  ");
  EXPECT_EQ(numbers[1].Name, "[Count]");
  EXPECT_EQ(numbers[1].Value, 4);
}

}  // namespace
}  // namespace meridune::test
