// Runs scripts through the whole compile step (the reader's built-in scan, the DefineVariables
// block, the compiler) and gives the variable tables and switches their start-up values.
#pragma once
#include <string>
#include <vector>

#include "meridune/script/language_module.h"
#include "meridune/script/nested_level.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/variables.h"
#include "tests/support/run_fixture.h"

namespace meridune::test {

class VariablesTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    savedPass_ = ValueFunctionPassOf;
    LanguageModule.YesKey = 'Y';
    LanguageModule.NoKey = 'N';
  }
  void TearDown() override {
    ValueFunctionPassOf = savedPass_;
    LanguageModule = {};
    RunTest::TearDown();
  }

  // Reads lines as the main script and compiles it; the exit code when that ended the run.
  std::optional<int> Start(const std::vector<std::string>& lines) {
    return ExitCodeOf([&] {
      for (std::size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].empty()) ScanBuiltinReferences(lines[i], static_cast<int>(i + 1));
      ScriptPosition.ListHead = BuildList(lines);
      BindBlockKeywords();
    });
  }

  // Starts and runs lines; the exit code of the run.
  int StartAndRun(const std::vector<std::string>& lines) {
    std::optional<int> started = Start(lines);
    EXPECT_EQ(started, std::nullopt) << console;
    if (started) return *started;
    return ExitCodeOf([] { RunScript(); }).value_or(-1);
  }

  // Compiles lines as a script that LoadScript would read and runs it one level above the
  // current one.
  void RunNested(const std::vector<std::string>& lines) {
    ScriptPositionRecord saved = ScriptPosition;
    StatementNode* head = BuildList(lines);
    ScriptPosition.ListHead = head;
    CompileScript();
    ScriptPosition = saved;
    RunNestedLevel(head);
  }

  // text expanded at level 0; the exit code when the expansion ended the run.
  std::optional<int> Expand(std::string& text) {
    return ExitCodeOf([&] { ExpandText(text); });
  }

 private:
  ValueFunctionPass savedPass_ = nullptr;
};

}  // namespace meridune::test
