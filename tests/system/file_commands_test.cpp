// The file-operation commands run as scripts over an emulated tree: CopyFiles and DeleteFiles with
// their words and quiet switches, DeleteDirectory, AppendFile's bytes and attributes, BrowseFile's
// options and display lines.
#include <gtest/gtest.h>

#include <filesystem>

#include "meridune/system/plain_copy.h"
#include "meridune/screen/window_stack.h"
#include "meridune/system/append_file.h"
#include "meridune/system/browse_file.h"
#include "meridune/system/file_commands.h"
#include "tests/system/file_services_fixture.h"

namespace meridune {
namespace {

// Runs command blocks as scripts through RunLines and checks the files left, the texts on the
// screens that waited for a key, and the exit code: 0 for a normal end, 31 when an error stops the
// run. Keys queues the answers beforehand, and WaitShowing then finds the wait that showed a text.
// The two installation choices are replaced by functions that log their names in Asked.
// AppendedBytes and BreakDisplayLines are called directly instead, without a script, so that
// single bytes and column positions can be checked.
std::vector<std::string> Asked;
// The flags as the drive question saw them. They are 0 again when RunLines returns, so they must
// be read inside the call.
std::uint16_t FlagsWhileAsked = 0;

class FileCommands : public FileServicesTest {
 protected:
  void SetUp() override {
    FileServicesTest::SetUp();
    WriteSourceFiles();
    // The source for a CopyFiles or a data line that names none.
    SystemValues.InstallFromDirectory = "C:\\SRC";
    Asked.clear();
    ChooseInstallationDriveOf = [] {
      Asked.push_back("drive");
      FlagsWhileAsked = CommandInProgressFlags;
    };
    ChooseInstallationDirectoryOf = [] {
      Asked.push_back("directory");
      // Fills in a directory that no table row presets, so a copy landing in D:\CHOSEN proves that
      // the answer to the question was used.
      SystemValues.InstallationDirectory = "D:\\CHOSEN";
    };
    CommandInProgressFlags = 0;
  }
  void TearDown() override {
    ChooseInstallationDriveOf = savedDrive_;
    ChooseInstallationDirectoryOf = savedDirectory_;
    FileServicesTest::TearDown();
  }
  // Both pointers are saved by member initializers, which run before SetUp replaces them.
  void (*savedDrive_)() = ChooseInstallationDriveOf;
  void (*savedDirectory_)() = ChooseInstallationDirectoryOf;
};

// A target named with "to" wins. Without one [InstallationDirectory] is used, and when that is
// empty the drive and then the directory are asked for. The words match in either case, and extra
// words after a complete statement are ignored. C:\QUIETLY shows that the switch is not found
// inside a path.
TEST_F(FileCommands, CopyFilesWords) {
  const struct {
    const char* statement;
    const char* installation;  // [InstallationDirectory] before
    const char* copiedInto;    // host folder that gets A.TXT; nullptr for error 11
    bool asked;
  } cases[] = {
      {"CopyFiles", "D:\\APP", "D/APP", false},
      {"CopyFiles", "", "D/CHOSEN", true},
      {"CopyFiles to D:\\OTHER quietly", "", "D/OTHER", false},
      {"CopyFiles from C:\\SRC", "D:\\APP", "D/APP", false},
      {"CopyFiles FROM C:\\SRC", "", "D/CHOSEN", true},
      {"CopyFiles from C:\\SRC to D:\\X ignored words", "", "D/X", false},
      {"CopyFiles to C:\\QUIETLY", "", "C/QUIETLY", false},
      {"CopyFiles from C:\\SRC into D:\\X", "", nullptr, false},
      {"CopyFiles from", "", nullptr, false},
      {"CopyFiles onto D:\\X", "", nullptr, false},
      {"CopyFiles to", "", nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    // Several rows share a target, so the folders are removed first; otherwise an A.TXT from an
    // earlier row would hide a copy that failed.
    for (const char* folder : {"D/APP", "D/CHOSEN", "D/OTHER", "D/X", "C/QUIETLY"})
      std::filesystem::remove_all(machine->Host(folder));
    SystemValues.InstallationDirectory = c.installation;
    Asked.clear();
    // The Enter is for the error box of the refused statements; rows that succeed do not need it.
    Keys({kEnterWord});
    const int exitCode = RunLines({c.statement, "A.TXT", "EndCopyFiles"});
    if (!c.copiedInto) {
      EXPECT_EQ(exitCode, 31);
      EXPECT_GE(WaitShowing("2011"), 0);
      continue;
    }
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(machine->Read(c.copiedInto, "A.TXT"), "alpha");
    const std::vector<std::string> asked = c.asked ? std::vector<std::string>{"drive", "directory"} : std::vector<std::string>{};
    EXPECT_EQ(Asked, asked);
    EXPECT_EQ(CommandInProgressFlags, 0);
  }
  // Holds the value from the last row that asked. It is masked, so other bits may be set as well.
  EXPECT_EQ(FlagsWhileAsked & CopyFilesInProgress, CopyFilesInProgress);
}

TEST_F(FileCommands, CopyFilesLinesAndTheQuietSwitch) {
  FileSwitches.CopyQuietly = 1;
  // The data lines cover a pattern, an empty line that is passed over, and "as", which gives the
  // copy another name.
  EXPECT_EQ(RunLines({"CopyFiles to D:\\APP", "*.TXT", "", "C.DAT as D.DAT", "EndCopyFiles"}), 0);
  EXPECT_EQ(machine->Read("D", "APP/A.TXT"), "alpha");
  EXPECT_EQ(machine->Read("D", "APP/B.TXT"), "bravo");
  EXPECT_EQ(machine->Read("D", "APP/D.DAT"), "charlie");
  // The statement had arguments without "quietly": it listed, and the switch is back afterwards.
  EXPECT_TRUE(ScreenShows("Copying files from C:\\SRC\\ to D:\\APP\\"));
  EXPECT_EQ(FileSwitches.CopyQuietly, 1);
}

TEST_F(FileCommands, DeleteFilesAndDeleteDirectory) {
  machine->Write("C", "TEMP/A.TMP", "a");
  machine->Write("C", "TEMP/B.TMP", "b");
  machine->Write("D", "APP/OLD.TMP", "o");
  machine->Write("D", "WORK/X.DAT", "x");
  FileSwitches.DeleteQuietly = 0;
  EXPECT_EQ(RunLines({"DeleteFiles from C:\\\\TEMP quietly", "A.TMP", "EndDeleteFiles"}), 0);
  EXPECT_FALSE(machine->Exists("C", "TEMP/A.TMP"));
  EXPECT_TRUE(machine->Exists("C", "TEMP/B.TMP"));
  EXPECT_FALSE(ScreenShows("Deleting"));
  // No arguments: [InstallationDirectory]; empty, nothing is deleted.
  SystemValues.InstallationDirectory = "";
  EXPECT_EQ(RunLines({"DeleteFiles", "*.*", "EndDeleteFiles"}), 0);
  EXPECT_TRUE(machine->Exists("C", "TEMP/B.TMP"));
  SystemValues.InstallationDirectory = "D:\\APP";
  // The directory had no trailing backslash, but the heading below shows it with one and in lower
  // case.
  EXPECT_EQ(RunLines({"DeleteFiles", "*.TMP", "EndDeleteFiles"}), 0);
  EXPECT_FALSE(machine->Exists("D", "APP/OLD.TMP"));
  EXPECT_TRUE(ScreenShows("Deleting the following files from d:\\app\\:"));
  Keys({kEnterWord});
  // A directory without the word "from" is an error, and the *.* line after it must not run: B.TMP
  // is still there below.
  EXPECT_EQ(RunLines({"DeleteFiles C:\\TEMP", "*.*", "EndDeleteFiles"}), 31);
  EXPECT_GE(WaitShowing("2011"), 0);
  EXPECT_TRUE(machine->Exists("C", "TEMP/B.TMP"));

  // WORK holds a file, so the command asks before removing it; this key is the yes.
  Keys({kYWord});
  EXPECT_EQ(RunLines({"DeleteDirectory D:\\WORK"}), 0);
  EXPECT_FALSE(std::filesystem::exists(machine->Host("D/WORK")));
  Keys({kEnterWord});
  EXPECT_EQ(RunLines({"DeleteDirectory"}), 31);
  EXPECT_GE(WaitShowing("2144"), 0);
}

// Each added line ends with CR LF, and a CR LF goes in first when the existing text lacks one: A
// with B gives A, CR LF, B, CR LF. A lone CR at the end is no line end, so the last row has CR,
// CR, LF. Text from 1Ah onward is dropped together with the mark. The strings with NUL bytes are
// given explicit lengths because a plain literal would stop at the first NUL.
TEST(AppendBytes, AddedAfterTheFile) {
  const struct {
    const char* name;
    std::string existing;
    // An entry without a value is an empty data line, which still adds its own CR LF.
    std::vector<std::optional<std::string>> lines;
    std::string result;
  } cases[] = {
      {"a file ending with CR LF", "A\r\n", {"B"}, "A\r\nB\r\n"},
      {"no final line end", "A", {"B", "C"}, "A\r\nB\r\nC\r\n"},
      {"a missing or empty file", "", {"B"}, "B\r\n"},
      {"a leading backslash-n", "A\r\n", {"\\nB"}, "A\r\n\nB\r\n"},
      {"an empty data line is an empty line", "A\r\n", {std::nullopt, "B"}, "A\r\n\r\nB\r\n"},
      {"1Ah ends the file", "A\r\n\x1Ajunk", {"B"}, "A\r\nB\r\n"},
      {"NUL bytes and a trailing CR survive", std::string("A\0B\r", 4), {"C"}, std::string("A\0B\r\r\nC\r\n", 9)},
  };
  for (const auto& c : cases) EXPECT_EQ(AppendedBytes(c.existing, c.lines), c.result) << c.name;
}

TEST_F(FileCommands, AppendFileBlock) {
  machine->Write("C", "AUTOEXEC.BAT", "@ECHO OFF");
  ASSERT_EQ(pc::dos::SetAttributes("C:\\AUTOEXEC.BAT", pc::dos::kAttrReadOnly), 0);
  SystemValues.InstallationDirectory = "D:\\APP";
  // The bracketed name is expanded before the line is written, and a line that starts with a colon
  // is kept as text. Inside this block an empty line counts as data, unlike in CopyFiles.
  EXPECT_EQ(RunLines({"AppendFile C:\\AUTOEXEC.BAT", "CALL [InstallationDirectory]\\START", "", ":END",
                      "EndAppendFile"}),
            0);
  EXPECT_EQ(machine->Read("C", "AUTOEXEC.BAT"), "@ECHO OFF\r\nCALL D:\\APP\\START\r\n\r\n:END\r\n");
  // The file could be written although it was read-only, and afterwards it has exactly its former
  // attributes, without an added archive bit.
  EXPECT_EQ(AttributesOf("C:\\AUTOEXEC.BAT"), pc::dos::kAttrReadOnly);
  EXPECT_EQ(RunLines({"AppendFile D:\\NEW.BAT", "REM one", "EndAppendFile"}), 0);
  EXPECT_EQ(machine->Read("D", "NEW.BAT"), "REM one\r\n");
  // No data lines: the file stays as it is.
  EXPECT_EQ(RunLines({"AppendFile C:\\AUTOEXEC.BAT", "EndAppendFile"}), 0);
  EXPECT_EQ(machine->Read("C", "AUTOEXEC.BAT"), "@ECHO OFF\r\nCALL D:\\APP\\START\r\n\r\n:END\r\n");
}

TEST_F(FileCommands, AppendFileErrors) {
  // One byte more than 65535, the largest length a 16-bit number can hold; the append is refused
  // with 2073.
  machine->Write("C", "BIG.TXT", std::string(65536, 'x'));
  machine->Write("D", "LOCKED.TXT", "keep\r\n");
  ASSERT_EQ(pc::dos::SetAttributes("D:\\LOCKED.TXT", pc::dos::kAttrHidden), 0);
  const struct {
    std::vector<std::string> lines;
    std::vector<std::uint16_t> keys;
    int exitCode;
    const char* shown;
  } cases[] = {
      {{"AppendFile", "x", "EndAppendFile"}, {kEnterWord}, 31, "2011"},
      {{"AppendFile C:\\BIG.TXT", "x", "EndAppendFile"}, {kEnterWord}, 31, "2073"},
      {{"AppendFile C:\\F.TXT", std::string(500, 'y'), "EndAppendFile"}, {kEnterWord}, 31, "2199"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    Keys(c.keys);
    EXPECT_EQ(RunLines(c.lines), c.exitCode);
    EXPECT_GE(WaitShowing(c.shown), 0);
  }
  // A file that cannot be written: the warning, its attributes back, and the run ends.
  machine->Configure([](pc::machine::MachineConfig& m) { m.drives[3]->disks[0].writeProtected = true; });
  Keys({kYWord});
  EXPECT_EQ(RunLines({"AppendFile D:\\LOCKED.TXT", "x", "EndAppendFile"}), 31);
  // Index 0: the warning is the first thing that waits for a key. Even after a yes the run ends
  // with 31.
  EXPECT_EQ(WaitShowing("opening a file"), 0);
  machine->Configure([](pc::machine::MachineConfig& m) { m.drives[3]->disks[0].writeProtected = false; });
  EXPECT_EQ(AttributesOf("D:\\LOCKED.TXT"), pc::dos::kAttrHidden);
  EXPECT_EQ(machine->Read("D", "LOCKED.TXT"), "keep\r\n");
}

TEST(DisplayLines, BreaksAtBlanks) {
  std::string digits;
  // Repeating digits instead of one letter, so that a lost or doubled character at the break would
  // show.
  for (int i = 0; i < 100; ++i) digits += static_cast<char>('0' + i % 10);
  bool truncated = false;
  // No blank: a break before position 60 at width 75, and nothing is lost.
  std::vector<std::string> lines = BreakDisplayLines(digits + "\r\n", 75, truncated);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], digits.substr(0, 59));
  EXPECT_EQ(lines[1], digits.substr(59));
  const struct {
    std::size_t blankAt;  // 1-based position of the one blank
    std::size_t first;    // length of the first display line
  } cases[] = {{76, 75}, {61, 60}, {60, 59}};
  // The blank at 76 lets the first line use the full width: 75 characters, the blank dropped, 24
  // left, 99 in all. At 61 it is 60 and 39. At 60 the blank is not found, so the line breaks after
  // 59 as if it had none, and the second line begins with the blank: 59 and 41 make 100.
  for (const auto& c : cases) {
    std::string line(100, 'x');
    line[c.blankAt - 1] = ' ';
    lines = BreakDisplayLines(line, 75, truncated);
    ASSERT_EQ(lines.size(), 2u) << c.blankAt;
    EXPECT_EQ(lines[0].size(), c.first) << c.blankAt;
    // A blank at the break is dropped; at position 60 it lies outside the search and is kept.
    EXPECT_EQ(lines[0].size() + lines[1].size(), c.blankAt == 60 ? 100u : 99u) << c.blankAt;
  }
  // CR and NUL both end a display line, while a lone LF stays inside it. The closing CR LF adds no
  // empty line. The length 9 keeps the NUL from cutting the input short.
  lines = BreakDisplayLines(std::string("a\rb\0c\nd\r\n", 9), 75, truncated);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c\nd"}));
  std::string many;
  // More lines than BrowseLineLimit: the list is cut to the limit, and truncated reports that
  // something was left out.
  for (int i = 0; i < 2100; ++i) many += "x\r\n";
  lines = BreakDisplayLines(many, 75, truncated);
  EXPECT_EQ(lines.size(), BrowseLineLimit);
  EXPECT_TRUE(truncated);
}

// Rows above 25 are brought down to 25, as 99 shows. A header must be in quotes or be the word
// BlankString; another bare word gives 2220. MaxXY with one number or with letters, and an unknown
// option, give 2116. A file that cannot be read warns, but the run still ends with 0.
TEST_F(FileCommands, BrowseFileOptions) {
  std::string text;
  for (int i = 1; i <= 30; ++i) text += "line " + std::to_string(i) + " " + std::string(70, 'w') + "\r\n";
  machine->Write("C", "README.TXT", text);
  const struct {
    const char* statement;
    int error;
    const char* shown;  // text on the screen while the list waits
    int maxRows;
  } cases[] = {
      {"BrowseFile C:\\README.TXT", 0, "PgUp PgDn Home End Esc", 0},
      {"BrowseFile C:\\README.TXT MaxXY(60,10)", 0, "line 1 ", 10},
      {"BrowseFile C:\\README.TXT maxxy(5,99) UseHeader \"Read me\"", 0, "Read me", 25},
      {"BrowseFile C:\\README.TXT WhiteOnBlue @xy(2,3) UseHeader BlankString", 0, "PgUp PgDn", 0},
      {"BrowseFile C:\\README.TXT MaxXY(60)", 116, "2116", 0},
      {"BrowseFile C:\\README.TXT MaxXY(a,b)", 116, "2116", 0},
      {"BrowseFile C:\\README.TXT Wide", 116, "2116", 0},
      {"BrowseFile C:\\README.TXT UseHeader Title", 220, "2220", 0},
      {"BrowseFile", 11, "2011", 0},
      {"BrowseFile C:\\NONE.TXT", 0, "reading a file C:\\NONE.TXT", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    // Both settings outlive a run, so they are cleared to keep one row's size and title from
    // showing up in the next.
    WindowingState.MaxRows = 0;
    WindowingState.PendingHeader.clear();
    RunSettings.AllowEscape = 1;
    Keys({kEscWord, kEnterWord});
    const int exitCode = RunLines({c.statement});
    EXPECT_EQ(exitCode, c.error ? 31 : 0);
    EXPECT_GE(WaitShowing(c.shown), 0);
    if (!c.error) EXPECT_EQ(WindowingState.MaxRows, c.maxRows);
    // The same depth is expected after an error as after a normal end, so the command has to close
    // whatever it opened on either path.
    EXPECT_EQ(WindowStack.Depth, -1);
  }
}

}  // namespace
}  // namespace meridune
