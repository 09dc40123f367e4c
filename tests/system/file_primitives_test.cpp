// The directory and single-file primitives on an emulated PC: paths with and without drives, the
// 65-character limit, read-only files, missing files and the warnings they give.
#include <gtest/gtest.h>

#include <filesystem>

#include "meridune/script/directory_names.h"
#include "meridune/machine/directory_tests.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/text_expansion.h"
#include "meridune/screen/screen_start.h"
#include "meridune/screen/critical_error.h"
#include "meridune/machine/directory_primitives.h"
#include "meridune/system/file_primitives.h"
#include "tests/support/script_fixture.h"
#include "tests/system/file_services_fixture.h"

namespace meridune {
namespace {

using FilePrimitives = FileServicesTest;

TEST_F(FilePrimitives, ChangeDriveAndDirectoryStartsFromTheRoot) {
  std::filesystem::create_directories(machine->Host("D/TOOLS/SUB"));
  std::filesystem::create_directories(machine->Host("D/OLD/TOOLS"));
  std::filesystem::create_directories(machine->Host("C/APPS/SUB"));
  const struct {
    const char* path;
    std::uint16_t result;
    const char* place;  // current drive and directory afterwards
  } cases[] = {
      {"D:TOOLS", 0, "D:\\TOOLS"},  // not D:\OLD\TOOLS under D:'s former directory
      {"D:\\TOOLS\\SUB\\", 0, "D:\\TOOLS\\SUB"},
      {"d:\\\\tools\\\\\\sub", 0, "D:\\TOOLS\\SUB"},
      {"D:", 0, "D:\\"},
      {"D:\\", 0, "D:\\"},
      {"APPS\\SUB", 0, "C:\\APPS\\SUB"},  // no drive: the current one, C:
      {"D:\\NONE", pc::dos::kPathNotFound, "D:\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::uint8_t count = 0;
    // Each row starts with D in \OLD, where another TOOLS lies, and with C current at its root. A
    // lookup relative to D's former directory would therefore end in the wrong TOOLS.
    SelectDrive(4, count);
    ASSERT_EQ(pc::dos::ChangeDirectory("\\OLD"), 0);
    SelectDrive(3, count);
    ASSERT_EQ(pc::dos::ChangeDirectory("\\"), 0);
    EXPECT_EQ(ChangeDriveAndDirectory(c.path), c.result);
    EXPECT_EQ(CurrentPlace(), c.place);
  }
}

TEST_F(FilePrimitives, ChangeDriveAndDirectoryToADriveThatCannotBeCurrent) {
  // One Enter for each of the two error boxes.
  Keys({kEnterWord, kEnterWord});
  EXPECT_EQ(ScriptErrorOf([] { ChangeDriveAndDirectory("Q:\\DOS"); }), DriveNotSelectableError);
  // A character that is no drive letter gives the same error as a drive that is not there, and in
  // both cases the current drive stays as it was.
  EXPECT_EQ(ScriptErrorOf([] { ChangeDriveAndDirectory("1:\\DOS"); }), DriveNotSelectableError);
  EXPECT_EQ(CurrentPlace(), "C:\\");
}

TEST_F(FilePrimitives, MakeDirectoryPathMakesEveryMissingDirectory) {
  std::filesystem::create_directories(machine->Host("C/A"));
  // The longest path accepted: 3 for C:\, seven names of 8 and six backslashes between them, 3 +
  // 56 + 6 = 65.
  const std::string sixtyFive = "C:\\" + std::string(8, 'L') + "\\" + std::string(8, 'M') + "\\" +
                                std::string(8, 'N') + "\\" + std::string(8, 'O') + "\\" + std::string(8, 'P') +
                                "\\" + std::string(8, 'Q') + "\\" + std::string(8, 'R');
  ASSERT_EQ(sixtyFive.size(), 65u);
  const struct {
    std::string path;
    std::string madeOnHost;
  } cases[] = {
      {"C:\\A\\B\\C\\", "C/A/B/C"},
      {"D:\\X\\Y", "D/X/Y"},
      {"c:\\lower\\case", "C/LOWER/CASE"},
      {"C:\\A\\B\\C", "C/A/B/C"},  // already there
      {"NEAR\\BY", "C/NEAR/BY"},   // below the current directory
      {sixtyFive, "C/LLLLLLLL/MMMMMMMM/NNNNNNNN/OOOOOOOO/PPPPPPPP/QQQQQQQQ/RRRRRRRR"},
      {"C:", "C"},
      {"C:\\", "C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // Directories that exist already are no error, and a bare drive or root has nothing to make.
    // Lower case arrives in upper case on the host.
    EXPECT_EQ(ScriptErrorOf([&] { MakeDirectoryPath(c.path); }), 0);
    EXPECT_TRUE(std::filesystem::is_directory(machine->Host(c.madeOnHost)));
  }
}

TEST_F(FilePrimitives, MakeDirectoryPathRefusesEmptyAndOverLongPaths) {
  // The 65 characters above plus a trailing backslash. It names no further directory, yet it
  // counts toward the length, so the path is refused.
  const std::string sixtySix = "C:\\" + std::string(8, 'L') + "\\" + std::string(8, 'M') + "\\" +
                               std::string(8, 'N') + "\\" + std::string(8, 'O') + "\\" + std::string(8, 'P') +
                               "\\" + std::string(8, 'Q') + "\\" + std::string(8, 'R') + "\\";
  ASSERT_EQ(sixtySix.size(), 66u);
  Keys({kEnterWord, kEnterWord});
  EXPECT_EQ(ScriptErrorOf([&] { MakeDirectoryPath(sixtySix); }), DirectoryPathLengthError);
  EXPECT_EQ(ScriptErrorOf([] { MakeDirectoryPath(""); }), DirectoryPathLengthError);
  // The length is checked before the first directory is made, so a refused path leaves nothing
  // half built.
  EXPECT_FALSE(std::filesystem::exists(machine->Host("C/LLLLLLLL")));
}

// A path the user typed is taken as it stands: a value function's name in it stays a name.
TEST_F(FilePrimitives, MakeDirectoryPathDoesNotExpandItsPath) {
  const ValueFunctionPass saved = ValueFunctionPassOf;
  // Turns QUESIZE into 12345 wherever it is handed a text containing it, so a path that went
  // through expansion would come out as C:\12345.
  ValueFunctionPassOf = [](std::string& piece) {
    const std::size_t at = piece.find("QUESIZE");
    if (at == std::string::npos) return false;
    piece.replace(at, 7, "12345");
    return true;
  };
  MakeDirectoryPath("C:\\QUESIZE");
  // Put back before the checks, so a failing one cannot leave the replacement in place for other
  // tests.
  ValueFunctionPassOf = saved;
  EXPECT_TRUE(std::filesystem::is_directory(machine->Host("C/QUESIZE")));
  EXPECT_FALSE(std::filesystem::exists(machine->Host("C/12345")));
}

TEST_F(FilePrimitives, CreateEmptyFileEmptiesAReadOnlyFile) {
  machine->Write("C", "OLD.DAT", "0123456789");
  // Read-only would normally stop the file from being replaced, so the attributes have to be
  // cleared first. Neither of these two is restored afterwards.
  ASSERT_EQ(pc::dos::SetAttributes("C:\\OLD.DAT", pc::dos::kAttrReadOnly | pc::dos::kAttrHidden), 0);
  EXPECT_EQ(ScriptErrorOf([] { CreateEmptyFile("C:\\OLD.DAT"); }), 0);
  EXPECT_EQ(machine->Read("C", "OLD.DAT"), "");
  EXPECT_EQ(AttributesOf("C:\\OLD.DAT"), pc::dos::kAttrArchive);  // as DOS leaves any file it creates
}

// Missing directories in front of the name are made first. A name without a directory goes into
// the current one, here the root of C.
TEST_F(FilePrimitives, CreateEmptyFileMakesItsDirectories) {
  EXPECT_EQ(ScriptErrorOf([] { CreateEmptyFile("D:\\NEW\\SUB\\MARK.FLG"); }), 0);
  EXPECT_TRUE(machine->Exists("D", "NEW/SUB/MARK.FLG"));
  EXPECT_EQ(ScriptErrorOf([] { CreateEmptyFile("HERE.FLG"); }), 0);
  EXPECT_TRUE(machine->Exists("C", "HERE.FLG"));
}

// Two different causes, a directory that already has the name and a write-protected disk, end in
// the same script error.
TEST_F(FilePrimitives, CreateEmptyFileThatCannotBeCreated) {
  std::filesystem::create_directories(machine->Host("C/TAKEN"));
  Keys({kEnterWord, kEnterWord});
  EXPECT_EQ(ScriptErrorOf([] { CreateEmptyFile("C:\\TAKEN"); }), FileNotCreatedError);
  machine->Configure([](pc::machine::MachineConfig& m) { m.drives[3]->disks[0].writeProtected = true; });
  EXPECT_EQ(ScriptErrorOf([] { CreateEmptyFile("D:\\MARK.FLG"); }), FileNotCreatedError);
}

TEST_F(FilePrimitives, CreateFileOnAWriteProtectedDiskAsksOnce) {
  // Clearing a missing file's attributes touches no disk; only the create meets the protection.
  machine->AddFloppy('B', {"disk2"});
  machine->Configure([](pc::machine::MachineConfig& m) { m.drives[1]->disks[0].writeProtected = true; });
  // The critical error state is global; it is reset before the handler is installed and again at
  // the end, so nothing carries over between tests.
  CriticalErrorState = CriticalErrorStateRecord{};
  InstallCriticalErrorHandler();
  InitWindowing();
  // Esc at each drive box, Enter at anything else.
  const std::string door = "Please close drive B's door";
  int boxes = 0;
  pc::bios::SetKeySource({[&](std::string_view) {
                            waits_.push_back(Snapshot());
                            // Ends the program after more than four waits, so an error box that
                            // keeps coming back fails the test instead of looping forever.
                            if (waits_.size() > 4) pc::EndProgram(124);
                            const bool box = RowWith(waits_.back(), door) >= 0;
                            boxes += box ? 1 : 0;
                            pc::bios::TypeKey(box ? kEscWord : kEnterWord);
                          },
                          {}});
  EXPECT_EQ(RunLines({"CreateFile B:\\NEW.DAT"}), 31);
  // A second box would mean that another disk access met the protection before or after the
  // create.
  EXPECT_EQ(boxes, 1);
  EXPECT_GE(WaitShowing("2059"), 0);
  EXPECT_FALSE(machine->Exists("disk2", "NEW.DAT"));
  CriticalErrorState = CriticalErrorStateRecord{};
}

// A rename that cannot be done warns, and a yes lets the run go on with the file unrenamed:
// ExitCodeOf gives -1 because the call returned. The new name must be a full path with its root,
// fit 8.3, and be on the same drive as the old one.
TEST_F(FilePrimitives, RenameFileChecked) {
  const struct {
    const char* name;
    const char* from;
    const char* to;
    bool renamed;
  } cases[] = {
      {"renamed", "C:\\OLD.DAT", "C:\\NEW.DAT", true},
      {"missing old file", "C:\\NONE.DAT", "C:\\NEW.DAT", false},
      {"new name without its root", "C:\\OLD.DAT", "C:NEW.DAT", false},
      {"new name not 8.3", "C:\\OLD.DAT", "C:\\NEWNAME.DATA", false},
      {"another drive", "C:\\OLD.DAT", "D:\\NEW.DAT", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The target of an earlier row is removed and the old file written again, so each row starts
    // alike.
    std::filesystem::remove(machine->Host("C/NEW.DAT"));
    machine->Write("C", "OLD.DAT", "x");
    Keys({kYWord});
    EXPECT_EQ(ExitCodeOf([&] { RenameFileChecked(c.from, c.to); }), -1);
    EXPECT_EQ(machine->Exists("C", "NEW.DAT"), c.renamed);
    EXPECT_EQ(waits_.empty(), c.renamed);
    if (!c.renamed) EXPECT_GE(WaitShowing("renaming a file"), 0);
  }
  // No to the warning at the top level ends the run.
  Keys({kNWord});
  EXPECT_EQ(ExitCodeOf([] { RenameFileChecked("C:\\NONE.DAT", "C:\\NEW.DAT"); }), 0);
}

TEST_F(FilePrimitives, GetFileSize) {
  machine->Write("C", "DATA.BIN", std::string(5000, 'x'));
  EXPECT_EQ(GetFileSize("C:\\DATA.BIN"), 5000);
  EXPECT_EQ(GetFileSize("data.bin"), 5000);
  EXPECT_TRUE(waits_.empty());
  // A missing file: the warning first, and yes leads to the script error.
  Keys({kYWord, kEnterWord});
  // Two keys for two boxes: Y accepts the warning, then Enter leaves the error that follows,
  // because there is no size to return.
  EXPECT_EQ(ScriptErrorOf([] { GetFileSize("C:\\NONE.BIN"); }), FileNotReadableError);
  EXPECT_EQ(WaitShowing("reading a file C:\\NONE.BIN"), 0);
}

TEST(PathWords, IsWellFormedPath) {
  const std::pair<const char*, bool> cases[] = {
      {"C:\\DOS\\CONFIG.SYS", true}, {"C:\\A.B\\", true},     {"c:\\dos", true},
      {"C:\\ABCDEFGH.XYZ", true},    {"C:\\", false},         {"C:CONFIG.SYS", false},
      {"C:\\.X", false},             {"C:\\ABCDEFGHI", false}, {"C:\\A.B.C", false},
      {"C:\\NAME.ABCD", false},      {"C:\\MY DIR", false},   {"C:\\A\\\\B", false},
      {"C:\\A\\B\\\\", false},       {"1:\\DOS", false},      {"C:\\A+B", false},
      {"C:\\ABCDEFGHI.X", false},    {"\\DOS", false},        {"", false},
  };
  for (const auto& [path, wellFormed] : cases) EXPECT_EQ(IsWellFormedPath(path), wellFormed) << path;
}

// Digits from the first character up to a blank, a tab or the end; what follows does not matter,
// so "7 always" is a number while "12a" and a leading blank are not.
TEST(PathWords, IsNumberWord) {
  const std::pair<const char*, bool> cases[] = {
      {"12", true}, {"7 always", true}, {"0\tX", true}, {"12a", false}, {"a12", false}, {"", false}, {" 1", false},
  };
  for (const auto& [text, number] : cases) EXPECT_EQ(IsNumberWord(text), number) << text;
}

// The two on/off settings through the dispatch table, as a script statement runs them; an error
// leaves the switch as it was.
TEST_F(FilePrimitives, OnOffSettings) {
  const struct {
    const char* statement;
    int error;
    bool before, after;  // ReplacementInquiry or OneMoment, as the statement names
  } cases[] = {
      {"SetReplacementInquiry off", 0, true, false}, {"SetReplacementInquiry ON", 0, false, true},
      {"SetOneMoment Off", 0, true, false},          {"SetOneMoment on", 0, false, true},
      {"SetReplacementInquiry", 116, false, false},  {"SetOneMoment maybe", 116, true, true},
      {"SetReplacementInquiry offf", 116, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    const bool oneMoment = std::string_view(c.statement).find("OneMoment") != std::string_view::npos;
    // Both switches start from the same value, and the checks below expect the one that the
    // statement does not name to keep it. A setting that changed the wrong switch would fail
    // there.
    FileSwitches.ReplacementInquiry = c.before;
    ScreenRunState.OneMomentOn = c.before;
    ScriptPosition.ListHead = test::BuildList({c.statement});
    CompileScript();
    // The order matters: the list is built and compiled before its head becomes the current
    // statement, which PrepareStatement and DispatchStatement then work on.
    ScriptPosition.CurrentStatement = ScriptPosition.ListHead;
    Keys({kEnterWord});
    EXPECT_EQ(ScriptErrorOf([] {
                PrepareStatement();
                DispatchStatement();
              }),
              c.error);
    EXPECT_EQ(FileSwitches.ReplacementInquiry, oneMoment ? c.before : c.after);
    EXPECT_EQ(ScreenRunState.OneMomentOn, oneMoment ? c.after : c.before);
  }
}

}  // namespace
}  // namespace meridune

namespace meridune {
namespace {

// SIZEOFFILE and BACKUPNAMEFOR are these services: a missing file is warned about and then an
// error; a backup name is only computed.
TEST_F(FilePrimitives, ValueFunctionsUseTheServices) {
  machine->Write("C", "DATA.BIN", std::string(5000, 'x'));
  // The number 01 is taken, so the backup name for CONFIG.SYS moves on to 02. The existing file
  // must keep its contents, as working out a name touches no file.
  machine->Write("C", "CONFIG.01", "kept");
  std::string text = "SIZEOFFILE C:\\DATA.BIN";
  ExpandText(text);
  EXPECT_EQ(text, "5000");
  text = "BACKUPNAMEFOR C:\\CONFIG.SYS";
  ExpandText(text);
  EXPECT_EQ(text, "C:\\CONFIG.02");
  EXPECT_EQ(machine->Read("C", "CONFIG.01"), "kept");
  // Y for the reading warning and Enter for the error after it, the same two steps as with
  // GetFileSize itself.
  Keys({kYWord, kEnterWord});
  EXPECT_EQ(ScriptErrorOf([] {
              std::string missing = "SIZEOFFILE C:\\NONE.BIN";
              ExpandText(missing);
            }),
            FileNotReadableError);
}

}  // namespace
}  // namespace meridune
