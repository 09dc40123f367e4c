// Programs started by a script: found as DOS finds them, run directly or through the command
// processor, their outcome in DOSEXITCODE and DOSERRORCODE, the screen given to them and put
// back, and a program that replaces the engine.
#include <filesystem>

#include "meridune/machine/machine_queries.h"
#include "meridune/system/program_execution.h"
#include "tests/scenarios/scenario_fixture.h"
#include "platform/dos/memory.h"
#include "tests/support/program_machine.h"

namespace meridune::test {
namespace {

class ProgramExecution : public Scenario {
 protected:
  void SetUp() override {
    Scenario::SetUp();
    ASSERT_EQ(UseProgramMachine(pc, true, {"FOO.COM", "FOO.EXE"}), "");
    CommandHandlers[IndexOf("SetSound")] = [] {
      Marks.push_back(std::to_string(DosExitCode) + "/" + std::to_string(DosErrorCode));
      snapshots.push_back(ScreenCells());
    };
    snapshots.clear();
  }
  static inline std::vector<Cells> snapshots;
};

TEST_F(ProgramExecution, ExitCodesAndWhyAProgramDidNotRun) {
  const struct {
    std::string command;
    const char* codes;  // DOSEXITCODE/DOSERRORCODE
  } cases[] = {
      {"Run C:\\TOOLS\\STUB.EXE exit 3", "3/0"},
      {"Run C:\\TOOLS\\STUB.EXE type 1 exit 5", "0/5"},
      {"Run C:\\TOOLS\\STUB.EXE sigint", "0/128"},
      {"Run C:\\TOOLS\\STUB.EXE type 2", "0/129"},
      {"Run C:\\TOOLS\\NONE.EXE", "0/129"},
      {"Run C:\\TOOLS\\STUB.EXE print " + std::string(121, 'x'), "0/10"},  // a tail of 127
      {"Run C:\\X\\FOO", "0/129"},  // an explicit place is not searched along PATH
      {"Run C:\\TOOLS\\STUB.EXE.COM", "0/129"},
      {"Run FO?", "0/129"},
      {"Run C:\\TOOLS\\README.TXT", "0/129"},
  };
  pc.Write("C", "TOOLS/FOO.COM", "");
  pc.Write("C", "TOOLS/README.TXT", "");
  for (const auto& c : cases) {
    Marks.clear();
    EXPECT_EQ(Run({c.command + " quietly", "SetSound", "EndScript"}), 0) << c.command << console;
    EXPECT_EQ(Marks, std::vector<std::string>{c.codes}) << c.command;
  }
}

TEST_F(ProgramExecution, ProgramsAreFoundAsDosFindsThem) {
  pc.Write("C", "TOOLS/FOO.COM", "");
  pc.Write("C", "TOOLS/FOO.EXE", "");
  pc.Write("C", "RUNME.BAT", "");
  EXPECT_EQ(Run({"Run FOO args one quietly", "Run RUNME.BAT two quietly", "EndScript"}), 0) << console;
  EXPECT_NE(console.find("argv0=C:\\TOOLS\\FOO.COM [args] [one]"), std::string::npos) << console;
  // A batch file runs through the command processor (the stub, which takes "/c" and then knows
  // no action of that name).
  EXPECT_NE(console.find("unknown action RUNME.BAT"), std::string::npos) << console;
}

TEST_F(ProgramExecution, DosCommandGoesThroughTheCommandProcessor) {
  EXPECT_EQ(Run({"DOSCommand args DIR quietly", "EndScript"}), 0) << console;
  const std::string size = std::to_string(GetMasterEnvironmentSize() + 512u);
  EXPECT_NE(console.find("tail=[/e:" + size + " /c args DIR]"), std::string::npos) << console;
}

// The screen is cleared for the program, message 135 waits under what it printed, and the screen
// comes back as it was; with quietly nothing is cleared or awaited, and the screen still comes back.
TEST_F(ProgramExecution, TheScreenIsLentAndPutBack) {
  keys = {kEnter};
  EXPECT_EQ(Run({"SetSound", "Run C:\\TOOLS\\STUB.EXE print hello", "SetSound",
                 "Run C:\\TOOLS\\STUB.EXE print quiet quietly", "SetSound", "EndScript"}),
            0)
      << console;
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_TRUE(Shows(screens[0], "hello")) << ScreenText(screens[0]);
  EXPECT_TRUE(Shows(screens[0], "Press a key to return to the installer.")) << ScreenText(screens[0]);
  EXPECT_FALSE(Shows(screens[0], "INSTALL")) << "cleared for the program";
  ASSERT_EQ(snapshots.size(), 3u);
  EXPECT_EQ(snapshots[1], snapshots[0]);
  EXPECT_EQ(snapshots[2], snapshots[0]);
  EXPECT_EQ(Screen.ScreenAttr, ScreenSettings{}.ScreenAttr);
}

TEST_F(ProgramExecution, CtrlXAfterTheProgramAsksWhetherToQuit) {
  keys = {kCtrlX, kNo};
  EXPECT_EQ(Run({"Run C:\\TOOLS\\STUB.EXE exit 4", "SetSound", "EndScript"}), 0) << console;
  EXPECT_EQ(Marks, std::vector<std::string>{"4/0"});
  keys = {kCtrlX, kYes};
  Marks.clear();
  EXPECT_EQ(Run({"Run C:\\TOOLS\\STUB.EXE exit 4", "SetSound", "EndScript"}), 0) << console;
  EXPECT_TRUE(Marks.empty());
}

// A program that needs more memory than is free runs once the engine lends it its own.
TEST_F(ProgramExecution, SwapOutLendsTheEnginesMemory) {
  ASSERT_EQ(UseProgramMachine(pc, true, {"BIG.EXE"}, "[program_memory]\n\"BIG.EXE\" = 36000\n"), "");
  pc.Write("C", "TOOLS/BIG.EXE", "");
  EXPECT_EQ(Run({"Run BIG exit 6 quietly", "SetSound", "Run BIG exit 6 quietly swapout", "SetSound", "EndScript"}), 0)
      << console;
  EXPECT_EQ(Marks, (std::vector<std::string>{"0/8", "6/0"}));
  EXPECT_EQ(pc::dos::LargestFreeBlock(), 34000);
}

// The kind of an outcome survives where the 16-bit word folds two together: a child ended by
// Ctrl-C with exit code 0 and a swap file that could not be made are both 256.
TEST_F(ProgramExecution, OutcomesKeepTheirKind) {
  std::filesystem::create_directories(pc.Host("d"));
  ASSERT_EQ(UseProgramMachine(pc, true, {}, "[drive.D]\nroot = \"" + pc.Host("d") + "\"\nwrite_protected = true\n"), "");
  pc::dos::SetProgramEnvironmentValue("TMP", "D:\\");
  const ProgramResult ctrlC = ExecWithSwapOut("C:\\TOOLS\\STUB.EXE", "sigint", true, 0);
  EXPECT_EQ(ctrlC.Kind, ProgramOutcome::CtrlC);
  EXPECT_EQ(ctrlC.Word(), 256);
  const ProgramResult swapFailed = ExecWithSwapOut("C:\\TOOLS\\STUB.EXE", "sigint", true, 0xFFFF);
  EXPECT_EQ(swapFailed.Kind, ProgramOutcome::SwapFileFailed);
  EXPECT_EQ(swapFailed.Word(), 256);
  EXPECT_EQ(ExecWithSwapOut("C:\\TOOLS\\STUB.EXE", std::string(127, 'x'), true, 0).Kind, ProgramOutcome::Refused);
}

// The chained program gets its name and the first 18 words after it, and its exit code ends the
// run; a program that is not there leaves the engine running.
TEST_F(ProgramExecution, NoReturnChainsToTheProgram) {
  std::string words;
  for (int i = 2; i <= 24; ++i) words += " w" + std::to_string(i);
  EXPECT_EQ(Run({"Run C:\\TOOLS\\NONE noreturn", "SetSound", "Run C:\\TOOLS\\STUB args" + words + " noreturn",
                 "SetSound", "EndScript"}),
            0)
      << console;
  EXPECT_EQ(Marks, std::vector<std::string>{"0/129"});
  EXPECT_NE(console.find("\nLoading C:\\TOOLS\\STUB..."), std::string::npos) << console;
  EXPECT_NE(console.find("argv0=C:\\TOOLS\\STUB.EXE [args] [w2]"), std::string::npos) << console;
  EXPECT_NE(console.find("[w18]"), std::string::npos) << console;
  EXPECT_EQ(console.find("[w19]"), std::string::npos) << console;
}

}  // namespace
}  // namespace meridune::test
