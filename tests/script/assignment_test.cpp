// Assignment statements: each form with the value it stores or the error it reports.
#include <gtest/gtest.h>

#include <regex>

#include "meridune/script/variables.h"
#include "tests/support/values_fixture.h"

namespace meridune::test {
namespace {

struct AssignmentCase {
  const char* line;
  const char* variable;
  const char* value;  // GetVariableText of the variable afterwards
  const char* error;  // "" or the error shown, as 20nn
};

class Assignments : public ValuesTest {};

TEST_F(Assignments, EachFormAssignsOrReportsItsError) {
  const AssignmentCase cases[] = {
      {"[N] := 7 apples", "[N]", "7", ""},
      {"[N] := apples", "[N]", "0", ""},
      {"[N] := -5", "[N]", "-5", ""},
      {"[N] := [N] + 1", "[N]", "8", ""},
      {"[N] := 6 * 7 - 2", "[N]", "40", ""},
      // The '/' of the date appears only once expanded: no arithmetic, and the number stops there.
      {"[N] := SYSTEMDATE", "[N]", "1", ""},
      // Arithmetic is decided on the value as written.
      {"[N] := [Sum]", "[N]", "1", ""},
      {"[N] := LengthOf \"ab cd\"", "[N]", "5", ""},
      {"[N] := LengthOf \"ab \"cd\" x", "[N]", "6", ""},
      {"[N] := LengthOf [T]", "[N]", "5", ""},
      {"=2: [N] := 12", "[N]", "12", ""},
      {"[T] := \"C:\\\\APP\\\\BIN\"", "[T]", "C:\\APP\\BIN", ""},
      {"[T] :=   [T] world", "[T]", "hello world", ""},
      {"[T] := Line 3", "[T]", "", ""},
      {"[D] := C:\\\\NEW\\\\", "[D]", "C:\\NEW\\", ""},
      {"[L] := Yes", "[L]", "Y", ""},
      {"[L] := no", "[L]", "N", ""},
      {"[L] := maybe", "[L]", "N", "2088"},
      {"[X]:=1", "[N]", "7", "2086"},
      {"[N] :=", "[N]", "7", "2086"},
      {"[N] :=   ", "[N]", "7", "2086"},
      {"[N] 5", "[N]", "7", "2086"},
      {"   ", "[N]", "7", "2086"},
      {"[Nope] := 1", "[N]", "7", "2099"},
  };
  for (const AssignmentCase& c : cases) {
    SetUp();
    EXPECT_EQ(Assign(c.line), c.error) << c.line;
    std::string value = c.variable;
    GetVariableText(value);
    EXPECT_EQ(value, c.value) << c.line;
  }
}

TEST_F(Assignments, ValuesAreCutTo254Characters) {
  EXPECT_EQ(Assign("[T] := " + std::string(300, 'x')), "");
  std::string value = "[T]";
  GetVariableText(value);
  EXPECT_EQ(value, std::string(254, 'x'));
}

TEST_F(Assignments, AddressOfNamesATextVariableOrEndsTheRun) {
  EXPECT_EQ(Assign("[T] := AddressOf [T]"), "");
  std::string value = "[T]";
  GetVariableText(value);
  EXPECT_TRUE(std::regex_match(value, std::regex("[0-9A-F]{4}:[0-9A-F]{4}"))) << value;
  // The warning is answered yes: the run ends whatever the answer.
  pc::bios::SetKeySource({.wait = [](std::string_view) { pc::bios::TypeKey(0x1559); }, .poll = [] {}});
  std::string line = "[T] := AddressOf [N]";
  StatementNode node;
  node.Text = line;
  ScriptPosition.CurrentStatement = &node;
  EXPECT_EQ(ExitCodeOf([] { AssignUserVariable(); }), 31);
  ScriptPosition.CurrentStatement = nullptr;
}

}  // namespace
}  // namespace meridune::test
