// IncrementNumber, DecrementNumber, IncrementString and DecrementString on variables of each kind
// and on the [CommandLineN] slots.
#include <gtest/gtest.h>

#include "tests/support/values_fixture.h"

namespace meridune::test {
namespace {

struct CounterCase {
  const char* line;
  const char* variable;
  std::string before;
  std::string after;
};

class Counters : public ValuesTest {
 protected:
  // Defines [N] and [T], gives variable its value, runs line; the exit code.
  int RunWith(const CounterCase& c) {
    EXPECT_EQ(Start({"DefineVariables", "Number [N] := 0", "Text [T] := x", "EndDefineVariables", c.line, "EndScript"}),
              std::nullopt);
    if (std::string(c.variable) == "[CommandLine2]") {
      CommandLineSlots[2] = c.before;
    } else if (!c.before.empty() || std::string(c.variable) != "[T]") {
      SetVariableValue(c.variable, c.before);
    } else {
      SetVariableValue(c.variable, " ");
      VariableTables.Levels[0].Texts[0].Value.clear();
    }
    return ExitCodeOf([] { RunScript(); }).value_or(-1);
  }
  std::string ValueOf(const char* variable) {
    if (std::string(variable) == "[CommandLine2]") return CommandLineSlots[2];
    std::string value = variable;
    GetVariableText(value);
    return value;
  }
};

TEST_F(Counters, CountUpAndDown) {
  const CounterCase cases[] = {
      {"IncrementNumber [N]", "[N]", "9", "10"},
      {"DecrementNumber [N]", "[N]", "0", "-1"},
      // The count wraps in 32 bits.
      {"IncrementNumber [N]", "[N]", "2147483647", "-2147483648"},
      {"DecrementNumber [n]", "[N]", "-2147483648", "2147483647"},
      // A Text variable moves by its last character, a slot by its first.
      {"IncrementString [T]", "[T]", "DISK1", "DISK2"},
      {"DecrementString [T]", "[T]", "DISK2", "DISK1"},
      {"IncrementString [T]", "[T]", "", ""},
      {"IncrementString [CommandLine2]", "[CommandLine2]", "AB", "BB"},
      {"DecrementString [commandline2]", "[CommandLine2]", "", ""},
      // A character never becomes 0 nor passes 255: the text keeps its length.
      {"IncrementString [T]", "[T]", "A\xFF", "A\xFF"},
      {"DecrementString [T]", "[T]", "A\x01", "A\x01"},
      {"IncrementString [CommandLine2]", "[CommandLine2]", "\xFF", "\xFF"},
      {"DecrementString [CommandLine2]", "[CommandLine2]", "\x01", "\x01"},
  };
  for (const CounterCase& c : cases) {
    SetUp();
    EXPECT_EQ(RunWith(c), 0) << c.line << console;
    EXPECT_EQ(ValueOf(c.variable), c.after) << c.line;
  }
}

TEST_F(Counters, AVariableOfTheWrongKindEndsTheRun) {
  // The warning is answered yes: the run ends whatever the answer.
  pc::bios::SetKeySource({.wait = [](std::string_view) { pc::bios::TypeKey(0x1559); }, .poll = [] {}});
  const std::pair<const char*, int> cases[] = {
      {"IncrementNumber [T]", 31}, {"DecrementString [N]", 31}, {"IncrementString [CommandLine2]x", 31},
      {"IncrementNumber", 31},
  };
  for (const auto& [line, code] : cases) {
    SetUp();
    pc::bios::SetKeySource({.wait = [](std::string_view) { pc::bios::TypeKey(0x1559); }, .poll = [] {}});
    EXPECT_EQ(RunWith({line, "[N]", "1", "1"}), code) << line;
  }
  EXPECT_NE(console.find("2163"), std::string::npos) << console;  // the last: no argument
}

}  // namespace
}  // namespace meridune::test
