// GetQuedFiles when the machine fails it: a target drive that is not ready, the user who quits at
// the prompt for the next disk in the middle of a member, and a run that ends while the disk that
// holds the half-written target is out.
#include <gtest/gtest.h>

#include <filesystem>

#include "meridune/library/copy_executor.h"
#include "meridune/library/install_log.h"
#include "meridune/library/member_copy.h"
#include "meridune/screen/main_screen.h"
#include "meridune/script/windowing_state.h"
#include "meridune/screen/critical_error.h"
#include "meridune/system/file_switches.h"
#include "platform/machine/machine.h"
#include "tests/library/library_fixture.h"

namespace meridune::test {
namespace {

std::string Bytes(std::size_t size, char seed) {
  std::string s(size, ' ');
  for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>(seed + i % 31);
  return s;
}

class CopyFaultTest : public LibraryTest {
 protected:
  // BIG.DAT spans the two disks of floppy A:, whose first disk is in the drive; the library is
  // opened from it. Only the first disk carries its DISK.ID unless both are asked for.
  void OpenTwoDiskLibrary(bool bothDiskIds) {
    kit::LibrarySpec spec;
    spec.libraryName = "Two disks";
    spec.useDiskId = 1;
    spec.members = {Member("BIG.DAT", Bytes(40000, 'a'))};
    spec.volumes = {{"Disk One", "", 20000}, {"Disk Two", "", 0}};
    pc.AddFloppy('A', {"d1", "d2"});
    BuildDriveMap();
    WriteLibrary(spec, "SET", {"d1", "d2"});
    pc.Write("d1", "DISK.ID", kit::DiskIdText(spec, 1));
    if (bothDiskIds) pc.Write("d2", "DISK.ID", kit::DiskIdText(spec, 2));
    RunSettings.InstallFromDrive = 'A';
    LibraryState.LibraryFilePath = "A:\\SET.001";
    OpenLibrary();
  }
};

TEST_F(CopyFaultTest, ATargetDriveThatIsNotReadyEndsTheRun) {
  kit::LibrarySpec spec;
  spec.libraryName = "Faults";
  spec.members = {Member("A.TXT", "a")};
  WriteLibrary(spec, "LIB.PVL", {"C"});
  pc.AddFixed('E', "E");
  Reconfigure([](pc::machine::MachineConfig& m) { m.drives[4]->faults.notReady = true; });
  pc::dos::SetCriticalErrorHandler([](const pc::dos::CriticalError&) { return pc::dos::CriticalAnswer::kFail; });
  RunSettings.InstallFromDrive = 'C';
  LibraryState.LibraryFilePath = "C:\\LIB.PVL";
  OpenLibrary();
  Keys = {'Y', 'Y'};
  const std::optional<int> end = RunLines({"[InstallationDirectory] := C:\\APP", "QueAllFiles to E:\\X", "GetQuedFiles"});
  EXPECT_TRUE(end.has_value());
  EXPECT_NE(console.find("creating a binary file"), std::string::npos) << console;
  EXPECT_FALSE(std::filesystem::exists(pc.Host("E/X/A.TXT")));
  EXPECT_EQ(QueueState.QueuedCount, 1);  // still counted: the closing reminder names it
}

TEST_F(CopyFaultTest, QuittingAtTheNextDisksPromptLeavesThePreviousFile) {
  OpenTwoDiskLibrary(true);
  pc.Write("C", "APP/BIG.DAT", "previous");
  // The first disk is declared; at the prompt for the second, Ctrl-X and yes.
  Keys = {24, 'Y'};
  EXPECT_EQ(RunLines({"[InstallationDirectory] := C:\\APP", "Logging ON", "SetCurrentMediaTo 1",
                      "QueAllFiles always noinquiry", "GetQuedFiles"}),
            0);
  bool prompted = false;
  for (const std::string& s : screens) prompted |= s.find("Please insert the Disk Two") != std::string::npos;
  EXPECT_TRUE(prompted);
  EXPECT_EQ(pc.Read("C", "APP/BIG.DAT"), "previous");
  EXPECT_EQ(TemporaryFilesIn("C/APP"), std::vector<std::string>{});
  EXPECT_EQ(pc.Read("C", "APP/LOGFILE"), "==========\r\nC:\\APP\\BIG.DAT\r\n     User Aborted\r\n");
}

// The target is on the floppy that the library spans: at the prompt for its second disk the door
// is opened and the keys run out. Clearing away the half-written file meets the open door, whose
// box ends the run a second time: the run still ends once, with its code.
TEST_F(CopyFaultTest, ARunThatEndsWhileTheTargetsDiskIsOutEndsOnce) {
  OpenTwoDiskLibrary(false);
  InstallCriticalErrorHandler();
  InitWindowing();  // the door's box is shown only once the windows are up
  bool doorOpened = false, doorBox = false;
  onWait = [&](int) {
    const std::string& screen = screens.back();
    doorBox |= screen.find("Please close drive A's door") != std::string::npos;
    if (!doorOpened && screen.find("Please insert the Disk Two") == std::string::npos) return;
    if (!doorOpened) pc::machine::InsertDisk('A', -1);
    doorOpened = true;
    pc::EndProgram(pc::bios::kExitKeysRanOut);
  };
  EXPECT_EQ(RunLines({"[InstallationDirectory] := A:\\APP", "SetCurrentMediaTo 1", "QueAllFiles always noinquiry",
                      "GetQuedFiles"}),
            pc::bios::kExitKeysRanOut);
  WindowingUp = false;
  EXPECT_TRUE(doorOpened);
  EXPECT_TRUE(doorBox);
}

TEST_F(CopyFaultTest, WithoutAnInstallationDirectoryTheUserChoosesOne) {
  kit::LibrarySpec spec;
  spec.libraryName = "Choice";
  spec.defaultDirectory = "BRIM";
  spec.members = {Member("A.TXT", "a")};
  WriteLibrary(spec, "LIB.PVL", {"C"});
  RunSettings.InstallFromDrive = 'C';
  LibraryState.LibraryFilePath = "C:\\LIB.PVL";
  OpenLibrary();
  // The drive menu offers C:, the directory prompt proposes C:\BRIM: Enter takes both.
  Keys = {13, 13};
  ASSERT_EQ(RunLines({"QueAllFiles", "GetQuedFiles"}), std::nullopt) << console;
  EXPECT_EQ(SystemValues.InstallationDirectory, "C:\\BRIM");
  EXPECT_EQ(pc.Read("C", "BRIM/A.TXT"), "a");
}

}  // namespace
}  // namespace meridune::test
