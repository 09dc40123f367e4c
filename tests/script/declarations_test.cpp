/*
 * Wraps small variable blocks in a script, starts it through the shared fixture and compares the
 * exit code, the console text and the variable tables with what is expected. In the first table a
 * block either compiles and is inspected through the tables, or ends with code 31 and an exact
 * error listing. Separate tests vary where the block stands or leave it unended. The second table
 * checks label and procedure names against a variable declared ahead of them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/variables_fixture.h"

namespace meridune::test {
namespace {

struct DeclarationCase {
  // Becomes the last part of the test's name, so googletest needs it unique in the table and made
  // of letters, digits or underscores.
  const char* name;
  std::vector<std::string> block;  // the lines between DefineVariables and EndDefineVariables
  std::vector<std::string> errors;  // "(name): code on line n", in order; none: the block compiles
  // Runs only after a block that compiled, while the tables still hold its variables.
  std::function<void()> check = [] {};
  std::string opener = "DefineVariables";
};

class Declarations : public VariablesTest, public ::testing::WithParamInterface<DeclarationCase> {};

TEST_P(Declarations, DeclareOrReportEachError) {
  const DeclarationCase& c = GetParam();
  std::vector<std::string> lines = {c.opener};
  lines.insert(lines.end(), c.block.begin(), c.block.end());
  lines.push_back("EndDefineVariables");
  lines.push_back("EndScript");
  std::optional<int> code = Start(lines);
  if (c.errors.empty()) {
    EXPECT_EQ(code, std::nullopt) << console;
    c.check();
    return;
  }
  std::string expected;
  // Each error begins with its own line feed and the count comes last: SameNameTwice expects its
  // one entry, then a line with five blanks and the count 1.
  for (const std::string& e : c.errors) expected += "\n" + e;
  expected += "\n     " + std::to_string(c.errors.size()) + " Variable definition error(s) during compile\n";
  EXPECT_EQ(code, 31);
  EXPECT_EQ(console, expected);
}

// Each kind has a table of its own, so an index counts only declarations of that kind: in
// InitialValues [Big] is the seventh line but Number(1). If a variable was not added, at() throws
// and the test fails instead of reading past the table.
const NumberVariable& Number(std::size_t i) { return VariableTables.Levels[0].Numbers.at(i); }
const TextVariable& Text(std::size_t i) { return VariableTables.Levels[0].Texts.at(i); }
const TextVariable& Directory(std::size_t i) { return VariableTables.Levels[0].Directories.at(i); }
const LogicalVariable& Logical(std::size_t i) { return VariableTables.Levels[0].Logicals.at(i); }

// The error rows also fix which name is reported. A reserved name is shown as the entry it
// matched, not as written: [Pointer] gives [Point and [commandline] gives [CommandLine. With no
// name the brackets stay empty, and with an unknown type word they hold a star. One line can yield
// several errors: 1x2y has two bad characters and so two 2084 entries.
INSTANTIATE_TEST_SUITE_P(
    Blocks, Declarations,
    ::testing::Values(
        DeclarationCase{"EveryKindWithItsStartValue",
                        {"Number [N]", "Text [T]", "Directory [D]", "Logical [L]"},
                        {},
                        [] {
                          EXPECT_EQ(Number(0).Name, "[N]");
                          EXPECT_EQ(Number(0).Value, 0);
                          EXPECT_EQ(Text(0).Name, "[T]");
                          EXPECT_EQ(Text(0).Value, "");
                          EXPECT_EQ(Directory(0).Name, "[D]");
                          EXPECT_EQ(Logical(0).Name, "[L]");
                          EXPECT_EQ(Logical(0).Value, 0);
                        }},
        DeclarationCase{"InitialValues",
                        {"Number [N] := -12", "Text [T] := \"two  words\"", "Directory [D] := C:\\APP",
                         "Logical [Y] := y", "Logical [Z] := Yes", "Logical [X] := n", "Number [Big] := 4294967297"},
                        {},
                        [] {
                          EXPECT_EQ(Number(0).Value, -12);
                          // 4294967297 is 2^32 + 1, so 1 is left.
                          EXPECT_EQ(Number(1).Value, 1);  // wraps as a 32-bit value
                          EXPECT_EQ(Text(0).Value, "two  words");
                          EXPECT_EQ(Directory(0).Value, "C:\\APP");
                          EXPECT_EQ(Logical(0).Value, 1);
                          EXPECT_EQ(Logical(1).Value, 1);
                          EXPECT_EQ(Logical(2).Value, 0);
                        }},
        DeclarationCase{"InitialValuesAreExpanded",
                        {"Number [A] := 7", "Number [B] := [A]", "Text [T] := \"[A] and [B]|x\""},
                        {},
                        [] {
                          EXPECT_EQ(Number(1).Value, 7);
                          EXPECT_EQ(Text(0).Value, "7 and 7|x");
                        }},
        DeclarationCase{"SdfPrefixIsDropped", {"sdf Number [S] := 3", "SDF   Text [U]"}, {},
                        [] {
                          EXPECT_EQ(Number(0).Name, "[S]");
                          EXPECT_EQ(Number(0).Value, 3);
                          EXPECT_EQ(Text(0).Name, "[U]");
                        }},
        DeclarationCase{"ANameThatOnlyBeginsTheSameStaysApart", {"Number [A] := 1", "Number [AB] := 2"}, {},
                        [] {
                          EXPECT_EQ(Number(1).Name, "[AB]");
                          std::string text = "[A] [AB]";
                          // The closing bracket is part of the stored name, so [A] does not match
                          // the start of [AB].
                          ExpandText(text);
                          EXPECT_EQ(text, "1 2");
                        }},
        DeclarationCase{"NoSyntaxCheckAcceptsAnyName", {"Number CountAll := 5", "Number Count:x"}, {},
                        [] {
                          EXPECT_FALSE(VariableTables.SyntaxCheck);
                          EXPECT_EQ(Number(1).Name, "Count:x");
                        },
                        "DefineVariables NoSyntaxCheck"},
        DeclarationCase{"NoSyntaxCheckShorterAfterLonger", {"Number CountAll", "Number Count"},
                        {"(Count): 2100 on line 3"}, [] {}, "DefineVariables NoSyntaxCheck"},
        DeclarationCase{"NoSyntaxCheckLongerAfterShorter", {"Number Count := 1", "Number CountAll := 2"}, {},
                        [] {
                          std::string text = "Count";
                          // Without brackets, Count also begins CountAll, and the lookup must give
                          // the earlier entry, 1. The order matters: declared after CountAll,
                          // Count is refused with 2100, as the row above shows.
                          GetVariableText(text);
                          EXPECT_EQ(text, "1");
                        },
                        "DefineVariables NoSyntaxCheck"},
        DeclarationCase{"NotAssignment", {"Number [A] = 5"}, {"([A]): 2083 on line 2"}},
        DeclarationCase{"BlankInANumber", {"Number [A] := 1 2"}, {"([A]): 2084 on line 2"}},
        DeclarationCase{"OneErrorPerBadCharacter", {"", "Number [A] := 1x2y"},
                        {"([A]): 2084 on line 3", "([A]): 2084 on line 3"}},
        DeclarationCase{"NoTypeWord", {"Count [A]"}, {"(*): 2085 on line 2"}},
        DeclarationCase{"LogicalNeitherKey", {"Logical [L] := maybe"}, {"([L]): 2088 on line 2"}},
        DeclarationCase{"NoOpeningBracket", {"Number A]"}, {"(A]): 2092 on line 2"}},
        DeclarationCase{"NoName", {"Logical"}, {"(): 2092 on line 2"}},
        DeclarationCase{"NoClosingBracket", {"Text [A"}, {"([A): 2093 on line 2"}},
        DeclarationCase{"ReservedName", {"Directory [Pointer]", "Text [commandline]"},
                        {"([Point): 2098 on line 2", "([CommandLine): 2098 on line 3"}},
        DeclarationCase{"CommandName", {"Text [UseDirectory]x]", "Text [workingdirectory]"},
                        {"([UseDirectory]): 2098 on line 2", "([WorkingDirectory]): 2098 on line 3"}},
        DeclarationCase{"SameNameTwice", {"Number [A]", "Text [A]"}, {"([A]): 2100 on line 3"}},
        DeclarationCase{"NameOfABuiltin", {"Number [Number1]"}, {"([Number): 2098 on line 2"}},
        DeclarationCase{"ErrorsAreAllShown", {"Number [A", "Text [B]", "Text [B]", "Logical [C] := x"},
                        {"([A): 2093 on line 2", "([B]): 2100 on line 4", "([C]): 2088 on line 5"}}),
    [](const auto& info) { return std::string(info.param.name); });

// TEST_F runs without a parameter, so GetParam() must not be called here or in the two tests
// below.
TEST_F(Declarations, UnendedBlockStopsTheRun) {
  EXPECT_EQ(Start({"", "DefineVariables", "Number [A]", "Beep"}), 31);
  EXPECT_EQ(console, "\n(%d): 2094 on line 2");
}

TEST_F(Declarations, LeadingBlockIsCutFromTheScript) {
  ASSERT_EQ(Start({"", "DefineVariables", "Number [A] := 3", "EndDefineVariables", "Beep [A]", "EndScript"}),
            std::nullopt)
      << console;
  ASSERT_NE(ScriptPosition.ListHead, nullptr);
  // The empty line and the whole block are gone from the list, while [A] is still unexpanded; it
  // becomes 3 during the run.
  EXPECT_EQ(*ScriptPosition.ListHead->Text, "Beep [A]");
  EXPECT_EQ(ExitCodeOf([] { RunScript(); }), 0);
  EXPECT_EQ(Marks, std::vector<std::string>{"3"});
}

// Beep one stands ahead of the block, so the block declares nothing: the run skips it without an
// error, [Late] stays literal text and EndScript still ends with 0.
TEST_F(Declarations, LaterBlockOfTheMainScriptIsPassedOver) {
  EXPECT_EQ(StartAndRun({"Beep one", "DefineVariables", "Number [Late] := 1", "EndDefineVariables", "Beep [Late]",
                         "EndScript"}),
            0);
  EXPECT_EQ(Marks, (std::vector<std::string>{"one", "[Late]"}));
  EXPECT_EQ(GetVariableType("[Late]"), NoVariable);
}

struct ClashCase {
  const char* name;
  std::string line;  // the fourth line of the script
  std::string error;
};

class NameClash : public VariablesTest, public ::testing::WithParamInterface<ClashCase> {};

TEST_P(NameClash, LabelsAndProceduresNameNoVariable) {
  const ClashCase& c = GetParam();
  std::optional<int> code = Start({"DefineVariables", "Number [Total]", "EndDefineVariables", c.line, "EndScript"});
  if (c.error.empty()) {
    EXPECT_EQ(code, std::nullopt) << console;
    return;
  }
  EXPECT_EQ(code, 31);
  EXPECT_EQ(console, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameClash,
    ::testing::Values(ClashCase{"Label", ":[Total]", "\nError line 4: ([Total]): 2096"},
                      ClashCase{"LabelByPrefix", ":[Tot", "\nError line 4: ([Tot): 2096"},
                      ClashCase{"Procedure", "Procedure [total] x", "\nError line 4: ([total]): 2097"},
                      ClashCase{"OtherLabel", ":Start", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace meridune::test
