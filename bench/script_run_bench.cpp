// Compiles and runs a generated 20,000-line script of assignments, Ifs and procedure calls and
// prints statements per second for both steps.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "meridune/script/compiler.h"
#include "meridune/script/flow_control.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/script_level.h"
#include "meridune/script/statement_list.h"
#include "platform/dos/console.h"
#include "platform/program.h"

using namespace meridune;

namespace {

constexpr int ScriptLines = 20000;

std::vector<std::string> GenerateScript() {
  std::vector<std::string> lines = {"Procedure Work", "[COMMANDLINE1] := some value", "If yes",
                                    "Counter := 1",   "Else",                         "Counter := 2",
                                    "EndIf",          "EndProcedure"};
  const std::vector<std::string> block = {"Do Work", "If no", "[COMMANDLINE2] := x", "EndIf",
                                          "Total := 3", "[BootDrive] := c"};
  while (lines.size() + block.size() < ScriptLines) lines.insert(lines.end(), block.begin(), block.end());
  while (lines.size() < ScriptLines - 1) lines.push_back("Total := 4");
  lines.push_back("EndScript");
  return lines;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main() {
  pc::dos::SetConsoleSink([](std::string_view) {});
  IfConditionEvaluator = [](std::string_view condition) { return condition == "yes"; };
  const std::vector<std::string> lines = GenerateScript();
  StatementNode* tail = nullptr;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    StatementNode* node = AppendStatementNode(ScriptPosition.ListHead, tail);
    node->Text = lines[i];
    node->Line = static_cast<std::uint16_t>(i);
  }

  auto start = std::chrono::steady_clock::now();
  CompileScript();
  double compileSeconds = Seconds(std::chrono::steady_clock::now() - start);

  // The run loop, counting the statements it dispatches.
  long statements = 0;
  int exitCode = -1;
  start = std::chrono::steady_clock::now();
  try {
    for (ScriptPosition.CurrentStatement = ScriptPosition.ListHead; ScriptPosition.CurrentStatement;
         ScriptPosition.CurrentStatement = ScriptPosition.CurrentStatement->Next) {
      ScriptPosition.CurrentLine = ScriptPosition.CurrentStatement->Line;
      ++statements;
      PrepareStatement();
      DispatchStatement();
    }
  } catch (const pc::ProgramEnd& end) {
    exitCode = end.exitCode;
  }
  double runSeconds = Seconds(std::chrono::steady_clock::now() - start);

  std::printf("compile: %d lines in %.4f s, %.0f lines/s\n", ScriptLines, compileSeconds, ScriptLines / compileSeconds);
  std::printf("run: %ld statements in %.4f s, %.0f statements/s (exit code %d)\n", statements, runSeconds,
              statements / runSeconds, exitCode);
  return exitCode == 0 ? 0 : 1;
}
