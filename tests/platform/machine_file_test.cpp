// The machine file, the default machine, --drive words and the state file.
#include <gtest/gtest.h>

#include "platform/dos/dos.h"
#include "platform/machine/machine.h"
#include "platform/machine/settings.h"
#include "tests/support/temp_machine.h"

using namespace pc::machine;

namespace {

// A folder with a machine file in it; the machine is put back to the default afterwards.
class MachineFile : public ::testing::Test {
 protected:
  // Replaces the one machine.toml in the temporary folder and returns its host path, so a test can
  // call it in a loop. Relative roots in the text, such as "disks/1", are looked up from that
  // folder.
  std::string Write(const std::string& text) {
    pc.Write("", "machine.toml", text);
    return pc.Host("machine.toml");
  }
  // gtest builds a new fixture object for each test, so folders and drives made in one test are
  // not there in the next.
  TempMachine pc;
};

// Loads one file with many sections and reads it back two ways: as typed fields through Machine()
// and as text through Setting().
TEST_F(MachineFile, SectionsAndRawSettings) {
  // The folders must be there before the load, because a drive whose root is not a folder is
  // refused.
  std::filesystem::create_directories(pc.Host("c"));
  std::filesystem::create_directories(pc.Host("disks/1"));
  std::filesystem::create_directories(pc.Host("disks/2"));
  std::string path = Write(R"(
[dos]
version = "3.30"
boot_drive = "C"
country = 1
current_drive = "C"
[environment]
PATH = 'C:\DOS'
COMSPEC = 'C:\COMMAND.COM'
windir = 'C:\WINDOWS'
[hardware]
cpu = "80486"
video = "VGA"
floppy_drives = 2
netware = true
[drive.A]
disks = ["disks/1", { root = "disks/2", label = "DISK 2", write_protected = true }]
format = "720K"
[drive.C]
root = "c"
free = "40M"
label = "SYSTEM DISK"
[programs]
"MENUGRAFT.EXE" = "menugraft"
)");
  std::string error;
  ASSERT_TRUE(LoadMachineFile(path, error)) << error;
  const MachineConfig& m = Machine();
  EXPECT_EQ(m.dos.major, 3);
  EXPECT_EQ(m.dos.minor, 30);
  ASSERT_EQ(m.environment.size(), 3u);  // in the file's order
  EXPECT_EQ(m.environment[0].first, "PATH");
  EXPECT_EQ(m.environment[2].first, "windir");
  // The lookup ignores case, while the stored name keeps the spelling of the file: "windir" above
  // is found as "WINDIR".
  EXPECT_EQ(EnvironmentValue("WINDIR").value_or(""), "C:\\WINDOWS");
  ASSERT_TRUE(m.drives[0]);
  // The [drive.A] section gives no kind, yet the drive comes out as a floppy.
  EXPECT_EQ(m.drives[0]->kind, DriveKind::kFloppy);
  EXPECT_EQ(m.drives[0]->format, FloppyFormat::k720K);
  // An entry of disks may be a bare folder or a table with root, label and write_protected; the
  // file has one of each.
  ASSERT_EQ(m.drives[0]->disks.size(), 2u);
  EXPECT_TRUE(m.drives[0]->disks[1].writeProtected);
  EXPECT_EQ(m.drives[0]->disks[1].label, "DISK 2");
  // The M suffix counts in units of 1 << 20, so "40M" is 41,943,040 bytes.
  EXPECT_EQ(m.drives[2]->freeBytes.value_or(0), 40u << 20);
  // The file says just "c"; the stored root is the full host path.
  EXPECT_EQ(m.drives[2]->disks[0].root, pc.Host("c"));
  EXPECT_EQ(Setting("hardware", "video").value_or(""), "VGA");
  // Setting() hands back text whatever type the file used: the number 2 becomes "2" and the
  // boolean becomes "true".
  EXPECT_EQ(Setting("hardware", "floppy_drives").value_or(""), "2");
  EXPECT_EQ(Setting("hardware", "netware").value_or(""), "true");
  EXPECT_EQ(Setting("drive.C", "label").value_or(""), "SYSTEM DISK");
  EXPECT_EQ(Setting("programs", "MENUGRAFT.EXE").value_or(""), "menugraft");
  EXPECT_EQ(pc::dos::GetDosVersion().minor, 30);
  // The boot drive is counted from 1, so C is 3 here although it sits at index 2 in drives.
  EXPECT_EQ(pc::dos::GetBootDrive(), 3);
}

// Each text has one fault, and the message must contain the given piece. The label "TWELVE CHARS"
// is 12 characters with its space, one over the limit of 11.
TEST_F(MachineFile, ErrorsSayWhere) {
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"[dos]\nversion = \"five\"\n", "[dos] version"},
      {"[drive.C]\nroot = \"nowhere\"\n", "no folder"},
      {"[drive.C]\nkind = \"tape\"\nroot = \".\"\n", "unknown drive kind tape"},
      {"[drive.CC]\nroot = \".\"\n", "not a drive letter"},
      {"[drive.C]\nroot = \".\"\nlabel = \"TWELVE CHARS\"\n", "11 characters"},
      {"[drive.C]\nkind = \"fixed\"\n", "needs a root"},
      {"[dos\n", "machine.toml:1"},
      {"[drive.B]\nunit_of = \"A\"\n", "unit_of: no floppy drive A"},
      {"[dos]\ncountry = 999\n", "no data for country 999"},
  };
  for (const auto& c : cases) {
    // A new string each round, so a message left by an earlier case cannot satisfy the search.
    std::string error;
    EXPECT_FALSE(LoadMachineFile(Write(c.text), error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(LoadMachineFile(pc.Host("missing.toml"), error));
}

// The file is checked whole: each fault names the file, the line and the key, and says what the
// key takes (or the known key it is near).
TEST_F(MachineFile, EveryKeyIsCheckedWithFileLineAndWhatIsAllowed) {
  // With this folder present, the cases that use root = "c" can fail only for the key they are
  // about, not for a missing folder.
  std::filesystem::create_directories(pc.Host("c"));
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"[bogus]\nx = 1\n", "machine.toml:1: [bogus]: unknown section; the sections are dos, environment"},
      {"[dso]\nversion = \"5.00\"\n", "machine.toml:1: [dso]: unknown section; did you mean [dos]?"},
      {"colour = 1\n", "machine.toml:1: colour is a key outside every section"},
      {"[hardware]\ncpu = \"80386\"\ncolour = \"red\"\n",
       "machine.toml:3: [hardware] colour: unknown key colour; the known keys are cpu, coprocessor,"},
      {"[hardware]\nvidoe = \"VGA\"\n", "machine.toml:2: [hardware] vidoe: unknown key vidoe (did you mean video?)"},
      {"[dos]\nnetwrae = true\n", "[dos] netwrae: unknown key netwrae; the known keys are version,"},
      {"[drive.C]\nroot = \"c\"\nlabl = \"X\"\n", "machine.toml:3: [drive.C] labl: unknown key labl (did you mean label?)"},
      {"[dos]\nversion = 5\n", "machine.toml:2: [dos] version: expected \"major.minor\" such as \"3.30\""},
      {"[dos]\nversion = \"9.99\"\n", "[dos] version: expected \"major.minor\" such as \"3.30\" or \"5.00\": DOS 2.00 to 8.00"},
      {"[dos]\nversion = \"5.000\"\n", "[dos] version: expected"},
      {"[dos]\nversion = \"1.25\"\n", "[dos] version: expected"},
      {"[dos]\nversion = \"21.00\"\n", "[dos] version: expected"},
      {"[environment]\nCOMSPEC = 'C:\\COMMAND.COM'\nPATH = 5\n", "machine.toml:3: [environment] PATH: expected a text in quotes"},
      {"[programs]\n\"X.EXE\" = true\n", "machine.toml:2: [programs] X.EXE: expected a text in quotes"},
      {"[hardware]\ncpu = \"Z80\"\n", "machine.toml:2: [hardware] cpu: expected one of 8086, 8088, 80186, 80188, 80286, 80386, 80486"},
      {"[hardware]\nvideo = \"SVGA\"\n", "[hardware] video: expected one of MDA, HGC"},
      {"[hardware]\nems = \"yes\"\n", "[hardware] ems: expected true or false"},
      {"[hardware]\nequipment_word = \"12G\"\n", "[hardware] equipment_word: expected hexadecimal digits"},
      {"[hardware]\nbase_memory = -1\n", "[hardware] base_memory: expected a whole number"},
      {"[hardware]\nems_version = \"four\"\n", "[hardware] ems_version: expected a version text"},
      {"[clock]\nstart = \"yesterday\"\n", "machine.toml:2: [clock] start: expected a date and time"},
      {"[clock]\nmode = \"fast\"\n", "[clock] mode: expected auto, virtual or real"},
      {"[ioctl]\nE4409 = \"carry\"\n", "machine.toml:2: [ioctl] E4409: expected a key such as E_4409"},
      {"[dos]\nboot_drive = \"D\"\n[drive.C]\nroot = \"c\"\n",
       "machine.toml:2: [dos] boot_drive: the machine has no drive D: (its drives: C)"},
      {"[drive.C]\nroot = \"c\"\n[dos]\ncurrent_drive = \"Q\"\n",
       "machine.toml:4: [dos] current_drive: the machine has no drive Q: (its drives: C)"},
      {"[drive.C]\nroot = \"c\"\nkind = \"tape\"\n",
       "machine.toml:3: [drive.C] kind: unknown drive kind tape; the kinds are floppy, fixed, ram"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(LoadMachineFile(Write(c.text), error)) << c.text;
    // The whole message is printed beside the wanted piece, since a mismatch is often just a
    // changed line number or list of keys.
    EXPECT_NE(error.find(c.says), std::string::npos) << c.text << "\n  said: " << error << "\n  wanted: " << c.says;
  }
  std::string error;
  EXPECT_FALSE(LoadMachineFile(pc.Host("missing.toml"), error));
  EXPECT_NE(error.find("missing.toml: cannot be read"), std::string::npos) << error;
}

// The accepting side of the key checks: values here must load, and some are read back to show the
// form in which they are kept.
TEST_F(MachineFile, KnownKeysTakeTheirValues) {
  std::filesystem::create_directories(pc.Host("c"));
  std::string error;
  ASSERT_TRUE(LoadMachineFile(Write(R"([dos]
version = "7.10"
boot_drive = "C"
cdrom_extensions = true
[hardware]
cpu = "80286"
video = "hgc+"
ems = true
ems_status = 132
crt_port = "3B4"
display_combination = "none"
base_memory = 512
[clock]
mode = "virtual"
start = "1996-10-07 09:30"
[ioctl]
C_4409 = "dx=1000"
[drive.C]
root = "c"
)"), error)) << error;
  EXPECT_EQ(Machine().dos.major, 7);
  // Numbers are kept as hexadecimal text: 132 is 8 * 16 + 4, hence "84". The quoted crt_port below
  // is already such text and stays as written.
  EXPECT_EQ(Setting("hardware", "ems_status").value_or(""), "84");  // a number in the file is its value
  EXPECT_EQ(Setting("hardware", "crt_port").value_or(""), "3B4");
  EXPECT_EQ(Setting("ioctl", "C_4409").value_or(""), "dx=1000");
  EXPECT_EQ(Setting("dos", "cdrom_extensions").value_or(""), "true");
  // Both ends of what is taken: 10.10 and 20.30 load although they lie above 8.00, while the test
  // before refuses 9.99 and 21.00. The last entry has no quotes, so a bare number with a fraction
  // is taken too, unlike the whole number 5.
  for (const char* version : {"\"2.11\"", "\"8.00\"", "\"10.10\"", "\"20.30\"", "6.22"}) {
    EXPECT_TRUE(LoadMachineFile(Write(std::string("[dos]\nversion = ") + version + "\n"), error)) << error;
  }
}

// The minor version is two decimal digits, filled up on the right: "3.1" means 3.10 and gives 10,
// not 1, while "2.11" gives 11 as it stands.
TEST_F(MachineFile, VersionMinorIsRaw) {
  struct Case {
    // The value exactly as it goes into the file, quotes included, so that a case can be either a
    // text or a bare number.
    const char* version;
    uint8_t major, minor;
  } cases[] = {{"\"2.11\"", 2, 11}, {"\"3.1\"", 3, 10}, {"\"3.30\"", 3, 30},
               {"\"10.10\"", 10, 10}, {"5.0", 5, 0}, {"\"6.22\"", 6, 22}};
  for (const auto& c : cases) {
    std::string error;
    ASSERT_TRUE(LoadMachineFile(Write(std::string("[dos]\nversion = ") + c.version + "\n"), error))
        << error;
    EXPECT_EQ(Machine().dos.major, c.major) << c.version;
    EXPECT_EQ(Machine().dos.minor, c.minor) << c.version;
  }
}

// A drive word is a letter, an equals sign, a host folder and optionally a comma with a kind.
// Without a kind the letter decides: A becomes a floppy and D a fixed disk.
TEST_F(MachineFile, DriveWords) {
  std::filesystem::create_directories(pc.Host("floppy"));
  std::string error;
  ASSERT_TRUE(AddDriveWord("A=" + pc.Host("floppy"), error)) << error;
  EXPECT_EQ(Machine().drives[0]->kind, DriveKind::kFloppy);
  // The letter may be lower case; "e" lands at index 4, counted from A as 0.
  ASSERT_TRUE(AddDriveWord("e=" + pc.Host("floppy") + ",network", error)) << error;
  EXPECT_EQ(Machine().drives[4]->kind, DriveKind::kNetwork);
  ASSERT_TRUE(AddDriveWord("D=" + pc.Host("floppy"), error)) << error;
  EXPECT_EQ(Machine().drives[3]->kind, DriveKind::kFixed);
  // The word "removable" has no kind of its own here: it gives a floppy drive.
  ASSERT_TRUE(AddDriveWord("B=" + pc.Host("floppy") + ",removable", error)) << error;
  EXPECT_EQ(Machine().drives[1]->kind, DriveKind::kFloppy);
  // Kinds are matched without regard to case, as the list in the message below spells this one
  // "cdrom".
  ASSERT_TRUE(AddDriveWord("F=" + pc.Host("floppy") + ",CDROM", error)) << error;
  EXPECT_EQ(Machine().drives[5]->kind, DriveKind::kCdrom);
  EXPECT_FALSE(AddDriveWord("D=" + pc.Host("floppy") + ",tape", error));
  EXPECT_NE(error.find("unknown drive kind tape; the kinds are floppy, fixed, ram, bernoulli, cdrom, network, "
                       "subst, noioctl, removable"),
            std::string::npos)
      << error;
  // This folder was never created, so the word is refused even though its form is right.
  EXPECT_FALSE(AddDriveWord("D=" + pc.Host("nothing"), error));
  // The last two are faults of form: two letters before the equals sign, then no equals sign at
  // all.
  EXPECT_FALSE(AddDriveWord("DD=x", error));
  EXPECT_FALSE(AddDriveWord("nothing", error));
}

TEST_F(MachineFile, DefaultMachine) {
  UseDefaultMachine();
  EXPECT_EQ(Machine().dos.major, 5);
  EXPECT_EQ(Machine().dos.minor, 0);
  ASSERT_TRUE(Machine().drives[2]);
  EXPECT_EQ(Machine().drives[2]->kind, DriveKind::kFixed);
  // The default drive C is the folder named C under the directory the process was started in or
  // has since changed to, so the result depends on where the test runs.
  EXPECT_EQ(Machine().drives[2]->disks[0].root, (std::filesystem::current_path() / "C").string());
  // The current drive is counted from 0, so 2 is C, unlike the boot drive, which is counted from
  // 1.
  EXPECT_EQ(pc::dos::GetCurrentDrive(), 2);
  // Setting() answers for the default machine too, though no file was loaded, and writes the minor
  // version 0 with two digits.
  EXPECT_EQ(Setting("dos", "version").value_or(""), "5.00");
  // COMSPEC names a file there, which the program table runs as the command processor.
  std::uint8_t attributes = 0;
  EXPECT_EQ(pc::dos::GetAttributes("C:\\COMMAND.COM", attributes), pc::dos::kOk);
}

// Sets a current drive, a directory and a disk index, saves them, clears the memory and loads them
// back.
TEST_F(MachineFile, StateTravels) {
  // Two disks, so that index 1 set below names a disk the drive really has.
  pc.AddFloppy('A', {"d1", "d2"});
  ASSERT_EQ(pc::dos::MakeDirectory("C:\\WORK"), 0);
  ASSERT_EQ(pc::dos::ChangeDirectory("C:\\WORK"), 0);
  // C keeps its own current directory while A is the current drive; both must survive the trip.
  pc::dos::SelectDrive(0);
  State().diskIndex[0] = 1;
  std::string error;
  ASSERT_TRUE(SaveMachineState(pc.Host("state"), error)) << error;
  // Without this reset the checks below would pass on values still in memory, even if the load did
  // nothing.
  State() = MachineState{};
  ASSERT_TRUE(LoadMachineState(pc.Host("state"), error)) << error;
  EXPECT_EQ(State().currentDrive, 0);
  // The directory is kept without drive letter or leading backslash: "C:\\WORK" is stored as
  // "WORK" at index 2.
  EXPECT_EQ(State().currentDirectory[2], "WORK");
  EXPECT_EQ(State().diskIndex[0], 1);
  EXPECT_FALSE(LoadMachineState(pc.Host("no-state"), error));
}

}  // namespace
