// Faults of the machine during a run: the old boot files stay as they were, one failure line is
// printed and the mode's failure code returned (2 for CONFIG.SYS, 255 for AUTOEXEC.BAT).
#include <gtest/gtest.h>

#include <functional>

#include "tests/bootmend/bootmend_run.h"
#include "tools/bootmend/boot_files.h"

namespace bootmend {
namespace {

using test::RunBootmend;

// FILES is too low and BUFFERS is missing, so a completed run would change this file; finding it
// unchanged proves that the swap did not happen.
const std::string kConfig = "DEVICE=C:\\DOS\\HIMEM.SYS\r\nFILES=20\r\n";
const std::string kAutoexec = "PROMPT $P$G\r\nPATH C:\\DOS\r\n";
// Differs from both boot files, so a backup that was replaced too early shows up.
const std::string kOldSav = "the backup of an earlier run\r\n";

// `console` holds the message without its line end, which the test adds. The comparison is exact,
// so a second message would fail it.
struct FaultCase {
  const char* name;
  bool autoexec;  // the mode
  std::function<void(pc::machine::DriveFaults&)> fault;
  std::string console;
  int exitCode;
};

class FaultTest : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultTest, LeavesTheOldFilesInPlace) {
  const FaultCase& c = GetParam();
  TempMachine machine;
  machine.Write("C", "CONFIG.SYS", kConfig);
  machine.Write("C", "AUTOEXEC.BAT", kAutoexec);
  machine.Write("C", "CONFIG.SAV", kOldSav);
  machine.Write("C", "AUTOEXEC.SAV", kOldSav);
  // Drives are indexed from A as 0, so 2 is C, which holds the boot files and the backups.
  machine.Configure([&](pc::machine::MachineConfig& m) { c.fault(m.drives[2]->faults); });
  const test::Ending ending =
      c.autoexec ? RunBootmend({"a", "386", "5", "none"}) : RunBootmend({"386", "5", "none"});
  EXPECT_EQ(ending.console, c.console + "\r\n");
  EXPECT_EQ(ending.exitCode, c.exitCode);
  // All four files are compared in either mode, so a run that touches the other mode's files fails
  // as well.
  EXPECT_EQ(machine.Read("C", "CONFIG.SYS"), kConfig);
  EXPECT_EQ(machine.Read("C", "AUTOEXEC.BAT"), kAutoexec);
  EXPECT_EQ(machine.Read("C", "CONFIG.SAV"), kOldSav);
  EXPECT_EQ(machine.Read("C", "AUTOEXEC.SAV"), kOldSav);
}

// Room for C:\WILDDEL.Y and a few bytes more: the new file does not fit.
void DiskFull(pc::machine::DriveFaults& f) { f.fullAfter = 10; }
// The expected message names the boot file that could not be opened, not WILDDEL.Y, although that
// cannot be written on such a drive either.
void NotReady(pc::machine::DriveFaults& f) { f.notReady = true; }

// Failures to write surface at fclose because the short text stays in the stream's buffer until
// then. With the disk full after 10 bytes, the 3 of WILDDEL.Y leave 7, less than the first line of
// either new file. A read error must not pass for the end of the file, or a shortened copy would
// replace the original. The fault lists name paths without the drive letter.
INSTANTIATE_TEST_SUITE_P(
    Machine, FaultTest,
    testing::Values(
        FaultCase{"ConfigDiskFull", false, DiskFull, "bootmend.exe: error in fclose of C:\\CONFIG.TMP", 2},
        FaultCase{"AutoexecDiskFull", true, DiskFull,
                  "bootmend.exe: error in fclose of C:\\autoexec.TMP", 255},
        FaultCase{"ConfigChangeListFails", false,
                  [](pc::machine::DriveFaults& f) { f.failWrite = {"\\CONFIG.CHG"}; },
                  "bootmend.exe: error in fclose of C:\\CONFIG.CHG", 2},
        FaultCase{"AutoexecWriteFails", true,
                  [](pc::machine::DriveFaults& f) { f.failWrite = {"\\AUTOEXEC.TMP"}; },
                  "bootmend.exe: error in fclose of C:\\autoexec.TMP", 255},
        FaultCase{"ConfigReadFails", false,
                  [](pc::machine::DriveFaults& f) { f.failRead = {"\\CONFIG.SYS"}; },
                  "bootmend.exe: error in fgets() of config.sys", 2},
        FaultCase{"AutoexecReadFails", true,
                  [](pc::machine::DriveFaults& f) { f.failRead = {"\\AUTOEXEC.BAT"}; },
                  "bootmend.exe: error in fgets() of autoexec.bat", 255},
        // A drive that does not answer is no reason to write a fresh file.
        FaultCase{"ConfigNotReady", false, NotReady, "bootmend.exe: error in fopen of C:\\CONFIG.SYS", 2},
        FaultCase{"AutoexecNotReady", true, NotReady,
                  "bootmend.exe: error in fopen of C:\\autoexec.bat", 255}),
    [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// A read-only backup cannot be replaced, so nothing is renamed.
TEST(Faults, ReadOnlyBackupStopsTheSwap) {
  for (const bool autoexec : {false, true}) {
    TempMachine machine;
    machine.Write("C", "CONFIG.SYS", kConfig);
    machine.Write("C", "AUTOEXEC.BAT", kAutoexec);
    machine.Write("C", "CONFIG.SAV", kOldSav);
    machine.Write("C", "AUTOEXEC.SAV", kOldSav);
    const char* backup = autoexec ? "C:\\AUTOEXEC.SAV" : "C:\\CONFIG.SAV";
    // DOS refuses to delete a read-only file. Removing the old backup comes before both renames,
    // so failing there leaves the boot file under its own name.
    ASSERT_EQ(pc::dos::SetAttributes(backup, pc::dos::kAttrReadOnly), pc::dos::kOk);
    const test::Ending ending =
        autoexec ? RunBootmend({"a", "386", "5", "none"}) : RunBootmend({"386", "5", "none"});
    EXPECT_EQ(ending.console, autoexec ? "bootmend.exe: error in remove of c:\\autoexec.sav\r\n"
                                       : "bootmend.exe: error in remove of c:\\config.sav\r\n");
    EXPECT_EQ(ending.exitCode, autoexec ? 255 : 2);
    EXPECT_EQ(machine.Read("C", "CONFIG.SYS"), kConfig);
    EXPECT_EQ(machine.Read("C", "AUTOEXEC.BAT"), kAutoexec);
    // The backup itself must survive too, with the text of the earlier run.
    EXPECT_EQ(machine.Read("C", autoexec ? "AUTOEXEC.SAV" : "CONFIG.SAV"), kOldSav);
  }
}

// The new file cannot take its place: the boot file comes back from the backup.
TEST(Faults, FailedSecondRenameBringsTheBootFileBack) {
  // CONFIG.TMP is deliberately absent: the boot file can be renamed to the backup, but the rename
  // of the new file then finds no source. There is no old backup either, which must not count as
  // an error.
  TempMachine machine;
  machine.Write("C", "CONFIG.SYS", kConfig);
  const auto ending = test::RunToEnd([] {
    // The names are given as new file, boot file and backup; the 2 is the exit code for a failure.
    PutInPlace({"c:\\config.tmp", "c:\\config.sys", "c:\\config.sav"}, 2);
  });
  ASSERT_TRUE(ending);
  EXPECT_EQ(ending->console, "bootmend.exe: error in rename of c:\\config.tmp to c:\\config.sys\r\n");
  EXPECT_EQ(ending->exitCode, 2);
  EXPECT_EQ(machine.Read("C", "CONFIG.SYS"), kConfig);
  // The boot file is brought back by renaming, not copying, so no backup is left over.
  EXPECT_FALSE(machine.Exists("C", "CONFIG.SAV"));
}

}  // namespace
}  // namespace bootmend
