// Run, DOSCommand, OSCommand and ExitToDOS: the option words read from the end of the command,
// and whole runs that start the stub program on the emulated PC.
#include <gtest/gtest.h>

#include "meridune/system/program_commands.h"
#include "tests/support/handler_fixture.h"

namespace meridune::test {
namespace {

struct ScanCase {
  const char* text;
  const char* command;
  const char* flags;  // q quietly, n noprompt, u usesecond, s swapout, r noreturn
  const char* colour;
  int corners;
};

std::string FlagsOf(const RunOptions& o) {
  std::string flags;
  if (o.Quietly) flags += 'q';
  if (!o.Prompt) flags += 'n';
  if (o.UseSecond) flags += 'u';
  if (o.SwapOut) flags += 's';
  if (o.NoReturn) flags += 'r';
  return flags;
}

class RunOptionWords : public HandlerTest {};

TEST_F(RunOptionWords, AreReadFromTheEndAndWholeOnly) {
  const ScanCase cases[] = {
      {"prog.exe /s quietly swapout", "prog.exe /s", "qs", "none", 0},
      {"\"prog.exe\" QUIETLY", "prog.exe", "q", "none", 0},
      {"quietly prog", "quietly prog", "", "none", 0},
      // The program word is never an option, nor a word that only begins like one.
      {"quietly", "quietly", "", "none", 0},
      {"noreturn", "noreturn", "", "none", 0},
      {"prog swapout.txt", "prog swapout.txt", "", "none", 0},
      {"prog usesecondary noreturn.dat", "prog usesecondary noreturn.dat", "", "none", 0},
      {"prog a  NoFrame   WhiteOnBlue noprompt usesecond", "prog a", "nu", "WhiteOnBlue", 0},
      {"prog WhiteOnBlueish", "prog WhiteOnBlueish", "", "none", 0},
      {"prog @xy(1,1) @xy(80,25)", "prog", "", "none", 2},
      {"prog x noreturn", "prog x", "r", "none", 0},
      {"C:\\\\X\\\\\\\\Y.EXE quietly", "C:\\X\\Y.EXE", "q", "none", 0},
  };
  for (const ScanCase& c : cases) {
    RunOptions o = ScanRunOptions(c.text);
    EXPECT_EQ(o.Command, c.command) << c.text;
    EXPECT_EQ(FlagsOf(o), c.flags) << c.text;
    EXPECT_EQ(o.Colour, c.colour) << c.text;
    EXPECT_EQ(o.CornerCount, c.corners) << c.text;
  }
  RunOptions both = ScanRunOptions("prog @xy(1,2) @xy(80,25)");
  EXPECT_EQ(both.Corners, (ScreenCorners{80, 25, 1, 2}));  // the first met, from the end, is the first
}

TEST_F(RunOptionWords, Errors) {
  UseProgramMachine();
  const std::pair<const char*, const char*> cases[] = {
      {"Run", "2166 on line 1"},
      {"Run \"\" quietly", "2166 on line 1"},
      {"DOSCommand C:\\TOOLS\\STUB.EXE @xy(1,1)", "2012 on line 1"},
      {"Run C:\\TOOLS\\STUB.EXE @xy(0,1) @xy(80,25)", "2013 on line 1"},
      {"Run C:\\TOOLS\\STUB.EXE @xy(1,1)x @xy(80,25)", "2013 on line 1"},
  };
  for (const auto& [line, error] : cases) {
    console.clear();
    EXPECT_EQ(RunToEnd({line}), error) << line;
  }
}

class ProgramCommands : public HandlerTest {};

TEST_F(ProgramCommands, RunHandsTheProgramItsArgumentsAndKeepsTheExitCode) {
  UseProgramMachine();
  EXPECT_EQ(RunToEnd({"Run C:\\TOOLS\\STUB.EXE args /s swapout.txt quietly swapout"}), "");
  EXPECT_NE(console.find("argv0=C:\\TOOLS\\STUB.EXE [args] [/s] [swapout.txt]"), std::string::npos) << console;
  console.clear();
  EXPECT_EQ(RunToEnd({"Run C:\\TOOLS\\STUB.EXE exit 3 quietly"}), "");
  EXPECT_EQ(DosExitCode, 3);
  EXPECT_EQ(DosErrorCode, 0);
  EXPECT_EQ(RunToEnd({"Run C:\\TOOLS\\NONE.EXE quietly"}), "");
  EXPECT_EQ(DosExitCode, 0);
  EXPECT_EQ(DosErrorCode, ProgramNotFoundCode);
}

TEST_F(ProgramCommands, DosCommandAndOsCommandGoThroughTheCommandProcessor) {
  UseProgramMachine();
  for (const char* command : {"DOSCommand", "OSCommand"}) {
    console.clear();
    EXPECT_EQ(RunToEnd({std::string(command) + " C:\\TOOLS\\STUB.EXE args x quietly"}), "") << command;
    EXPECT_NE(console.find("argv0=C:\\TOOLS\\STUB.EXE [args] [x]"), std::string::npos) << command << console;
  }
}

// A program that cannot start leaves the engine running; one that starts ends the run with its code.
TEST_F(ProgramCommands, NoReturnChecksTheProgramBeforeTheEngineEnds) {
  UseProgramMachine();
  EXPECT_EQ(RunToEnd({"Run C:\\TOOLS\\NONE noreturn"}), "");
  EXPECT_EQ(DosErrorCode, ProgramNotFoundCode);
  EXPECT_EQ(RunToEnd({"Run C:\\TOOLS\\STUB exit 7 noreturn", "Run C:\\TOOLS\\STUB.EXE print again"}), "exit 7");
  // The program word as the script wrote it.
  EXPECT_NE(console.find("Loading C:\\TOOLS\\STUB..."), std::string::npos) << console;
  EXPECT_EQ(console.find("again"), std::string::npos) << console;
}

TEST_F(ProgramCommands, ExitToDosStartsTheCommandProcessorAndPutsTheScreenBack) {
  UseProgramMachine(true);
  pc::bios::WriteCell(0, 0x1E41);
  EXPECT_EQ(RunToEnd({"ExitToDOS"}), "");
  EXPECT_NE(console.find("shell /e:"), std::string::npos) << console;
  EXPECT_NE(console.find("PROMPT=Type EXIT to return to the installer...$_$P$G"), std::string::npos) << console;
  EXPECT_EQ(pc::bios::ReadCell(0), 0x1E41);
  console.clear();
  EXPECT_EQ(RunToEnd({"ExitToDOS swapout"}), "");
  EXPECT_NE(console.find("One moment, please..."), std::string::npos) << console;
  EXPECT_NE(console.find("shell /e:"), std::string::npos) << console;
}

}  // namespace
}  // namespace meridune::test
