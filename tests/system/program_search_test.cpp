// Finding a program as DOS does, the swap file's directory, and the mapping of a program's
// outcome into DOSEXITCODE and DOSERRORCODE.
#include <gtest/gtest.h>

#include "meridune/system/program_execution.h"
#include "meridune/system/program_search.h"
#include "platform/dos/dos.h"
#include "platform/dos/environment.h"
#include "tests/support/temp_machine.h"

namespace meridune {
namespace {

// Runs the program search and the choice of a temporary directory against a temporary machine with
// drives C and D and an environment the test chooses. Each test writes the files it needs, sets
// the variables through Environment and compares the path it gets back. The environment is reset
// after each test so that its variables don't reach the next one.
class ProgramSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    pc.AddFixed('D', "d");
    // One PATH element ends in a backslash and the other does not, so both ways of joining a file
    // name are covered.
    Environment({{"PATH", "C:\\BIN;C:\\TOOLS\\"}, {"COMSPEC", "C:\\COMMAND.COM"}});
  }
  void TearDown() override { pc::dos::ResetProgramEnvironment(); }
  // Replaces the whole environment, so variables not listed are gone. The reset has to follow the
  // new configuration, or the program would go on with the environment it had before.
  void Environment(std::vector<std::pair<std::string, std::string>> values) {
    pc.Configure([&](pc::machine::MachineConfig& m) { m.environment = values; });
    pc::dos::ResetProgramEnvironment();
  }
  // Shares its name with the namespace. In front of "::" C++ looks only for namespaces and types,
  // so pc::dos still means the namespace while pc.Write means this member.
  TempMachine pc;
};

TEST_F(ProgramSearch, FindsProgramsAsDosDoes) {
  // FOO exists as .COM and .EXE and again under TOOLS, so both the order of extensions and the
  // order of places decide which one is found.
  for (const char* file : {"FOO.COM", "FOO.EXE", "BAR.EXE", "NOTE.TXT", "RUN.BAT", "COMMAND.COM", "TOOLS/FOO.EXE",
                           "TOOLS/ZED.EXE", "TOOLS/ZED.COM", "X/ONLY.EXE", "BIN/BATCH.BAT"})
    pc.Write("C", file, "");
  const struct {
    const char* path;
    const char* found;  // "" when none
  } cases[] = {
      {"FOO", "FOO.COM"},                   // .COM before .EXE, the current directory first
      {"BAR", "BAR.EXE"},
      {"ZED", "C:\\TOOLS\\ZED.COM"},        // along PATH; an element ending in '\' gets none added
      {"BATCH.BAT", "C:\\BIN\\BATCH.BAT"},
      {"FOO.EXE", "FOO.EXE"},
      {"FOO.EXE.COM", ""},
      {"C:\\X\\FOO", ""},                   // an explicit place is never searched along PATH
      {"C:\\X\\ONLY", "C:\\X\\ONLY.EXE"},
      {"MISSING.EXE", ""},
      {"NOTE.TXT", ""},                     // no program, though the file is there
      {"RUN.BAT", "RUN.BAT"},
      {"FO?", ""},                          // a pattern names no program
      {"*.COM", ""},
      {"", "C:\\COMMAND.COM"},              // COMSPEC
      {"C:\\TOOLS\\ZED", "C:\\TOOLS\\ZED.COM"},
  };
  for (const auto& c : cases) {
    // FindProgram writes the place it found into its argument, so each case works on its own
    // string.
    std::string path = c.path;
    // Looks at the first character of the expected path: an empty string means that nothing may be
    // found.
    EXPECT_EQ(FindProgram(path), *c.found != 0) << c.path;
    if (*c.found) EXPECT_EQ(path, c.found) << c.path;
  }
  std::string longPath = "C:\\" + std::string(71, 'A') + "\\FOO.EXE";
  EXPECT_FALSE(FindProgram(longPath));
  // Takes COMSPEC away too, which the empty name below depends on.
  Environment({});
  std::string shell;
  EXPECT_FALSE(FindProgram(shell)) << "no COMSPEC";
}

TEST_F(ProgramSearch, TemporaryDirectory) {
  // Writing a file inside them is what creates the directories TEMP and RO.
  pc.Write("C", "TEMP/X", "");
  pc.Write("C", "RO/X", "");
  pc.Write("C", "AFILE", "");
  ASSERT_EQ(pc::dos::SetAttributes("C:\\RO", pc::dos::kAttrDirectory | pc::dos::kAttrReadOnly), pc::dos::kOk);
  const struct {
    std::vector<std::pair<std::string, std::string>> environment;
    // A usable directory comes back with exactly one backslash at its end, ready for a file name;
    // "" means that there is none. TMP is taken before TEMP when both are set.
    const char* directory;
  } cases[] = {
      {{}, ""},
      {{{"TMP", "D:"}}, "D:\\"},
      {{{"TMP", "C:\\TEMP\\"}}, "C:\\TEMP\\"},
      {{{"TMP", "C:\\TEMP"}, {"TEMP", "D:"}}, "C:\\TEMP\\"},
      {{{"TEMP", "C:\\TEMP"}}, "C:\\TEMP\\"},
      {{{"TMP", "C:\\NONE"}}, ""},
      {{{"TMP", "C:\\AFILE"}}, ""},
      {{{"TMP", "C:\\RO"}}, ""},
      {{{"TMP", "Q:\\TEMP"}}, ""},
      {{{"TMP", ""}}, "\\"},      // set but empty: the current drive's root
      {{{"TMP", "\\"}}, "\\"},
      {{{"TMP", "C:\\TEMP\\\\"}}, ""},
  };
  for (const auto& c : cases) {
    Environment(c.environment);
    // The condition keeps the message from reading element 0 of an empty environment.
    EXPECT_EQ(GetTempDirectory(), c.directory) << (c.environment.empty() ? "none" : c.environment[0].second);
  }
}

TEST(ProgramResults, MapIntoExitAndErrorCodes) {
  const struct {
    ProgramResult result;
    // The kind of outcome times 256 plus the code: Refused with 8 is 3 * 256 + 8 = 776. Some
    // outcomes share a number, as CtrlC and SwapFileFailed do with 1, so the word alone does not
    // tell them apart.
    std::uint16_t word;
    // Only a normal exit sets the exit code. Otherwise the error code is the low byte or, when
    // that is 0, 127 plus the high byte: 512 gives 127 + 2 = 129.
    std::int32_t exitCode, errorCode;
  } cases[] = {
      {{ProgramOutcome::Exited, 3}, 3, 3, 0},
      {{ProgramOutcome::CtrlC, 0}, 256, 0, 128},
      {{ProgramOutcome::CtrlC, 5}, 261, 0, 5},
      {{ProgramOutcome::SwapFileFailed, 0}, 256, 0, 128},
      {{ProgramOutcome::CriticalAbort, 0}, 512, 0, 129},
      {{ProgramOutcome::NotFound, 0}, 512, 0, 129},
      {{ProgramOutcome::Refused, 8}, 776, 0, 8},
      {{ProgramOutcome::Resident, 2}, 770, 0, 2},
      {{ProgramOutcome::NoEnvironmentMemory, 0}, 1024, 0, 130},
      {{ProgramOutcome::KernelMisplaced, 0}, 1280, 0, 131},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.result.Word(), c.word);
    StoreProgramResult(c.result);
    EXPECT_EQ(DosExitCode, c.exitCode) << c.word;
    EXPECT_EQ(DosErrorCode, c.errorCode) << c.word;
  }
  // In the word DOS returns, the high byte tells how the program ended: 1 for Ctrl-C, 3 for
  // staying resident.
  EXPECT_EQ(ResultOfReturnCode(0x0105).Kind, ProgramOutcome::CtrlC);
  EXPECT_EQ(ResultOfReturnCode(0x0307).Kind, ProgramOutcome::Resident);
  // Both codes are globals, so the values of the last case are replaced before other tests run.
  StoreProgramResult({});
}

}  // namespace
}  // namespace meridune
