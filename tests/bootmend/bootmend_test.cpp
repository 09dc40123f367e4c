// The command line and the file handling of whole runs on a temporary machine.
#include "tools/bootmend/bootmend.h"

#include <gtest/gtest.h>

#include "platform/dos/exec.h"
#include "tests/bootmend/bootmend_run.h"
#include "tools/bootmend/drive_search.h"

namespace bootmend {
namespace {

using test::RunBootmend;

// Printed with exit code 255 when too few arguments are given; both the direct runs and the one
// started through DOS compare against it.
const std::string kTooFew = "there must be at least 3 parameters passed when running bootmend\r\n";

// One run on a machine with no boot files. An empty `config` or `autoexec` means the file must not
// exist afterwards, not that it is empty.
struct CommandCase {
  std::vector<std::string> args;
  int exitCode;
  std::string console;
  std::string config;  // CONFIG.SYS afterwards ("" none)
  std::string autoexec;  // AUTOEXEC.BAT afterwards ("" none)
};

TEST(BootmendCommandLine, ArgumentsChooseModeAndOptions) {
  // The last line, xj, has no line end, and the comparison is exact, so adding one would fail the
  // test.
  const std::string freshAutoexec486Cache =
      "@ECHO OFF\r\nPROMPT=$P$G\r\nSET VOSK=.\\;ZUW;\r\nPC-CACHE /QUIET /SIZEXT=128K /MAX=16 "
      "/WRITE=OFF\r\npath=c:\\;C:\\dos;C:\\windows;C:\\xj;C:\\kirvo\r\ncd c:\\xj\r\nxj";
  // A leading "a", in either case, selects AUTOEXEC.BAT and is not counted among the three
  // parameters: {"a", "486", "6"} leaves two and is refused. An "a" in last place does not change
  // the mode, so that run writes CONFIG.SYS. A word after the third parameter, such as "more", has
  // no effect on the result, and neither does the case of "pc-cache".
  const CommandCase cases[] = {
      {{}, 255, kTooFew, "", ""},
      {{"486", "6"}, 255, kTooFew, "", ""},
      {{"a", "486", "6"}, 255, kTooFew, "", ""},
      {{"A", "486", "6", "pc-cache", "more"}, 1, "", "", freshAutoexec486Cache},
      {{"a", "486", "6", "Pc-Cache"}, 1, "", "", freshAutoexec486Cache},
      {{"486", "5", "none"}, 2, "", "DEVICE=HIMEM.SYS\r\nFILES=50\r\nBUFFERS=5\r\n", ""},
      {{"386", "6", "pc-cache", "a"}, 2, "", "DEVICE=HIMEM.SYS\r\nFILES=50\r\nBUFFERS=40\r\n", ""},
  };
  for (const CommandCase& c : cases) {
    std::string words;
    for (const auto& arg : c.args) words += arg + " ";
    SCOPED_TRACE(words);
    TempMachine machine;
    const test::Ending ending = RunBootmend(c.args);
    EXPECT_EQ(ending.exitCode, c.exitCode);
    EXPECT_EQ(ending.console, c.console);
    // Expected for every case, so even a run refused for too few arguments has to leave this file.
    EXPECT_EQ(machine.Read("C", "WILDDEL.Y"), "y\r\n");
    EXPECT_EQ(machine.Exists("C", "CONFIG.SYS"), !c.config.empty());
    if (!c.config.empty()) EXPECT_EQ(machine.Read("C", "CONFIG.SYS"), c.config);
    EXPECT_EQ(machine.Exists("C", "AUTOEXEC.BAT"), !c.autoexec.empty());
    if (!c.autoexec.empty()) EXPECT_EQ(machine.Read("C", "AUTOEXEC.BAT"), c.autoexec);
    EXPECT_FALSE(machine.Exists("C", "CONFIG.CHG"));
    EXPECT_FALSE(machine.Exists("C", "AUTOEXEC.CHG"));
    // This machine has no COMSPEC: the copy cannot run, the run still asks for the reboot.
    EXPECT_FALSE(machine.Exists("C", "CONFIG.REB"));
  }
}

TEST(BootmendFiles, MixedSpellingsAreOneFile) {
  TempMachine machine;
  machine.Write("C", "autoexec.bat", "PATH C:\\;C:\\DOS;C:\\WINDOWS;C:\\XJ;C:\\KIRVO\r\n");
  machine.Write("C", "Autoexec.Sav", "old\r\n");
  // The old boot file becomes the backup, replacing the earlier one although both were stored
  // under other spellings.
  EXPECT_EQ(RunBootmend({"a", "486", "6", "pc-cache"}).exitCode, 1);
  EXPECT_EQ(machine.Read("C", "AUTOEXEC.SAV"), "PATH C:\\;C:\\DOS;C:\\WINDOWS;C:\\XJ;C:\\KIRVO\r\n");
  EXPECT_FALSE(machine.Exists("C", "Autoexec.Sav"));
  EXPECT_FALSE(machine.Exists("C", "AUTOEXEC.TMP"));
  // Eleven characters are the nine of @ECHO OFF and its line end. The old file had no such line,
  // so this shows that the new file took its place.
  EXPECT_EQ(machine.Read("C", "AUTOEXEC.BAT").substr(0, 11), "@ECHO OFF\r\n");
}

TEST(BootmendFiles, CtrlZEndsTheOldFile) {
  TempMachine machine;
  // The literal is split because a hex escape takes every hex digit that follows, and the F of
  // FILES is one. FILES=10 stands after the end mark, so it is neither rewritten to 50 nor copied.
  machine.Write("C", "CONFIG.SYS", "FILES=50\r\nBUFFERS=40\r\n\x1a" "FILES=10\r\n");
  EXPECT_EQ(RunBootmend({"386", "5", "none"}).exitCode, 1);
  EXPECT_EQ(machine.Read("C", "CONFIG.SYS"), "FILES=50\r\nBUFFERS=40\r\n");
}

// Started as a script starts it: DOS runs C:\BOOTMEND.EXE as a program of its own, whose exit
// code comes back as the return code.
TEST(BootmendFiles, RunsAsADosProgram) {
  TempMachine machine;
  // With an empty path no drive folder is copied; the call still writes the machine file with
  // drive C and COMSPEC.
  test::UseDrives(machine, "");
  machine.Write("C", "BOOTMEND.EXE", "MZ");
  machine.Write("C", "COMMAND.COM", "MZ");
  machine.Write("C", "CONFIG.SYS", "FILES=30\r\nBUFFERS=40\r\n");
  ASSERT_EQ(pc::dos::ExecProgram("C:\\BOOTMEND.EXE", " 386 5 none"), pc::dos::kOk);
  // DOS keeps the exit code in the low byte of the return code and the way the program ended in
  // the high byte, hence the mask.
  EXPECT_EQ(pc::dos::GetReturnCode() & 0xFF, 1);
  // FILES was rewritten from 30 to 50, yet the exit code is 1: changing a line that exists does
  // not give the 2 of a freshly written CONFIG.SYS.
  EXPECT_EQ(machine.Read("C", "CONFIG.SYS"), "FILES=50\r\nBUFFERS=40\r\n");
  std::string console;
  pc::dos::ChildConsole capture;
  capture.output = [&](std::string_view bytes) { console += bytes; };
  ASSERT_EQ(pc::dos::ExecProgram("C:\\BOOTMEND.EXE", " a 386", nullptr, capture), pc::dos::kOk);
  EXPECT_EQ(pc::dos::GetReturnCode() & 0xFF, 255);
  EXPECT_EQ(console, kTooFew);
}

// Each drive holds the directory in some form; the first with a normal file in it counts.
TEST(DriveSearch, FindsTheFirstDriveWithANormalFile) {
  TempMachine machine;
  for (char letter : {'D', 'E', 'F'}) machine.AddFixed(letter, std::string(1, letter));
  machine.Write("D", "DOS/HIDDEN.SYS", "x");
  machine.Write("E", "DOS/SUB/FORMAT.COM", "x");
  machine.Write("F", "DOS/FORMAT.COM", "x");
  machine.Write("D", "XJ/HIDDEN.SYS", "x");
  machine.Write("E", "XJ/XJ.EXE", "x");
  machine.Write("F", "XJ/XJ.EXE", "x");
  // Hidden and system files do not count as normal, but read-only ones do. For DOS, D has only a
  // hidden file and E only a subdirectory, which leaves F. For XJ, D has only a system file, so E
  // wins with its read-only one, ahead of F.
  ASSERT_EQ(pc::dos::SetAttributes("D:\\DOS\\HIDDEN.SYS", pc::dos::kAttrHidden), pc::dos::kOk);
  ASSERT_EQ(pc::dos::SetAttributes("D:\\XJ\\HIDDEN.SYS", pc::dos::kAttrSystem), pc::dos::kOk);
  ASSERT_EQ(pc::dos::SetAttributes("E:\\XJ\\XJ.EXE", pc::dos::kAttrReadOnly), pc::dos::kOk);
  EXPECT_EQ(SeekDirectory("DOS"), 'F');
  EXPECT_EQ(SeekDirectory("XJ"), 'E');
  // A directory found on no drive gives C, while the Stacker search gives '9', which is no drive
  // letter, so its caller can tell that nothing was found.
  EXPECT_EQ(SeekDirectory("KIRVO"), 'C');
  EXPECT_EQ(SeekStacker("STACKER"), '9');
  machine.Write("F", "STACKER/STACKER.COM", "x");
  EXPECT_EQ(SeekStacker("STACKER"), 'F');
}

TEST(DriveSearch, NotReadyDriveIsPassedOver) {
  TempMachine machine;
  machine.AddFixed('D', "D");
  machine.AddFixed('E', "E");
  machine.Write("D", "WINDOWS/WIN.COM", "x");
  machine.Write("E", "WINDOWS/SMARTDRV.EXE", "x");
  // Drives are indexed from A as 0, so 3 is D. Without the fault D would be chosen for its
  // WIN.COM; passing over it must also make the SMARTDRV.EXE check look at E.
  machine.Configure([](pc::machine::MachineConfig& m) { m.drives[3]->faults.notReady = true; });
  const AutoexecFacts facts = FindAutoexecFacts();
  EXPECT_EQ(facts.windowsDrive, 'E');
  EXPECT_TRUE(facts.windowsSmartdrvExists);
  EXPECT_FALSE(facts.dosSmartdrvExists);
}

}  // namespace
}  // namespace bootmend
