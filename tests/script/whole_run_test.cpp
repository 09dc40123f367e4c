// Whole runs of meridune on an emulated PC: the container carries the script, and the run ends
// with the exit code that the script's flow gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/container_writer.h"
#include "meridune/script/command_line.h"
#include "meridune/script/compiler.h"
#include "meridune/script/flow_control.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_level.h"
#include "meridune/script/script_reader.h"
#include "meridune/engine/start_engine.h"
#include "meridune/script/system_variables.h"
#include "meridune/machine/hardware_profile.h"
#include "platform/bios/keyboard.h"
#include "platform/dos/console.h"
#include "platform/program.h"
#include "tests/support/script_fixture.h"
#include "tests/support/temp_machine.h"
#include "tests/support/whole_run.h"

namespace meridune {
namespace {

// What start-up prints once the windowing starts: the probe for an ANSI console driver. The exit
// handler ends every run with a line feed; a script error is shown in a box, not on the console.
const std::string AnsiProbe = "\x1b[9;9H";

struct WholeRunCase {
  const char* name;
  std::string script;
  int exitCode;
  std::string console;  // after the program name
};

class WholeRun : public ::testing::TestWithParam<WholeRunCase> {
 protected:
  TempMachine pc;

  int Start(const std::string& script) {
    ResetEngineState();
    test::WriteContainer(pc, script);
    pc::dos::SetConsoleSink([this](std::string_view text) { console += text; });
    pc::bios::SetKeySource({.wait = [](std::string_view) { pc::bios::TypeKey(0x1C0D); }, .poll = [] {}});
    int exitCode = -1;
    try {
      StartEngine(std::vector<std::string>{"C:\\INSTALL.EXE"});
    } catch (const pc::ProgramEnd& end) {
      exitCode = end.exitCode;
    }
    pc::dos::SetConsoleSink({});
    pc::bios::SetKeySource({});
    return exitCode;
  }

  std::string console;
};

TEST_P(WholeRun, EndsWithTheScriptsExitCode) {
  EXPECT_EQ(Start(GetParam().script), GetParam().exitCode) << console;
  EXPECT_EQ(console, "\nINSTALL\n" + GetParam().console);
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, WholeRun,
    ::testing::Values(WholeRunCase{"EmptyScriptRunsPastTheEnd", "", 255, "\n" + AnsiProbe + "\n"},
                      WholeRunCase{"EndScript", "Beep\r\nEndScript\r\n", 0, "\n" + AnsiProbe + "\n"},
                      WholeRunCase{"AssignedExitCodeReplacesEndScriptsZero",
                                   "[MERIDUNEExitCode] := 300\r\nEndScript\r\n", 44, "\n" + AnsiProbe + "\n"},
                      WholeRunCase{"AssignedExitCodeDoesNotReplace255", "[MERIDUNEExitCode] := 7\r\n", 255, "\n" + AnsiProbe + "\n"},
                      WholeRunCase{"TopLevelReturn", "Return\r\nEndScript\r\n", 255, "\n" + AnsiProbe + "\n"},
                      WholeRunCase{"CompileError", "Beep\r\nFrobnicate\r\n", 13, "\nError Code 2025 on line 2\n\n"},
                      WholeRunCase{"ScriptError", "[BootDrive] := cd\r\nEndScript\r\n", 31,
                                   "\n" + AnsiProbe + "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace meridune
