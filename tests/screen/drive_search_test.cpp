// The search of the drives for a file: the last match of the first drive that has one, a
// directory's own files before its subdirectories, what is never a match or never entered, a
// link loop, and the drive, directory and boxes put back.
#include <gtest/gtest.h>

#include <filesystem>

#include "meridune/screen/drive_search.h"
#include "meridune/screen/window_stack.h"
#include "meridune/machine/directory_tests.h"
#include "tests/system/file_services_fixture.h"

namespace meridune {
namespace {

class DriveSearch : public FileServicesTest {
 protected:
  void SetUp() override {
    FileServicesTest::SetUp();
    machine->Write("C", "A/F.TXT", "a");
    machine->Write("C", "B/F.TXT", "b");
    machine->Write("C", "B/DEEP/G.TXT", "g");
    machine->Write("D", "SUB/H.TXT", "h");
    machine->Write("D", "H.TXT", "root");
    machine->Write("disk1", "FLOPPY.TXT", "f");
    std::uint8_t count = 0;
    SelectDrive(4, count);
    pc::dos::ChangeDirectory("\\SUB");
    SelectDrive(3, count);
    pc::dos::ChangeDirectory("\\A");
  }

  std::string Search(const std::string& name, const std::string& drive = "", bool quiet = true) {
    std::string buffer = name;
    SearchDrivesForFile(buffer, drive, quiet);
    EXPECT_EQ(CurrentPlace(), "C:\\A");
    std::string d;
    pc::dos::GetCurrentDirectory(4, d);
    EXPECT_EQ(d, "SUB");
    EXPECT_EQ(WindowStack.Depth, -1);
    return buffer;
  }
};

TEST_F(DriveSearch, FindsWhereTheFileIs) {
  const struct {
    const char* name;
    const char* file;
    const char* drive;
    const char* found;
  } cases[] = {
      {"the last match in DOS order", "F.TXT", "", "C:\\B"},
      {"deeper down", "g.txt", "", "C:\\B\\DEEP"},
      {"a later drive", "H.TXT", "", "D:\\"},
      {"one drive from its root", "F.TXT", "D:\\", ""},
      {"a bare drive is its root, not its current directory", "H.TXT", "D:", "D:\\"},
      {"from a directory of the drive", "H.TXT", "D:\\SUB", "D:\\SUB"},
      {"a directory that is not there", "H.TXT", "D:\\NOPE", ""},
      {"not on a removable drive", "FLOPPY.TXT", "", ""},
      {"a directory is no file", "DEEP", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Search(c.file, c.drive), c.found) << c.name;
}

TEST_F(DriveSearch, OwnFilesEndTheBranch) {
  machine->Write("C", "F.TXT", "root");
  EXPECT_EQ(Search("F.TXT"), "C:\\");
}

TEST_F(DriveSearch, DirectoriesWithOtherAttributes) {
  // A read-only directory named like the file is still a directory; a hidden directory is not
  // entered.
  std::filesystem::create_directories(machine->Host("C/RO/X.TXT"));
  ASSERT_EQ(pc::dos::SetAttributes("C:\\RO\\X.TXT", pc::dos::kAttrReadOnly | pc::dos::kAttrDirectory), 0);
  machine->Write("C", "HID/Y.TXT", "y");
  ASSERT_EQ(pc::dos::SetAttributes("C:\\HID", pc::dos::kAttrHidden | pc::dos::kAttrDirectory), 0);
  EXPECT_EQ(Search("X.TXT"), "");
  EXPECT_EQ(Search("Y.TXT"), "");
}

TEST_F(DriveSearch, DirectoriesWithMoreBitsAreEntered) {
  // Any entry with the directory bit is a directory to walk, whatever else it carries.
  const struct {
    const char* directory;
    std::uint8_t attributes;
  } cases[] = {
      {"ARC", pc::dos::kAttrArchive | pc::dos::kAttrDirectory},
      {"RO", pc::dos::kAttrReadOnly | pc::dos::kAttrDirectory},
  };
  for (const auto& c : cases) {
    const std::string name = c.directory;
    machine->Write("C", name + "/" + name + ".DAT", "x");
    ASSERT_EQ(pc::dos::SetAttributes("C:\\" + name, c.attributes), 0);
    EXPECT_EQ(Search(name + ".DAT"), "C:\\" + name) << name;
  }
}

TEST_F(DriveSearch, LinkLoopEnds) {
  std::filesystem::create_directories(machine->Host("C/LOOP"));
  std::filesystem::create_directory_symlink("..", machine->Host("C/LOOP/BACK"));
  machine->Write("D", "Z/END.TXT", "z");
  EXPECT_EQ(Search("END.TXT"), "D:\\Z");
}

TEST_F(DriveSearch, WithThePathBoxNothingIsLeftBehind) {
  EXPECT_EQ(Search("F.TXT", "", false), "C:\\B");
  EXPECT_EQ(Search("G.TXT", "C:\\B\\DEEP", false), "C:\\B\\DEEP");
}

TEST_F(DriveSearch, DriveThatCannotBeMadeCurrent) {
  DriveMap[5] = {kDriveLocal, kMediaFixed};  // the map has F:, DOS has not
  Keys({kEnterWord});
  std::string buffer = "NONE.TXT";
  EXPECT_EQ(ScriptErrorOf([&] { SearchDrivesForFile(buffer, "", false); }), 216);
  EXPECT_EQ(CurrentPlace(), "C:\\A");
  EXPECT_EQ(WindowStack.Depth, -1);
}

}  // namespace
}  // namespace meridune
