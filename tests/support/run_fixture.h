// Runs compiled scripts in-process. Beep is replaced by a recording command ("Beep n" appends n to
// the marks), Delay by one that sets a selector flag ("Delay s"), and If conditions are decided by
// their text: "yes" is true, anything else false.
#pragma once
#include <string>
#include <vector>

#include "meridune/engine/command_handlers.h"
#include "meridune/script/flow_control.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/system_variables.h"
#include "tests/support/script_fixture.h"

namespace meridune::test {

inline std::vector<std::string> Marks;

class RunTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    savedHandlers_ = CommandHandlers;
    Marks.clear();
    savedEvaluator_ = EvaluateIfConditionOf;
    EvaluateIfConditionOf = [](std::string_view condition) { return condition == "yes"; };
    CommandHandlers[IndexOf("Beep")] = [] { Marks.emplace_back(ArgumentRest(0)); };
    CommandHandlers[IndexOf("Delay")] = [] { SelectorFlags[std::stoi(std::string(ArgumentWord(0)))] = 1; };
  }
  void TearDown() override {
    CommandHandlers = savedHandlers_;
    EvaluateIfConditionOf = savedEvaluator_;
    ScriptTest::TearDown();
  }

  // Compiles and runs lines as the main script; the exit code the run ended with.
  int Run(const std::vector<std::string>& lines) {
    std::optional<int> compiled = Compile(lines);
    EXPECT_EQ(compiled, std::nullopt) << console;
    return ExitCodeOf([] { RunScript(); }).value_or(-1);
  }

  // The script error shown on the console, as "2045 on line 7"; empty when none was shown.
  std::string ShownError() const {
    std::size_t line = console.find("On script line ");
    std::size_t code = console.find("Error Code ");
    if (line == std::string::npos || code == std::string::npos) return "";
    std::string lineNumber = console.substr(line + 15, console.find(' ', line + 15) - line - 15);
    return console.substr(code + 11, 4) + " on line " + lineNumber;
  }

 private:
  std::array<CommandHandler, LastHandlerIndex + 1> savedHandlers_{};
  ConditionEvaluator savedEvaluator_ = nullptr;
};

}  // namespace meridune::test
