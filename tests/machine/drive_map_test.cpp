// The drive map over machine files: every drive kind, old and new DOS, the inference rules, the
// phantom letter, the single-floppy owner, DIGICARD, and the per-drive queries.
#include <string>
#include <vector>

#include "meridune/machine/drive_queries.h"
#include "tests/support/machine_fixture.h"

using namespace meridune;

namespace {

using DriveMapTest = MachineFile;

constexpr const char* kFloppyA = "[drive.A]\nkind = \"floppy\"\nroot = \"a\"\n";
// No kind is given, and the map still shows C: as a fixed disk (C22).
constexpr const char* kFixedC = "[drive.C]\nroot = \"c\"\n";

// Builds one drive section, with the letter in lower case as its folder: Drive('D', "ram") gives
// [drive.D] with root "d". The extra lines come last, while that section is still open, so they
// must not start with another section's key.
std::string Drive(char letter, const char* kind, const char* extra = "") {
  return std::string("[drive.") + letter + "]\nkind = \"" + kind + "\"\nroot = \"" +
         static_cast<char>(letter - 'A' + 'a') + "\"\n" + extra;
}

// Each map entry is a letter and two digits. The first is 0 for a dropped drive, 1 for present but
// unclassified, 2 for a classified local drive and 3 for a remote one; the second is the medium, 1
// removable, 2 fixed and 0 unknown. "A21 C22 D12" therefore reads as a floppy, a hard disk and an
// unclassified drive taken as fixed.
TEST_F(DriveMapTest, DriveKindsAndVersions) {
  struct Case {
    const char* name;
    std::string machine;
    const char* map;
    // Present counts the entries whose first digit is not 0, remote those with a 3. "A21 C22 D10
    // F30" gives 4 and 1.
    int present, remote;
  };
  // Rows that set current_drive or another version write their own [dos] section instead of using
  // these, so that no machine text has the section twice.
  const std::string dos330 = "[dos]\nversion = \"3.30\"\n";
  const std::string dos500 = "[dos]\nversion = \"5.00\"\n";
  const std::vector<Case> cases = {
      {"one floppy and a hard disk", dos330 + kFloppyA + kFixedC, "A21 C22", 2, 0},
      {"two floppies of every format",
       dos500 + Drive('A', "floppy", "format = \"360K\"\n") + Drive('B', "floppy", "format = \"1.2M\"\n") + kFixedC,
       "A21 B21 C22", 3, 0},
      {"floppies only", "[dos]\ncurrent_drive = \"A\"\n" + Drive('A', "floppy", "format = \"720K\"\n") +
                            Drive('B', "floppy"), "A21 B21", 2, 0},
      {"DOS 3.00 selects each drive", "[dos]\nversion = \"3.00\"\n" + std::string(kFloppyA) + kFixedC + Drive('D', "ram"),
       "A21 C22 D22", 3, 0},
      {"DOS 2.11 too", "[dos]\nversion = \"2.11\"\n" + std::string(kFloppyA) + kFixedC, "A21 C22", 2, 0},
      {"RAM drive", dos500 + kFloppyA + kFixedC + Drive('D', "ram"), "A21 C22 D22", 3, 0},
      {"Bernoulli drive", dos500 + kFloppyA + kFixedC + Drive('D', "bernoulli"), "A21 C22 D21", 3, 0},
      {"substituted drive", dos500 + kFloppyA + kFixedC + Drive('S', "subst", "subst = \"C\"\n"), "A21 C22 S12", 3, 0},
      // A driver without IOCTL: present, not classified, and its medium inferred.
      {"no IOCTL", dos500 + kFloppyA + kFixedC + Drive('D', "noioctl"), "A21 C22 D12", 3, 0},
      // A network drive switches the inference off: the unclassified drive keeps media 0.
      {"network drive", dos500 + kFloppyA + kFixedC + Drive('D', "noioctl") + Drive('F', "network"),
       "A21 C22 D10 F30", 4, 1},
      {"CD-ROM drive", dos500 + kFloppyA + kFixedC + Drive('E', "cdrom"), "A21 C22 E30", 3, 1},
      {"4409h error 1", dos500 + kFloppyA + kFixedC + "[ioctl]\nD_4409 = \"carry ax=0001\"\n", "A21 C22 D12", 3, 0},
      {"4409h other error", dos500 + kFloppyA + kFixedC + "[ioctl]\nD_4409 = \"carry ax=0005\"\n", "A21 C22", 2, 0},
      {"failing 4408h is not fixed", dos500 + kFloppyA + kFixedC + Drive('F', "network") +
                                         "[ioctl]\nC_4408 = \"carry ax=0001\"\n", "A21 C20 F30", 3, 1},
      // The phantom answer on E: drops E: and every later drive that is not removable.
      {"phantom letter", dos500 + kFloppyA + kFixedC + Drive('F', "fixed") + Drive('G', "bernoulli") +
                             "[ioctl]\nE_4409 = \"phantom\"\n", "A21 C22 F02 G21", 3, 0},
      // One floppy under two letters, last used as B:: B: takes A:'s entry.
      {"single floppy used as B:", dos500 + kFloppyA + kFixedC + "[ioctl]\nA_440E = \"ax=0002\"\nB_440E = \"ax=0002\"\n",
       "A01 B21 C22", 2, 0},
      {"current drive D:", "[dos]\ncurrent_drive = \"D\"\n" + std::string(kFloppyA) + kFixedC + Drive('D', "fixed"),
       "A21 C22 D22", 3, 0},
  };
  // Load comes before Detect in each round, since detection works on the machine that was loaded
  // last.
  for (const Case& c : cases) {
    Load(c.machine);
    Detect();
    EXPECT_EQ(MapText(), c.map) << c.name;
    EXPECT_EQ(DriveCounts.PresentDriveCount, c.present) << c.name;
    EXPECT_EQ(DriveCounts.RemoteDriveCount, c.remote) << c.name;
    // The answer follows the remote count, so a CD-ROM drive alone also reports a network.
    EXPECT_EQ(IsNetworkPresent(), c.remote ? 1 : 0) << c.name;
    // Detection may select drives one after the other, as the DOS 3.00 row does, and has to put
    // the old current drive back. DOS counts drives from 0, hence the subtraction of 'A'.
    EXPECT_EQ(pc::dos::GetCurrentDrive(), pc::machine::Machine().dos.currentDrive - 'A') << c.name;
  }
}

TEST_F(DriveMapTest, FloppyCountComesFromTheEquipmentWord) {
  Load(std::string(kFloppyA) + kFixedC);
  Detect();
  EXPECT_EQ(DriveCounts.FloppyCount, 1);
  Load(std::string(kFloppyA) + Drive('B', "floppy") + kFixedC);
  Detect();
  EXPECT_EQ(DriveCounts.FloppyCount, 2);
  // An equipment word without floppies, on a machine that has no A: section either. The count is
  // 0, yet A: stays in the map as a removable entry that is not present.
  Load(std::string("[hardware]\nequipment_word = \"0020\"\n") + kFixedC);
  Detect();
  EXPECT_EQ(DriveCounts.FloppyCount, 0);
  EXPECT_EQ(MapText(), "A01 C22");  // A: is taken as removable whatever DOS said
}

TEST_F(DriveMapTest, DigicardProbeDropsFailingDrivesWithoutAPopup) {
  // D: never becomes ready, while E: does after some failures. The probe has to drop the first and
  // keep the second.
  Load(std::string("[hardware]\ndigicard = true\n") + kFloppyA + kFixedC +
       Drive('D', "fixed", "not_ready = true\n") + Drive('E', "fixed", "not_ready = true\nready_after = 3\n"));
  // The handler must be in place before detection, because the probe's failures arrive through it.
  InstallCriticalErrorHandler();
  // The diagnostic run makes the probe print its findings, which the console checks below compare
  // word for word.
  RunSettings.DiagnosticRun = 1;
  std::string console = Detect();
  // D: loses its first digit but keeps its medium. E: stays complete, although its line in the
  // trace also reports a critical error: the free-space result decides, not the error flag.
  EXPECT_EQ(MapText(), "A21 C22 D02 E22");  // D: dropped
  EXPECT_NE(console.find("\nDIGICARD is present\n\n*----- DIGICARD DETECTION LOOP -----*\n"), std::string::npos);
  EXPECT_NE(console.find("\nDrive A is  FLOPPY\nDrive B is  ABSENT\nDrive C is   Freespace test = PASSED; "
                         "Critical Error = 0\nDrive D is \n  Freespace test = FAILED; Critical Error = 1\n"
                         "Drive E is   Freespace test = PASSED; Critical Error = 1"),
            std::string::npos)
      << console;
  // The probe turns the popup off for its own duration and has to turn it on again, or later disk
  // errors would go unseen by the user.
  EXPECT_EQ(CriticalErrorState.PopupEnabled, 1);

  // Every critical error of the probe comes while the popup is off.
  std::vector<int> popupAtError;
  // Takes the place of the installed handler and notes the popup state at the moment of each
  // error. The lambda holds a reference to a local vector, so it has to be removed before the test
  // returns.
  pc::dos::SetCriticalErrorHandler([&](const pc::dos::CriticalError&) {
    popupAtError.push_back(CriticalErrorState.PopupEnabled);
    return pc::dos::CriticalAnswer::kFail;
  });
  // A fresh profile lets the second detection start without the results of the first.
  HardwareProfile = HardwareProfileRecord{};
  Detect();
  // The vector must hold exactly one 0: a single error came in, and the popup was off at that
  // time.
  EXPECT_EQ(popupAtError, std::vector<int>{0});
  EXPECT_EQ(CriticalErrorState.PopupEnabled, 1);
  pc::dos::SetCriticalErrorHandler({});
}

TEST_F(DriveMapTest, DriveQueries) {
  Load("[dos]\nversion = \"3.30\"\n" + std::string(kFloppyA) + kFixedC + Drive('B', "floppy", "format = \"360K\"\n") +
       Drive('D', "bernoulli", "total = \"20M\"\n") + Drive('E', "ram", "total = \"1M\"\n") + Drive('F', "network") +
       Drive('G', "cdrom") + Drive('H', "fixed"));
  Detect();
  struct Case {
    const char* drive;
    int cdrom, bernoulli, ram;
  };
  // Lower-case letters and a trailing colon are accepted; Z is a valid letter without a drive. The
  // last row holds strings whose first character is no letter, among them an empty one and a byte
  // above 127, which would be negative in a signed char.
  const std::vector<Case> cases = {
      {"A", 0, 0, 0}, {"b", 0, 0, 0}, {"C", 0, 0, 0}, {"d:", 0, 1, 0}, {"e", 0, 0, 1},
      {"F", 0, 0, 0}, {"g", 1, 0, 0}, {"H", 0, 0, 0}, {"Z", 0, 0, 0},
      // No drive letter at all: nothing, and nothing read outside the map.
      {"[", 0, 0, 0}, {"~", 0, 0, 0}, {"", 0, 0, 0}, {"\xC1", 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsCdromDrive(c.drive), c.cdrom) << c.drive;
    EXPECT_EQ(IsBernoulliDrive(c.drive), c.bernoulli) << c.drive;
    EXPECT_EQ(IsRamDrive(c.drive), c.ram) << c.drive;
  }
  // The entry is found by letter minus 'A' whatever the case, so 'c' gives index 2, and the
  // pointer is to the map itself and not to a copy.
  EXPECT_EQ(DriveMapEntryOf('c'), &DriveMap[2]);
  // '{' follows 'z' directly in ASCII, so it catches a range check that is one too wide.
  EXPECT_EQ(DriveMapEntryOf('{'), nullptr);
  EXPECT_EQ(GetCurrentDriveLetter(), 'C');
  // These queries number the drives from 1 for A:, so 26 is Z: and 15 is O:. Neither exists, and
  // both give 0 instead of an error value.
  EXPECT_EQ(GetDriveFreeSpace(26), 0);
  EXPECT_EQ(GetDriveTotalSpace(15), 0);
  // Drive 2 is B:, a 360K floppy. Its 368640 bytes less 12 sectors of 512 for the boot sector,
  // FATs and root directory leave 362496.
  EXPECT_EQ(GetDriveTotalSpace(2), 362496);
}

TEST_F(DriveMapTest, VolumeLabels) {
  // The label line lands in drive C's section because kFixedC ends with that section still open.
  Load(std::string(kFixedC) + "label = \"SYSTEM DISK\"\n" + Drive('D', "fixed", "label = \"disk1\"\n") + Drive('E', "fixed"));
  // The string works both ways: the drive letter goes in and the label comes back in its place, so
  // it has to be set again before each call.
  std::string text = "C";
  EXPECT_EQ(GetVolumeLabel(text), 0);
  // A label is stored like a file name of 8 and 3 characters, so one longer than 8 gets a dot
  // after the eighth, even in the middle of a word. "DISK1" below is short enough to stay without
  // one.
  EXPECT_EQ(text, "SYSTEM D.ISK");
  text = "d";
  EXPECT_EQ(GetVolumeLabel(text), 0);
  EXPECT_EQ(text, "DISK1");
  text = "E";
  // A drive without a label reports a failure and also clears the string, so the letter passed in
  // is not mistaken for a label.
  EXPECT_NE(GetVolumeLabel(text), 0);
  EXPECT_EQ(text, "");
}

}  // namespace
