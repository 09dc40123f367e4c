/*
 * Compiles scripts that contain mistakes and checks the exact console text together with the exit
 * code. Each table row goes through one parameterized test, which hands the lines to Compile and
 * then reads the console that the fixture filled. The rows also fix which error wins when a script
 * has several: errors listed by line come first, then an open block, an open InCase, an open If
 * and an open Procedure. A last test shows an exit code assigned beforehand taking the place of
 * the compiler's own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/script_fixture.h"

namespace meridune::test {
namespace {

std::vector<std::string> Repeated(const std::string& line, int count) {
  return std::vector<std::string>(static_cast<std::size_t>(count), line);
}

std::string ErrorLines(int code, int from, int to) {
  std::string text;
  for (int line = from; line <= to; ++line)
    text += "\nError Code " + std::to_string(code) + " on line " + std::to_string(line);
  return text;
}

// The name becomes part of the test's name, so it has to be unique and made of letters and digits.
struct CompileErrorCase {
  const char* name;
  std::vector<std::string> lines;
  std::string console;
  int exitCode;
};

class CompileErrors : public ScriptTest, public ::testing::WithParamInterface<CompileErrorCase> {};

// The console is compared whole, so a missing or additional line break fails the row as well.
TEST_P(CompileErrors, ShowTheirLinesAndEndTheRun) {
  const CompileErrorCase& c = GetParam();
  EXPECT_EQ(Compile(c.lines), c.exitCode);
  EXPECT_EQ(console, c.console);
}


INSTANTIATE_TEST_SUITE_P(
    Scripts, CompileErrors,
    ::testing::Values(
        CompileErrorCase{"UnknownWord", {"Beep", "Frobnicate now"}, "\nError Code 2025 on line 2\n", 13},
        CompileErrorCase{"TwentyUnknownWordsAreListed", Repeated("Bogus", 20), ErrorLines(2025, 1, 20) + "\n", 13},
        CompileErrorCase{"TheTwentyFirstEndsAtOnce", Repeated("Bogus", 22),
                         ErrorLines(2025, 1, 21) + "\nError Code 2208 on line 0", 13},
        CompileErrorCase{"EndIfWithoutIf", {"Beep", "EndIf"}, "\nError Code 2204 on line 2\n", 13},
        CompileErrorCase{"EndProcedureWithoutProcedure", {"EndProcedure"}, "\nError Code 2205 on line 1\n", 13},
        CompileErrorCase{"ExitOutsideProcedure", {"Exit"}, "\nError Code 2006 on line 1\n", 13},
        CompileErrorCase{"IfDeeperThan255", Repeated("If a", 256), "\nError Code 2206 on line 256\n", 13},
        CompileErrorCase{"ProcedureDeeperThan255", Repeated("Procedure P", 256), "\nError Code 2207 on line 256\n", 13},
        CompileErrorCase{"OpenBlockBeforeEndScript", {"QueFiles", "a.exe", "", "EndScript"},
                         "\nError Code 2219 on line 1", 14},
        CompileErrorCase{"OpenBlockAtTheEnd", {"Beep", "CopyFiles", "a.exe", "b.exe"}, "\nError Code 2219 on line 2", 14},
        CompileErrorCase{"OpenInCase", {"Beep", "InCase choice is", "=1: Beep"}, "\nError Code 2155 on line 2", 15},
        CompileErrorCase{"InCaseWithoutSelectorsStaysOpen", {"InCase choice is", "EndInCase"},
                         "\nError Code 2025 on line 2\n", 13},
        CompileErrorCase{"OpenIf", {"If a", "Beep"}, "\nError Code 2217 on line 0", 16},
        CompileErrorCase{"OpenProcedure", {"Procedure P", "Beep"}, "\nError Code 2218 on line 0", 17},
        CompileErrorCase{"ConditionalEndScriptLeavesTheIfOpen", {"If a", "EndScript", "EndIf"},
                         "\nError Code 2217 on line 0", 16},
        CompileErrorCase{"ListErrorsComeBeforeAnOpenBlock", {"Bogus", "QueFiles", "a.exe"},
                         "\nError Code 2025 on line 1\n", 13},
        CompileErrorCase{"OpenBlockBeforeOpenInCase", {"InCase choice is", "=1: QueFiles", "a.exe"},
                         "\nError Code 2219 on line 2", 14},
        CompileErrorCase{"OpenInCaseBeforeOpenIf", {"If a", "InCase choice is", "=1: Beep"},
                         "\nError Code 2155 on line 2", 15},
        CompileErrorCase{"OpenIfBeforeOpenProcedure", {"Procedure P", "If a"}, "\nError Code 2217 on line 0", 16}),
    [](const auto& info) { return std::string(info.param.name); });

// A lone EndIf would end with 13. With the assigned flag set, the 7 is returned instead.
TEST_F(ScriptTest, AnAssignedExitCodeReplacesTheCompileExitCode) {
  RunSettings.ExitCodeAssigned = 1;
  RunSettings.ExitCode = 7;
  EXPECT_EQ(Compile({"EndIf"}), 7);
}

}  // namespace
}  // namespace meridune::test
