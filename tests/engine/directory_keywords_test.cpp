// The directory and file keywords on an emulated tree, and the helpers behind them: nothing is
// left changed, neither the tree nor the current drive and directories.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "meridune/machine/directory_tests.h"
#include "platform/dos/dos.h"
#include "tests/support/condition_fixture.h"

namespace meridune::test {
namespace {

// Puts the directory and file conditions to an emulated machine with two drives and checks after
// each answer that asking left no trace. SetUp builds small trees on C: and D: and gives both
// drives a current directory, so relative operands have something to resolve against. The test
// records Tree and Where once, then sends each row through Decide and compares both again. The
// rows share one machine, so a change made by one row would also fail the comparisons of the rows
// after it.
class DirectoryKeywords : public ConditionTest {
 protected:
  void SetUp() override {
    ConditionTest::SetUp();
    LoadMachine("[dos]\ncurrent_drive = \"C\"\n[drive.C]\nroot = \"c\"\n[drive.D]\nroot = \"d\"\n");
    std::filesystem::create_directories(Host("c", "APPS/EMPTY"));
    std::filesystem::create_directories(Host("c", "APPS/HIDDEN"));
    std::filesystem::create_directories(Host("d", "WORK/SUB"));
    std::ofstream(Host("c", "APPS/README.TXT")) << "x";
    std::ofstream(Host("c", "APPS/HIDDEN/SECRET.SYS")) << "x";
    ASSERT_EQ(pc::dos::SetAttributes("C:\\APPS\\HIDDEN\\SECRET.SYS", pc::dos::kAttrHidden | pc::dos::kAttrSystem), 0);
    std::uint8_t count = 0;
    SelectDrive(4, count);
    ASSERT_EQ(pc::dos::ChangeDirectory("\\WORK\\SUB"), 0);
    // C: is selected last because it must end up as the current drive. The paths given to
    // ChangeDirectory here name no drive and so act on the one selected just before.
    SelectDrive(3, count);
    ASSERT_EQ(pc::dos::ChangeDirectory("\\APPS"), 0);
  }

  // Every path below the machine's drive folders.
  std::vector<std::string> Tree() const {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      paths.push_back(entry.path().string());
    // The iterator gives no fixed order, so two lists of an unchanged tree are comparable only
    // when sorted.
    std::sort(paths.begin(), paths.end());
    return paths;
  }

  // Drive and directories as DOS reports them.
  static std::string Where() {
    std::string c, d;
    pc::dos::GetCurrentDirectory(3, c);
    pc::dos::GetCurrentDirectory(4, d);
    // GetCurrentDirectory counts drives from 1, so C: is 3, while GetCurrentDrive counts from 0,
    // so C: is 2 and 'A' + 2 is C.
    return std::string(1, static_cast<char>('A' + pc::dos::GetCurrentDrive())) + " C:\\" + c + " D:\\" + d;
  }
};

TEST_F(DirectoryKeywords, AnswersAndNothingChanged) {
  // D:SUB is false because D:'s current directory is already \WORK\SUB and has no SUB below it.
  // The two long paths sit on the limit: 3 characters for C:\, six parts of 9 with their
  // backslashes and 8 for G1234.67 make 65; one more digit makes 66 and is refused.
  const std::pair<const char*, const char*> rows[] = {
      {"DIRECTORYEXISTS C:\\APPS", "true"},
      {"DIRECTORYEXISTS c:\\apps\\empty", "true"},
      {"DIRECTORYEXISTS EMPTY", "true"},  // relative to C:'s current directory
      {"DIRECTORYEXISTS D:\\WORK", "true"},
      {"DIRECTORYEXISTS D:SUB", "false"},
      {"DIRECTORYEXISTS C:\\APPS\\README.TXT", "false"},
      {"DIRECTORYEXISTS C:\\NONE", "false"},
      {"DIRECTORYEXISTS Q:\\", "false"},
      {"DIRECTORYALLOWABLE C:\\APPS", "true"},
      {"DIRECTORYALLOWABLE C:\\NEW\\DEEPER\\STILL", "true"},
      {"DIRECTORYALLOWABLE C:\\\\APPS\\\\NEW\\", "true"},
      {"DIRECTORYALLOWABLE C:\\APPS\\README.TXT\\SUB", "false"},  // below a file
      {"DIRECTORYALLOWABLE C:\\APPS\\README.TXT", "false"},       // a file is no directory
      {"DIRECTORYALLOWABLE Q:\\NEW", "false"},
      // 65 characters at most
      {"DIRECTORYALLOWABLE C:\\A1234567\\B1234567\\C1234567\\D1234567\\E1234567\\F1234567\\G1234.67", "true"},
      {"DIRECTORYALLOWABLE C:\\A1234567\\B1234567\\C1234567\\D1234567\\E1234567\\F1234567\\G1234.678", "false"},
      {"DIRECTORYISEMPTY C:\\APPS\\EMPTY", "true"},
      {"DIRECTORYISEMPTY C:\\APPS\\HIDDEN", "false"},  // a hidden system file counts
      {"DIRECTORYISEMPTY C:\\APPS", "false"},
      {"DIRECTORYISEMPTY D:\\WORK", "false"},          // a directory counts
      {"DIRECTORYISEMPTY C:\\NONE", "E108"},
      {"FILEEXISTS C:\\APPS\\README.TXT", "true"},
      {"FILEEXISTS C:\\\\APPS\\\\HIDDEN\\SECRET.SYS", "true"},
      {"FILEEXISTS C:\\APPS\\*.TXT", "true"},
      {"FILEEXISTS C:\\APPS\\NONE.TXT", "false"},
      {"FILEEXISTS [String1]", "true"},
  };
  const std::vector<std::string> before = Tree();
  const std::string where = Where();
  ASSERT_EQ(where, "C C:\\APPS D:\\WORK\\SUB");
  for (const auto& [condition, expected] : rows) {
    EXPECT_EQ(Decide(condition, {{"[String1]", "C:\\APPS\\README.TXT"}}), expected) << condition;
    EXPECT_EQ(Tree(), before) << condition;
    EXPECT_EQ(Where(), where) << condition;
  }
}

}  // namespace
}  // namespace meridune::test
