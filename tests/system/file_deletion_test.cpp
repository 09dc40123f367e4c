// Deleting files by pattern and directories with their files: the listing, hidden, system and
// read-only files, the questions before a fixed drive's root is emptied, and relative paths.
#include <gtest/gtest.h>

#include <filesystem>

#include "meridune/machine/directory_tests.h"
#include "meridune/script/run_settings.h"
#include "meridune/system/file_deletion.h"
#include "tests/system/file_services_fixture.h"

namespace meridune {
namespace {

// Deletes files and directories on an emulated tree and checks what remains, what was listed and
// which questions came up. SetUp gives each test the same C:\TEMP with plain, hidden, system and
// read-only files. Keys queues the answers and waits_ records the screens that waited for one, so
// comparing their counts shows both a missing and a surplus question. ExitCodeOf gives -1 when the
// call returned, which tells a deletion that went on from a refusal that ended the run.
class FileDeletion : public FileServicesTest {
 protected:
  void SetUp() override {
    FileServicesTest::SetUp();
    machine->Write("C", "TEMP/A.TMP", "a");
    machine->Write("C", "TEMP/B.TMP", "b");
    machine->Write("C", "TEMP/KEEP.TXT", "k");
    machine->Write("C", "TEMP/HIDDEN.TMP", "h");
    machine->Write("C", "TEMP/SYSTEM.TMP", "s");
    machine->Write("C", "TEMP/LOCKED.TMP", "l");
    pc::dos::SetAttributes("C:\\TEMP\\HIDDEN.TMP", pc::dos::kAttrHidden);
    pc::dos::SetAttributes("C:\\TEMP\\SYSTEM.TMP", pc::dos::kAttrSystem);
    pc::dos::SetAttributes("C:\\TEMP\\LOCKED.TMP", pc::dos::kAttrReadOnly);
  }

  // The names left in the host folder, sorted.
  std::string Left(const std::string& folder) const {
    std::vector<std::string> names;
    // Names that begin with a dot are skipped, as they are not part of the emulated directory's
    // files. The iterator has no defined order, hence the sort below.
    for (const auto& entry : std::filesystem::directory_iterator(machine->Host(folder)))
      if (entry.path().filename().string()[0] != '.') names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string text;
    for (const auto& name : names) text += (text.empty() ? "" : " ") + name;
    return text;
  }
};

TEST(AllFilesPattern, EveryFormThatMatchesEveryName) {
  const std::pair<const char*, bool> cases[] = {
      {"*.*", true},   {"????????.???", true}, {"*.???", true}, {"*.?*", true}, {"?*.*", true},
      {"*.*", true},   {"*.TMP", false},       {"*", false},    {"*.", false},  {"A*.*", false},
      {"???????.???", false}, {"*.??", false}, {"SUB\\*.*", false},
  };
  for (const auto& [pattern, all] : cases) EXPECT_EQ(IsAllFilesPattern(pattern), all) << pattern;
}

TEST_F(FileDeletion, ListsAndDeletesTheMatches) {
  // With the inquiry off the read-only file goes without a question, which is why waits_ stays
  // empty below.
  FileSwitches.ReadOnlyInquiry = 0;
  DeleteMatchingFiles("C:\\TEMP", {"*.TMP"});
  // The hidden and read-only files match and are deleted. The system file matches the pattern too,
  // but it is neither deleted nor listed.
  EXPECT_EQ(Left("C/TEMP"), "KEEP.TXT SYSTEM.TMP");
  EXPECT_TRUE(waits_.empty());
  EXPECT_TRUE(ScreenShows("Deleting the following files from c:\\temp\\:"));
  EXPECT_TRUE(ScreenShows("  c:\\temp\\A.TMP "));
  EXPECT_TRUE(ScreenShows("  c:\\temp\\HIDDEN.TMP "));
  EXPECT_TRUE(ScreenShows("  c:\\temp\\LOCKED.TMP "));
  EXPECT_FALSE(ScreenShows("SYSTEM.TMP"));
}

TEST_F(FileDeletion, QuietlyListsNothingAndQuietnessEnds) {
  FileSwitches.ReadOnlyInquiry = 0;
  // Holds for one call: DeleteMatchingFiles sets it back to 0, so a later deletion lists its files
  // again.
  FileSwitches.DeleteQuietly = 1;
  DeleteMatchingFiles("c:\\temp\\", {"A.TMP", "B.TMP"});
  EXPECT_EQ(Left("C/TEMP"), "HIDDEN.TMP KEEP.TXT LOCKED.TMP SYSTEM.TMP");
  EXPECT_FALSE(ScreenShows("Deleting"));
  EXPECT_EQ(FileSwitches.DeleteQuietly, 0);
}

TEST_F(FileDeletion, ReadOnlyFilesAskWhileTheInquiryIsOn) {
  const struct {
    const char* name;
    std::uint8_t inquiry;
    std::vector<std::uint16_t> keys;
    bool deleted;
  } cases[] = {
      {"no keeps it", 1, {kNWord}, false},
      {"yes deletes it", 1, {kYWord}, true},
      {"inquiry off deletes without a question", 0, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A row may have deleted the file, so it is written again and made read-only before each one.
    machine->Write("C", "TEMP/LOCKED.TMP", "l");
    pc::dos::SetAttributes("C:\\TEMP\\LOCKED.TMP", pc::dos::kAttrReadOnly);
    FileSwitches.ReadOnlyInquiry = c.inquiry;
    Keys(c.keys);
    DeleteMatchingFiles("C:\\TEMP", {"LOCKED.TMP"});
    EXPECT_EQ(machine->Exists("C", "TEMP/LOCKED.TMP"), !c.deleted);
    EXPECT_EQ(waits_.size(), c.keys.size());
    if (!c.keys.empty()) EXPECT_GE(WaitShowing("c:\\temp\\LOCKED.TMP"), 0);
    // After a no the file must still be read-only; clearing the attribute before asking and
    // leaving it cleared would fail here.
    if (!c.deleted) EXPECT_EQ(AttributesOf("C:\\TEMP\\LOCKED.TMP"), pc::dos::kAttrReadOnly);
  }
}

// The question needs three things at once: the directory is a root, the drive is fixed, and the
// pattern covers all names. The last three rows each lack one of them. A no does not merely skip
// the deletion, it ends the run, with 255 unless an exit code was assigned.
TEST_F(FileDeletion, AllFilesOfAFixedRootOnlyAfterTheUsersYes) {
  const struct {
    const char* name;
    const char* directory;
    const char* pattern;
    std::vector<std::uint16_t> keys;
    int assignedExitCode;  // -1: none assigned
    int exitCode;          // -1: the deletion went on
  } cases[] = {
      {"no ends the run with 255", "C:\\", "*.*", {kNWord}, -1, 255},
      {"no ends the run with the assigned code", "c:\\", "*.*", {kNWord}, 7, 7},
      {"question marks mean all files too", "C:\\", "????????.???", {kNWord}, -1, 255},
      {"an extension of '?*' too", "C:\\", "*.?*", {kNWord}, -1, 255},
      {"yes deletes", "C:\\", "*.*", {kYWord}, -1, -1},
      {"some files: no question", "C:\\", "*.BAK", {}, -1, -1},
      {"a removable root: no question", "A:\\", "*.*", {}, -1, -1},
      {"a directory: no question", "C:\\TEMP", "*.*", {}, -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written for each row, since the rows that go through delete them.
    machine->Write("C", "ROOT.BAK", "r");
    machine->Write("disk1", "FLOPPY.DAT", "f");
    machine->Write("C", "TEMP/A.TMP", "a");
    RunSettings.ExitCodeAssigned = c.assignedExitCode >= 0;
    RunSettings.ExitCode = static_cast<std::uint8_t>(c.assignedExitCode);
    FileSwitches.ReadOnlyInquiry = 0;
    Keys(c.keys);
    EXPECT_EQ(ExitCodeOf([&] { DeleteMatchingFiles(c.directory, {c.pattern}); }), c.exitCode);
    EXPECT_EQ(waits_.size(), c.keys.size());
    if (!c.keys.empty()) EXPECT_EQ(WaitShowing("of fixed drive c."), 0);
    // The run ended before anything was deleted, not partway through the root.
    if (c.exitCode >= 0) EXPECT_TRUE(machine->Exists("C", "ROOT.BAK"));
    if (c.directory[0] == 'A') EXPECT_FALSE(machine->Exists("disk1", "FLOPPY.DAT"));
  }
}

TEST_F(FileDeletion, DirectoryWithFilesAsksFirst) {
  const struct {
    const char* name;
    const char* directory;
    std::vector<std::uint16_t> keys;
    const char* left;  // what stays in the directory; nullptr when it is gone
  } cases[] = {
      {"no leaves files and directory", "C:\\WORK", {kNWord}, "A.TMP HIDDEN.TMP"},
      {"yes removes both", "C:\\WORK", {kYWord}, nullptr},
      {"a system file stays, and so does its directory", "C:\\TEMP", {kYWord}, "SYSTEM.TMP"},
  };
  FileSwitches.ReadOnlyInquiry = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Made again for each row, because a yes removes the whole directory.
    machine->Write("C", "WORK/A.TMP", "a");
    machine->Write("C", "WORK/HIDDEN.TMP", "h");
    pc::dos::SetAttributes("C:\\WORK\\HIDDEN.TMP", pc::dos::kAttrHidden);
    Keys(c.keys);
    DeleteDirectoryWithFiles(c.directory);
    const std::string folder = "C/" + std::string(c.directory + 3);
    EXPECT_EQ(std::filesystem::exists(machine->Host(folder)), c.left != nullptr);
    if (c.left) EXPECT_EQ(Left(folder), c.left);
    EXPECT_EQ(WaitShowing("Directory " + std::string(c.directory) + " contains files."), 0);
    // Deleting here is always quiet.
    EXPECT_FALSE(ScreenShows("Deleting"));
    EXPECT_EQ(FileSwitches.DeleteQuietly, 0);
  }
}

// With nothing to lose there is no question; no keys are queued, and waits_ must stay empty.
TEST_F(FileDeletion, EmptyDirectoryGoesWithoutAQuestion) {
  std::filesystem::create_directories(machine->Host("D/EMPTY"));
  DeleteDirectoryWithFiles("D:\\EMPTY");
  EXPECT_FALSE(std::filesystem::exists(machine->Host("D/EMPTY")));
  EXPECT_TRUE(waits_.empty());
}

// A relative path names the directory below the current one, also once the root is current for
// the removal; the current drive and directory come back, the other drive is left at its root.
TEST_F(FileDeletion, RelativePathAndTheCurrentDirectoryBack) {
  machine->Write("C", "WORK/TEMP/A.TMP", "a");
  // A second TEMP directly below the root: if the relative path were looked up after the change to
  // the root, this one would be deleted instead.
  machine->Write("C", "TEMP/A.TMP", "a");
  ASSERT_EQ(pc::dos::ChangeDirectory("\\WORK"), 0);
  Keys({kYWord});
  DeleteDirectoryWithFiles("TEMP");
  EXPECT_FALSE(std::filesystem::exists(machine->Host("C/WORK/TEMP")));
  EXPECT_TRUE(machine->Exists("C", "TEMP/A.TMP"));
  EXPECT_EQ(CurrentPlace(), "C:\\WORK");

  machine->Write("D", "OLD/SUB/X.DAT", "x");
  std::uint8_t count = 0;
  // Drive numbers count from 1 here, so 4 is D and 3 is C. D gets \OLD as its current directory,
  // and then C becomes the current drive again.
  SelectDrive(4, count);
  ASSERT_EQ(pc::dos::ChangeDirectory("\\OLD"), 0);
  SelectDrive(3, count);
  Keys({kYWord});
  // A drive without a backslash is relative to that drive's own current directory, so this means
  // D:\OLD\SUB.
  DeleteDirectoryWithFiles("D:SUB");
  EXPECT_FALSE(std::filesystem::exists(machine->Host("D/OLD/SUB")));
  EXPECT_EQ(CurrentPlace(), "C:\\WORK");
  std::string d;
  pc::dos::GetCurrentDirectory(4, d);
  // The empty text is the root: D is not put back to \OLD, while C above is back in \WORK.
  EXPECT_EQ(d, "");
}

}  // namespace
}  // namespace meridune
