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
  std::string Write(const std::string& text) {
    pc.Write("", "machine.toml", text);
    return pc.Host("machine.toml");
  }
  TempMachine pc;
};

TEST_F(MachineFile, SectionsAndRawSettings) {
  std::filesystem::create_directories(pc.Host("c"));
  std::filesystem::create_directories(pc.Host("disks/1"));
  std::filesystem::create_directories(pc.Host("disks/2"));
  std::string path = Write(R"(
[dos]
version = "3.30"
boot_drive = "C"
country = 1
current_drive = "C"
netware = true
[environment]
PATH = 'C:\DOS'
COMSPEC = 'C:\COMMAND.COM'
windir = 'C:\WINDOWS'
[hardware]
cpu = "80486"
video = "VGA"
floppies = 2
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
  EXPECT_EQ(EnvironmentValue("WINDIR").value_or(""), "C:\\WINDOWS");
  ASSERT_TRUE(m.drives[0]);
  EXPECT_EQ(m.drives[0]->kind, DriveKind::kFloppy);
  EXPECT_EQ(m.drives[0]->format, FloppyFormat::k720K);
  ASSERT_EQ(m.drives[0]->disks.size(), 2u);
  EXPECT_TRUE(m.drives[0]->disks[1].writeProtected);
  EXPECT_EQ(m.drives[0]->disks[1].label, "DISK 2");
  EXPECT_EQ(m.drives[2]->freeBytes.value_or(0), 40u << 20);
  EXPECT_EQ(m.drives[2]->disks[0].root, pc.Host("c"));
  EXPECT_EQ(Setting("hardware", "video").value_or(""), "VGA");
  EXPECT_EQ(Setting("hardware", "floppies").value_or(""), "2");
  EXPECT_EQ(Setting("dos", "netware").value_or(""), "true");
  EXPECT_EQ(Setting("drive.C", "label").value_or(""), "SYSTEM DISK");
  EXPECT_EQ(Setting("programs", "MENUGRAFT.EXE").value_or(""), "menugraft");
  EXPECT_EQ(pc::dos::GetDosVersion().minor, 30);
  EXPECT_EQ(pc::dos::GetBootDrive(), 3);
}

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
    std::string error;
    EXPECT_FALSE(LoadMachineFile(Write(c.text), error)) << c.text;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
  std::string error;
  EXPECT_FALSE(LoadMachineFile(pc.Host("missing.toml"), error));
}

TEST_F(MachineFile, VersionMinorIsRaw) {
  struct Case {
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

TEST_F(MachineFile, DriveWords) {
  std::filesystem::create_directories(pc.Host("floppy"));
  std::string error;
  ASSERT_TRUE(AddDriveWord("A=" + pc.Host("floppy"), error)) << error;
  EXPECT_EQ(Machine().drives[0]->kind, DriveKind::kFloppy);
  ASSERT_TRUE(AddDriveWord("e=" + pc.Host("floppy") + ",network", error)) << error;
  EXPECT_EQ(Machine().drives[4]->kind, DriveKind::kNetwork);
  ASSERT_TRUE(AddDriveWord("D=" + pc.Host("floppy"), error)) << error;
  EXPECT_EQ(Machine().drives[3]->kind, DriveKind::kFixed);
  EXPECT_FALSE(AddDriveWord("D=" + pc.Host("floppy") + ",tape", error));
  EXPECT_FALSE(AddDriveWord("D=" + pc.Host("nothing"), error));
  EXPECT_FALSE(AddDriveWord("DD=x", error));
  EXPECT_FALSE(AddDriveWord("nothing", error));
}

TEST_F(MachineFile, DefaultMachine) {
  UseDefaultMachine();
  EXPECT_EQ(Machine().dos.major, 5);
  EXPECT_EQ(Machine().dos.minor, 0);
  ASSERT_TRUE(Machine().drives[2]);
  EXPECT_EQ(Machine().drives[2]->kind, DriveKind::kFixed);
  EXPECT_EQ(Machine().drives[2]->disks[0].root, (std::filesystem::current_path() / "C").string());
  EXPECT_EQ(pc::dos::GetCurrentDrive(), 2);
  EXPECT_EQ(Setting("dos", "version").value_or(""), "5.00");
  // COMSPEC names a file there, which the program table runs as the command processor.
  std::uint8_t attributes = 0;
  EXPECT_EQ(pc::dos::GetAttributes("C:\\COMMAND.COM", attributes), pc::dos::kOk);
}

TEST_F(MachineFile, StateTravels) {
  pc.AddFloppy('A', {"d1", "d2"});
  ASSERT_EQ(pc::dos::MakeDirectory("C:\\WORK"), 0);
  ASSERT_EQ(pc::dos::ChangeDirectory("C:\\WORK"), 0);
  pc::dos::SelectDrive(0);
  State().diskIndex[0] = 1;
  std::string error;
  ASSERT_TRUE(SaveMachineState(pc.Host("state"), error)) << error;
  State() = MachineState{};
  ASSERT_TRUE(LoadMachineState(pc.Host("state"), error)) << error;
  EXPECT_EQ(State().currentDrive, 0);
  EXPECT_EQ(State().currentDirectory[2], "WORK");
  EXPECT_EQ(State().diskIndex[0], 1);
  EXPECT_FALSE(LoadMachineState(pc.Host("no-state"), error));
}

}  // namespace
