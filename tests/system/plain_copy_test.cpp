// Plain-file copies: the CopyFiles lines with patterns and "as NAME", dates and attributes carried
// over to the host folder, the read-only question, keys during a copy, and injected read, write
// and disk-full faults, after which no partial target is left.
#include <gtest/gtest.h>

#include <filesystem>

#include "meridune/machine/file_stamps.h"
#include "meridune/common/path_parts.h"
#include "meridune/system/plain_copy.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/run_settings.h"
#include "platform/bios/keyboard.h"
#include "tests/system/file_services_fixture.h"

namespace meridune {
namespace {

// The DOS date word holds the years since 1980 in bits 9 to 15, the month in bits 5 to 8 and the
// day below, so 15 stands for 1995.
constexpr std::uint16_t kDate1995 = (15 << 9) | (6 << 5) | 17;  // 17 June 1995
// The DOS time word has only five bits for the seconds and counts them in steps of two, so 15
// stands for 30.
constexpr std::uint16_t kTime1020 = (10 << 11) | (20 << 5) | 15;  // 10:20:30

// Gives each test the source files and an open copy window, and puts the global hook
// ChooseInstallationDirectoryOf back afterwards. The tests read A.TXT, B.TXT and C.DAT from C:\SRC
// without writing them, so a change to their names or contents changes what the tables here must
// expect.
class PlainCopy : public FileServicesTest {
 protected:
  void SetUp() override {
    FileServicesTest::SetUp();
    WriteSourceFiles();
    ShowCopyWindow("none");
  }
  // The hook is a global pointer. Without this step a lambda set by one test would still be called
  // in the tests after it.
  void TearDown() override {
    ChooseInstallationDirectoryOf = savedChoice_;
    FileServicesTest::TearDown();
  }

  // The DOS date and time words of a file, as find-first reports them.
  static std::pair<std::uint16_t, std::uint16_t> Stamp(const std::string& path) {
    pc::dos::FindData found;
    // DOS leaves hidden files out of a search unless the mask asks for them. A file that isn't
    // found gives {0, 0}, which can't be taken for the stamp the tests set.
    if (pc::dos::FindFirst(path, pc::dos::kAttrReadOnly | pc::dos::kAttrHidden, found) != 0) return {0, 0};
    return {found.date, found.time};
  }
  // The ASSERT lines return from this helper only, not from the test that called it. The file is
  // opened for writing too, so stamp it before making it read-only.
  static void StampSource(const std::string& path) {
    pc::dos::Handle handle = 0;
    ASSERT_EQ(pc::dos::OpenFile(path, pc::dos::kOpenReadWrite, handle), 0);
    ASSERT_EQ(pc::dos::SetFileDateTime(handle, kDate1995, kTime1020), 0);
    pc::dos::CloseFile(handle);
  }
  // Takes a path below the machine's host folder that starts with the drive letter as a directory,
  // such as "D/APP/NEW/A.TXT". last_write_time throws when the file does not exist.
  std::filesystem::file_time_type HostTime(const std::string& rel) const {
    return std::filesystem::last_write_time(machine->Host(rel));
  }

  // Initialised when the fixture object is built. GoogleTest builds a new one for each test, so
  // the value is taken before a test body can replace the hook.
  void (*savedChoice_)() = ChooseInstallationDirectoryOf;
};

TEST(PathPartsSplit, FlagsAndParts) {
  const struct {
    const char* path;
    // One bit for each part found: 0x10 drive, 0x08 directory, 0x04 name, 0x02 extension, and 0x01
    // when there is a wildcard. "A:FILE.?" has no directory, so it gives 0x10 + 0x04 + 0x02 + 0x01
    // = 0x17.
    std::uint8_t flags;
    const char *drive, *directory, *name, *extension;
  } cases[] = {
      {"C:\\DOS\\*.EXE", 0x1F, "C:", "\\DOS\\", "*", ".EXE"},
      {"README", 0x04, "", "", "README", ""},
      {"C:\\CONFIG.SYS", 0x1E, "C:", "\\", "CONFIG", ".SYS"},
      {"A:FILE.?", 0x17, "A:", "", "FILE", ".?"},
      {"\\DIR\\SUB\\", 0x08, "", "\\DIR\\SUB\\", "", ""},
      {"C:\\A.B\\LONGERNAME.TEXT", 0x1E, "C:", "\\A.B\\", "LONGERNA", ".TEX"},  // cut to their fields
      {".BAK", 0x02, "", "", "", ".BAK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The call fills the global PathParts, so it must come before the four checks below. Comparing
    // absent parts with "" also shows that nothing from the case before is left in them.
    EXPECT_EQ(SplitFileName(c.path), c.flags);
    EXPECT_EQ(PathParts.Drive, c.drive);
    EXPECT_EQ(PathParts.Directory, c.directory);
    EXPECT_EQ(PathParts.Name, c.name);
    EXPECT_EQ(PathParts.Extension, c.extension);
  }
  // The directory with its two backslashes has 72 characters and must come out at the limit. The
  // flags still report drive, directory and name: 0x10 + 0x08 + 0x04 = 0x1C.
  EXPECT_EQ(SplitFileName("C:\\" + std::string(70, 'D') + "\\X"), 0x1C);
  EXPECT_EQ(PathParts.Directory.size(), PathDirectoryLimit);
}

TEST_F(PlainCopy, CopyWindowAtRowFourteenInThePhrasesColours) {
  // SetUp has already opened this window, so it sits in slot 0 and the one opened below goes to
  // slot 1. Rows are counted from 0, which makes row fourteen 13.
  const WindowRecord& none = WindowStack.Windows[0];
  EXPECT_EQ(none.Top, 13);
  EXPECT_EQ(none.Attr, 0x0700);
  ShowCopyWindow("yellowonblue");
  EXPECT_EQ(WindowStack.Depth, 1);
  // The colour is in the high byte: background 1 (blue) and foreground E (yellow).
  EXPECT_EQ(WindowStack.Windows[1].Attr, 0x1E00);
  EXPECT_EQ(WindowStack.Windows[1].Rows, none.Rows);
  CloseCopyWindow();
  CloseCopyWindow();
  // Depth is the index of the top window, so two closes take it from 1 to -1, the empty stack.
  EXPECT_EQ(WindowStack.Depth, -1);
}

TEST_F(PlainCopy, LinesWithPatternsAndTargetNames) {
  const struct {
    const char* line;
    std::vector<std::pair<const char*, const char*>> made;  // target name and contents
    const char* listed;
  } cases[] = {
      {"*.TXT", {{"A.TXT", "alpha"}, {"B.TXT", "bravo"}}, "  A.TXT  B.TXT"},
      {"A.TXT as B.TXT", {{"B.TXT", "alpha"}}, "  B.TXT"},
      {"a.txt AS new.txt", {{"NEW.TXT", "alpha"}}, "  NEW.TXT"},
      {"*.TXT as ONE.TXT", {{"ONE.TXT", "bravo"}}, "  ONE.TXT  ONE.TXT"},  // the last match wins
      {"A.TXT asdf", {{"DF", "alpha"}}, "  DF"},  // only "as" is looked for
      {"  c.dat  ", {{"C.DAT", "charlie"}}, "  C.DAT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Files of the case before would spoil the count below, and the call has to make the target
    // directory anew.
    std::filesystem::remove_all(machine->Host("D/APP"));
    // A fresh window keeps names listed by the case before from satisfying the screen checks of
    // this one.
    CloseCopyWindow();
    ShowCopyWindow("none");
    CopyFileList("c:\\src", "d:\\app", {c.line});
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(machine->Host("D/APP"))) {
      (void)entry;
      ++files;
    }
    // The count catches files that should not have been made; the loop after it checks only the
    // expected names.
    EXPECT_EQ(files, c.made.size());
    for (const auto& [name, contents] : c.made) EXPECT_EQ(machine->Read("D", std::string("APP/") + name), contents);
    // The paths went in as lower case without a final backslash; the heading must show them in
    // upper case with one.
    EXPECT_TRUE(ScreenShows("Copying files from C:\\SRC\\ to D:\\APP\\"));
    EXPECT_TRUE(ScreenShows(c.listed));
    EXPECT_TRUE(waits_.empty());
  }
}

TEST_F(PlainCopy, SecondWordOtherThanAsIsAScriptError) {
  Keys({kEnterWord});
  EXPECT_EQ(ScriptErrorOf([] { CopyFileList("C:\\SRC", "D:\\APP", {"A.TXT to B.TXT"}); }), 116);
  EXPECT_FALSE(machine->Exists("D", "APP/B.TXT"));
}

TEST_F(PlainCopy, DateTimeAndAttributesGoWithTheCopy) {
  // An empty file gives the copy no bytes to write, yet the target must still be created and get
  // its date and attributes.
  machine->Write("C", "SRC/EMPTY.DAT", "");
  for (const char* name : {"C:\\SRC\\A.TXT", "C:\\SRC\\EMPTY.DAT"}) {
    StampSource(name);
    ASSERT_EQ(pc::dos::SetAttributes(name, pc::dos::kAttrReadOnly), 0);
  }
  FileSwitches.CopyQuietly = 1;
  CopyFileList("C:\\SRC", "D:\\APP\\NEW", {"A.TXT", "EMPTY.DAT"});
  EXPECT_EQ(machine->Read("D", "APP/NEW/A.TXT"), "alpha");
  EXPECT_EQ(machine->Read("D", "APP/NEW/EMPTY.DAT"), "");
  for (const char* name : {"A.TXT", "EMPTY.DAT"}) {
    SCOPED_TRACE(name);
    const std::string target = std::string("D:\\APP\\NEW\\") + name;
    EXPECT_EQ(Stamp(target), std::make_pair(kDate1995, kTime1020));
    // Stricter than the DOS words, which can't tell apart times within the same two seconds: the
    // host's own times must be equal.
    EXPECT_EQ(HostTime(std::string("D/APP/NEW/") + name), HostTime(std::string("C/SRC/") + name));
    EXPECT_EQ(AttributesOf(target), pc::dos::kAttrReadOnly);
  }
  // Quietly: neither the heading nor the names.
  EXPECT_FALSE(ScreenShows("Copying files"));
  EXPECT_FALSE(ScreenShows("A.TXT"));
}

TEST_F(PlainCopy, LongFileByteForByte) {
  std::string bytes;
  // Adding i / 256 shifts the pattern by one in each block of 256 bytes: byte 0 is 0 and byte 256
  // is 1. A block that is lost, doubled or swapped therefore shows. Since 7 is odd, each full
  // block also holds every byte value, zero included.
  for (int i = 0; i < 10000; ++i) bytes += static_cast<char>((i * 7 + i / 256) & 0xFF);
  machine->Write("C", "SRC/BIG.BIN", bytes);
  // With an empty third argument the target takes the source's name.
  CopyPlainFile("C:\\SRC\\BIG.BIN", "D:\\", "");
  EXPECT_EQ(machine->Read("D", "BIG.BIN"), bytes);
}

TEST_F(PlainCopy, ReadOnlyTarget) {
  const struct {
    const char* name;
    std::uint8_t inquiry;
    std::vector<std::uint16_t> keys;
    const char* contents;
  } cases[] = {
      {"no keeps it", 1, {kNWord}, "old"},
      {"yes replaces it", 1, {kYWord}, "alpha"},
      {"inquiry off replaces it without a question", 0, {}, "alpha"},
  };
  // The source is hidden and the target read-only, so the attributes found afterwards tell whose
  // they are.
  ASSERT_EQ(pc::dos::SetAttributes("C:\\SRC\\A.TXT", pc::dos::kAttrHidden), 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Written anew for each case, because an earlier one may have replaced the contents and the
    // attributes.
    machine->Write("D", "APP/A.TXT", "old");
    ASSERT_EQ(pc::dos::SetAttributes("D:\\APP\\A.TXT", pc::dos::kAttrReadOnly), 0);
    FileSwitches.ReadOnlyInquiry = c.inquiry;
    Keys(c.keys);
    CopyPlainFile("C:\\SRC\\A.TXT", "D:\\APP\\", "");
    EXPECT_EQ(machine->Read("D", "APP/A.TXT"), c.contents);
    // One wait for each answer queued. With the inquiry off this means that no question came up at
    // all.
    EXPECT_EQ(waits_.size(), c.keys.size());
    if (!c.keys.empty()) EXPECT_GE(WaitShowing("File D:\\APP\\A.TXT is read-only.  Replace it?"), 0);
    // A replaced file takes the source's attributes, a kept one keeps its own.
    EXPECT_EQ(AttributesOf("D:\\APP\\A.TXT"),
              std::string(c.contents) == "old" ? pc::dos::kAttrReadOnly : pc::dos::kAttrHidden);
  }
}

TEST_F(PlainCopy, KeysDuringTheCopy) {
  const struct {
    const char* name;
    std::uint8_t allowExit;
    std::vector<std::uint16_t> keys;  // answers to the questions
    bool copied;
  } cases[] = {
      {"SetAllowExit off: the key is read and ignored", 0, {}, true},
      {"go on copying", 1, {kNWord}, true},
      {"stop, then do not quit: the copy is given up", 1, {kYWord, kNWord}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(machine->Host("D/APP"));
    RunSettings.AllowExit = c.allowExit;
    Keys(c.keys);
    // Goes into the keyboard buffer before the copy begins, so the copy finds a key waiting. It is
    // separate from the answers queued through Keys. The high byte is the scan code, the low byte
    // the character.
    pc::bios::TypeKey(0x1E61);  // 'a'
    // -1 means that the call came back to the test without ending the run, even where the copy was
    // given up.
    EXPECT_EQ(ExitCodeOf([] { CopyFileList("C:\\SRC", "D:\\APP", {"A.TXT"}); }), -1);
    // The key must be taken out of the buffer in all three cases, or it would answer a later
    // question.
    EXPECT_FALSE(pc::bios::KeyAvailable());
    EXPECT_EQ(machine->Exists("D", "APP/A.TXT"), c.copied);
    if (c.copied) EXPECT_EQ(machine->Read("D", "APP/A.TXT"), "alpha");
    ASSERT_EQ(waits_.size(), c.keys.size());
    // WaitShowing gives the index of the wait whose screen has the text, so 0 and 1 also fix the
    // order of the two questions.
    if (!c.keys.empty()) EXPECT_EQ(WaitShowing("Do you wish to stop installing?"), 0);
    if (c.keys.size() == 2) EXPECT_EQ(WaitShowing("Please confirm that you wish to quit installing."), 1);
  }
  // Yes to quitting ends the run; the partial target goes with it.
  RunSettings.AllowExit = 1;
  Keys({kYWord, kYWord});
  pc::bios::TypeKey(0x1E61);
  EXPECT_EQ(ExitCodeOf([] { CopyFileList("C:\\SRC", "D:\\APP", {"B.TXT"}); }), 0);
  EXPECT_FALSE(machine->Exists("D", "APP/B.TXT"));
}

// A failed read is no end of file, a short or failed write no finished copy: each is reported and
// the target is deleted, never left truncated with the source's date.
TEST_F(PlainCopy, InjectedFaultsLeaveNoPartialTarget) {
  // Longer than the 5000 of the disk-full case, so that the disk fills in the middle of the copy.
  machine->Write("C", "SRC/BIG.BIN", std::string(9000, 'z'));
  const struct {
    const char* name;
    // Drives are indexed from A as 0, so 2 is the source drive C and 3 the target drive D.
    std::function<void(pc::machine::MachineConfig&)> fault;
    std::vector<std::string> warnings;
  } cases[] = {
      {"read fails", [](pc::machine::MachineConfig& m) { m.drives[2]->faults.failRead = {"\\SRC\\BIG.BIN"}; },
       {"reading a file C:\\SRC\\BIG.BIN"}},
      {"write fails", [](pc::machine::MachineConfig& m) { m.drives[3]->faults.failWrite = {"\\APP\\BIG.BIN"}; },
       {"Error on drive D.  Disk is full.", "writing a file"}},
      {"disk fills", [](pc::machine::MachineConfig& m) { m.drives[3]->faults.fullAfter = 5000; },
       {"Error on drive D.  Disk is full."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // With an older file in place, its absence afterwards proves a deletion and not merely that
    // nothing was created.
    machine->Write("D", "APP/BIG.BIN", "an older copy");
    // Faults stay configured until they are replaced. Both drives are cleared so that a case meets
    // only its own fault.
    machine->Configure([](pc::machine::MachineConfig& m) { m.drives[2]->faults = {}, m.drives[3]->faults = {}; });
    machine->Configure(c.fault);
    // One yes for each expected warning. The failed write brings two warnings in a row, so it
    // needs two answers.
    Keys(std::vector<std::uint16_t>(c.warnings.size(), kYWord));
    EXPECT_EQ(ExitCodeOf([] { CopyPlainFile("C:\\SRC\\BIG.BIN", "D:\\APP\\", ""); }), -1);
    EXPECT_FALSE(machine->Exists("D", "APP/BIG.BIN"));
    ASSERT_EQ(waits_.size(), c.warnings.size());
    for (std::size_t i = 0; i < c.warnings.size(); ++i) EXPECT_GE(RowWith(waits_[i], c.warnings[i]), 0) << i;
  }
  // No to the warning ends the run, and still no partial target is left.
  machine->Configure([](pc::machine::MachineConfig& m) { m.drives[3]->faults.failWrite = {"\\APP\\BIG.BIN"}; });
  Keys({kNWord});
  EXPECT_EQ(ExitCodeOf([] { CopyPlainFile("C:\\SRC\\BIG.BIN", "D:\\APP\\", ""); }), 0);
  EXPECT_FALSE(machine->Exists("D", "APP/BIG.BIN"));
}

TEST_F(PlainCopy, WarningsOfTheList) {
  const struct {
    const char* name;
    std::string source, target, line;
    // In the order they appear. After each yes the work goes on to the next check, so an absent
    // drive brings three: the drive, the directory and the file.
    std::vector<std::string> warnings;
    bool copied;
  } cases[] = {
      {"nothing matches", "C:\\SRC", "D:\\APP", "*.EXE", {"file C:\\SRC\\*.EXE not available"}, false},
      {"missing source directory", "C:\\NONE", "D:\\APP", "A.TXT",
       {"Invalid source directory C:\\NONE", "file C:\\NONE\\A.TXT not available"}, false},
      {"absent source drive", "Q:\\SRC", "D:\\APP", "A.TXT",
       {"Drive Q is not present.", "Invalid source directory Q:\\SRC", "file Q:\\SRC\\A.TXT not available"}, false},
      {"a bare drive needs no test", "C:", "D:\\APP", "*.TXT", {"file C:\\*.TXT not available"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Keys(std::vector<std::uint16_t>(c.warnings.size(), kYWord));
    EXPECT_EQ(ExitCodeOf([&] { CopyFileList(c.source, c.target, {c.line}); }), -1);
    ASSERT_EQ(waits_.size(), c.warnings.size());
    for (std::size_t i = 0; i < c.warnings.size(); ++i) EXPECT_GE(RowWith(waits_[i], c.warnings[i]), 0) << i;
  }
}

TEST_F(PlainCopy, NoTargetAsksForTheInstallationDirectory) {
  // A lambda without captures converts to the plain function pointer the hook needs. TearDown
  // restores the real one.
  ChooseInstallationDirectoryOf = [] { SystemValues.InstallationDirectory = "D:\\CHOSEN"; };
  CopyFileList("C:\\SRC", "", {"C.DAT"});
  EXPECT_EQ(machine->Read("D", "CHOSEN/C.DAT"), "charlie");
}

}  // namespace
}  // namespace meridune
