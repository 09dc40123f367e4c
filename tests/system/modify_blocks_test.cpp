// Modify blocks run as scripts over an emulated C: tree: the decision (modify, example files,
// bypass) asked once, backups .BAK and .01-.99 made once per run for the boot files, attributes
// kept, and the faults: names that never delete, notices that name the backup written, relative
// paths, exhausted numbers, unreadable and unwritable files, NoClone, typed paths, clean-up.
#include <gtest/gtest.h>

#include <filesystem>

#include "meridune/script/compiler.h"
#include "meridune/script/conditions.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/system/backup_names.h"
#include "meridune/system/edit_lines.h"
#include "meridune/system/edit_pass.h"
#include "meridune/system/modify_blocks.h"
#include "tests/support/script_fixture.h"
#include "tests/system/file_services_fixture.h"

namespace meridune {
namespace {

// The stand-in for InsertAtLine appends its text; the other operations are the real ones.
void AppendRest(std::string_view rest) {
  // The words after the operation's name come in with the blank before them, so " REM added"
  // becomes "REM added"; the view is copied because it only borrows the script line.
  std::string text(rest.substr(SkipBlanks(rest, 0)));
  EditLine* last = EditList.Tail;
  // A last line that has no text yet is filled instead of being followed by a new one. An empty
  // list and a last line that already has text both get a new line.
  if (last && !last->Text) {
    last->Text = text + "\n";
  } else {
    AppendEditLine()->Text = text + "\n";
  }
  // This function takes the place of the real operation, so it must mark the change itself. A
  // block whose operations change nothing writes nothing, and the added line would not reach the
  // disk.
  SystemFileEditState.FileChanged = 1;
}

// Answers are taken by position: MenuCalls is the index of the next one, so a test that refills
// this list inside a loop must also set MenuCalls back to 0.
std::vector<int> MenuAnswers;
int MenuCalls = 0;
std::vector<std::string> FieldPrompts;
std::vector<std::string> FieldTyping;  // replaces the field's text in turn; none left: kept

// Answers the question without drawing it: 1 is modify, 2 example files, 3 bypass and 255 the Esc
// key. Once the list runs out it answers 3, so an unexpected extra question changes no file and
// shows up in MenuCalls.
int AnswerMenu(int, int, std::string_view, const std::vector<std::string>& items, int) {
  EXPECT_EQ(items.size(), 3u);
  const int answer = MenuCalls < static_cast<int>(MenuAnswers.size()) ? MenuAnswers[MenuCalls] : 3;
  ++MenuCalls;
  return answer;
}

// Keeps the first line of the prompt and types over the proposed text. With FieldTyping empty the
// text is left alone, which amounts to accepting the proposal, so FieldPrompts still counts how
// often a field was asked.
void TypeInField(int, int, std::string_view, const std::vector<std::string>& prompt, std::string& text, int, bool) {
  FieldPrompts.push_back(prompt.empty() ? "" : prompt.front());
  if (!FieldTyping.empty()) {
    text = FieldTyping.front();
    FieldTyping.erase(FieldTyping.begin());
  }
}

// Replaces the menu, the input field and one edit operation through their global hooks, so a test
// needs keys only for the boxes that are still real: notices, warnings and errors.
class ModifyBlocks : public FileServicesTest {
 protected:
  void SetUp() override {
    FileServicesTest::SetUp();
    // The copy must be taken before entry 3 is replaced, or TearDown would put AppendRest back and
    // leave it in the table for later tests.
    savedOperations_ = EditOperations;
    // The table runs parallel to EditOperationWords, so the index has to stay that of InsertAtLine
    // if words are ever added or moved.
    EditOperations[3] = AppendRest;
    RunModifyMenuOf = AnswerMenu;
    InputModifyFieldOf = TypeInField;
    MenuAnswers.clear();
    MenuCalls = 0;
    FieldPrompts.clear();
    FieldTyping.clear();
    CommandInProgressFlags = 0;
    // The files have CR LF line ends while AppendRest adds a bare LF; the contents expected below
    // show CR LF on the added lines too.
    machine->Write("C", "AUTOEXEC.BAT", "@ECHO OFF\r\nPATH C:\\DOS\r\n");
    machine->Write("C", "CONFIG.SYS", "FILES=20\r\n");
    machine->Write("C", "STARTUP.CMD", "start\r\n");
  }
  void TearDown() override {
    // The hooks and the edit list are globals that outlive the fixture, so they are put back here
    // even when the test itself has put the real ones back.
    RunModifyMenuOf = savedMenu_;
    InputModifyFieldOf = savedField_;
    EditOperations = savedOperations_;
    FreeEditLines();
    FileServicesTest::TearDown();
  }

  int Run(std::vector<std::string> lines) { return RunLines(std::move(lines)); }

  // One block as three script lines: Block("ModifyConfigSys", "EndModifyConfigSys") gives
  // ModifyConfigSys, InsertAtLine REM added, EndModifyConfigSys. Options such as Quietly go into
  // the statement text.
  static std::vector<std::string> Block(const std::string& statement, const std::string& closer,
                                        const std::string& added = "REM added") {
    return {statement, "InsertAtLine " + added, closer};
  }

  std::array<EditOperation, EditOperationWords.size()> savedOperations_{};
  // These two are initialised when the fixture is constructed, which is before SetUp replaces the
  // hooks, so they hold the real menu and field.
  ModifyMenuRunner savedMenu_ = RunModifyMenuOf;
  ModifyFieldInput savedField_ = InputModifyFieldOf;
};

// Strings the blocks together in the order given, so that they run as one script and share one
// decision and one set of backups.
std::vector<std::string> Joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

TEST_F(ModifyBlocks, ModifyAsksOnceAndBacksUpEachBootFileOnce) {
  MenuAnswers = {1};
  // One Enter for each of the two backup notices. The third block edits CONFIG.SYS again but makes
  // no new backup, so it has no notice to dismiss.
  Keys({kEnterWord, kEnterWord});
  EXPECT_EQ(Run(Joined({Block("ModifyConfigSys", "EndModifyConfigSys"),
                        Block("ModifyAutoexecBat", "EndModifyAutoexecBat"),
                        Block("ModifyConfigSys", "EndModifyConfigSys", "REM again")})),
            0);
  EXPECT_EQ(MenuCalls, 1);
  // The boot drive and the planned files' paths are confirmed.
  EXPECT_EQ(FieldPrompts.size(), 3u);  // the boot drive, then AUTOEXEC.BAT and CONFIG.SYS
  // The third block works on the file as the first one saved it, so both lines are there, while
  // CONFIG.01 below still holds the text from before the run.
  EXPECT_EQ(machine->Read("C", "CONFIG.SYS"), "FILES=20\r\nREM added\r\nREM again\r\n");
  EXPECT_EQ(machine->Read("C", "AUTOEXEC.BAT"), "@ECHO OFF\r\nPATH C:\\DOS\r\nREM added\r\n");
  EXPECT_EQ(machine->Read("C", "CONFIG.01"), "FILES=20\r\n");
  EXPECT_EQ(machine->Read("C", "AUTOEXEC.01"), "@ECHO OFF\r\nPATH C:\\DOS\r\n");
  EXPECT_FALSE(machine->Exists("C", "CONFIG.02"));
  // 0x10 and 0x20 come with the backups, not with the edits: FailedBackupSetsNoBitAndNoNotice ends
  // without them, and AttributesKeptAndUnchangedFilesUntouched has both although only CONFIG.SYS
  // was modified.
  EXPECT_EQ(SystemFileEditState.ModifiedFiles, AutoexecBatModified | ConfigSysModified | 0x10 | 0x20);
  EXPECT_EQ(CommandInProgressFlags, 0);
  EXPECT_EQ(SystemFileEditState.EditKind, 0);
  // The backup notice once per file, naming its backup.
  EXPECT_GE(WaitShowing("C:\\CONFIG.01."), 0);
  EXPECT_GE(WaitShowing("C:\\AUTOEXEC.01."), 0);
  EXPECT_EQ(waits_.size(), 2u);
}

// With the real menu and input fields: the question over message 101, the first item chosen
// with Enter, the boot drive and CONFIG.SYS's path taken as proposed.
TEST_F(ModifyBlocks, TheQuestionOnTheScreen) {
  // Undoes what SetUp put in, so the menu and the fields draw themselves and wait for keys; that
  // makes four waits where the tests with replaced hooks see only the notice.
  RunModifyMenuOf = savedMenu_;
  InputModifyFieldOf = savedField_;
  Keys({kEnterWord, kEnterWord, kEnterWord, kEnterWord});
  EXPECT_EQ(Run(Block("ModifyConfigSys", "EndModifyConfigSys")), 0);
  ASSERT_EQ(waits_.size(), 4u);
  EXPECT_GE(RowWith(waits_[0], "HOW SHALL WE HANDLE IT?"), 0);
  EXPECT_GE(RowWith(waits_[0], "Go ahead and modify"), 0);
  EXPECT_GE(RowWith(waits_[0], " CONFIG.SYS "), 0);
  // RowWith gives a negative number when no row has the text. The script has no block for
  // AUTOEXEC.BAT, so the question must not name it.
  EXPECT_LT(RowWith(waits_[0], "AUTOEXEC.BAT"), 0);
  EXPECT_GE(RowWith(waits_[1], "true boot drive"), 0);
  EXPECT_GE(RowWith(waits_[2], "C:\\CONFIG.SYS"), 0);
  EXPECT_GE(RowWith(waits_[3], "We saved a backup copy of"), 0);
  EXPECT_EQ(machine->Read("C", "CONFIG.SYS"), "FILES=20\r\nREM added\r\n");
}

TEST_F(ModifyBlocks, DecisionsOfTheQuestion) {
  const struct {
    const char* name;
    int answer;
    const char* config;    // C:\CONFIG.SYS afterwards
    const char* example;   // C:\CONFIG.EXM, nullptr when absent
    std::uint8_t modified;
  } cases[] = {
      {"example files", 2, "FILES=20\r\n", "FILES=20\r\nREM added\r\n", 0},
      {"bypass", 3, "FILES=20\r\n", nullptr, 0},
      {"Esc changes nothing", 255, "FILES=20\r\n", nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A decision holds for the following blocks, so without a fresh record the second and third
    // cases would run on the first one's answer and never ask.
    SystemFileEditState = SystemFileEditStateRecord{};
    std::filesystem::remove(machine->Host("C/CONFIG.EXM"));
    // The old example stays only for the case that makes a new one, which must replace its text
    // with a copy of CONFIG.SYS plus the added line. For the others it is removed again, so that
    // any CONFIG.EXM found afterwards was made by the run.
    machine->Write("C", "CONFIG.EXM", "an old example\r\n");
    if (c.example == nullptr) std::filesystem::remove(machine->Host("C/CONFIG.EXM"));
    MenuAnswers = {c.answer};
    MenuCalls = 0;
    EXPECT_EQ(Run(Block("ModifyConfigSys", "EndModifyConfigSys")), 0);
    EXPECT_EQ(machine->Read("C", "CONFIG.SYS"), c.config);
    EXPECT_EQ(machine->Exists("C", "CONFIG.EXM"), c.example != nullptr);
    if (c.example) EXPECT_EQ(machine->Read("C", "CONFIG.EXM"), c.example);
    // The mask leaves out 0x10 and 0x20, so that only the bits for modified files are compared.
    EXPECT_EQ(SystemFileEditState.ModifiedFiles & 0x0F, c.modified);
    // The decisions here leave CONFIG.SYS itself alone, so no backup of it may appear.
    EXPECT_FALSE(machine->Exists("C", "CONFIG.01"));
    EXPECT_EQ(CommandInProgressFlags, 0);
  }
}

// Esc (255) skips the first block but settles nothing, so the second block asks again and gets 3.
// That answer also covers AUTOEXEC.BAT in the third block, which makes two questions for three
// blocks.
TEST_F(ModifyBlocks, BypassHoldsForTheRunAndEscAsksAgain) {
  MenuAnswers = {255, 3};
  EXPECT_EQ(Run(Joined({Block("ModifyConfigSys", "EndModifyConfigSys"), Block("ModifyConfigSys", "EndModifyConfigSys"),
                        Block("ModifyAutoexecBat", "EndModifyAutoexecBat")})),
            0);
  EXPECT_EQ(MenuCalls, 2);
  EXPECT_EQ(machine->Read("C", "CONFIG.SYS"), "FILES=20\r\n");
  EXPECT_EQ(machine->Read("C", "AUTOEXEC.BAT"), "@ECHO OFF\r\nPATH C:\\DOS\r\n");
}

TEST_F(ModifyBlocks, ModifyTextFileKinds) {
  machine->Write("C", "WINDOWS/WIN.INI", "[windows]\r\n");
  machine->Write("C", "APP/SETUP.INI", "x=1\r\n");
  machine->Write("D", "BACKUP/AUTOEXEC.BAT", "untouched\r\n");
  // The one answer is used by the third block, the only one that names a boot file; the two before
  // it run while the mode is still undecided.
  MenuAnswers = {2};
  Keys({kEnterWord, kEnterWord});  // the backup notices of WIN.INI and SETUP.INI
  EXPECT_EQ(Run(Joined({{"SetModifyModeTo undecided"},
                        Block("ModifyTextFile C:\\WINDOWS\\WIN.INI", "EndModifyTextFile"),
                        Block("ModifyTextFile c:\\app\\setup.ini", "EndModifyTextFile"),
                        Block("ModifyTextFile D:\\BACKUP\\AUTOEXEC.BAT", "EndModifyTextFile")})),
            0);
  // WIN.INI and other files are edited in place without a question, even before example files
  // were chosen; a boot file named anywhere is the boot drive's, after the question.
  EXPECT_EQ(machine->Read("C", "WINDOWS/WIN.INI"), "[windows]\r\nREM added\r\n");
  EXPECT_EQ(machine->Read("C", "APP/SETUP.INI"), "x=1\r\nREM added\r\n");
  EXPECT_EQ(machine->Read("C", "WINDOWS/WIN.01"), "[windows]\r\n");
  EXPECT_EQ(machine->Read("C", "APP/SETUP.01"), "x=1\r\n");
  // The D: file is neither edited nor copied: only the name AUTOEXEC.BAT counts, and the result
  // goes to the example beside the boot drive's own file.
  EXPECT_EQ(machine->Read("D", "BACKUP/AUTOEXEC.BAT"), "untouched\r\n");
  EXPECT_EQ(machine->Read("C", "AUTOEXEC.BAT"), "@ECHO OFF\r\nPATH C:\\DOS\r\n");
  EXPECT_EQ(machine->Read("C", "AUTOEXEC.EXM"), "@ECHO OFF\r\nPATH C:\\DOS\r\nREM added\r\n");
  EXPECT_EQ(MenuCalls, 1);
  // Modified bits only while the decision is "modify": none was made before these edits.
  EXPECT_EQ(SystemFileEditState.ModifiedFiles & 0x0F, 0);
  EXPECT_EQ(SystemFileEditState.TextFileModified, 0);
  // WIN.INI has a planned bit of its own; SETUP.INI, an ordinary text file, adds none.
  EXPECT_EQ(SystemFileEditState.PlannedBootFiles, PlannedAutoexecBat | PlannedWinIni);
}

TEST_F(ModifyBlocks, BakBackupsAndTheirOldCopies) {
  machine->Write("C", "CONFIG.BAK", "older backup\r\n");
  // A read-only file can't simply be overwritten or deleted under DOS, so this checks that an old
  // backup is replaced even when it is protected.
  ASSERT_EQ(pc::dos::SetAttributes("C:\\CONFIG.BAK", pc::dos::kAttrReadOnly), 0);
  machine->Write("C", "AUTOEXEC.BAK", "kept backup\r\n");
  SystemFileEditState.BackupMode = BackupBak;
  SystemFileEditState.NoInquiry = 1;
  // Computing a name deletes nothing.
  EXPECT_EQ(MakeBackupName("C:\\AUTOEXEC.BAT"), "C:\\AUTOEXEC.BAK");
  EXPECT_TRUE(machine->Exists("C", "AUTOEXEC.BAK"));
  // A single Enter is enough, because the block with NoBackup makes no backup and so has no notice
  // to show.
  Keys({kEnterWord});
  EXPECT_EQ(Run(Joined({Block("ModifyConfigSys", "EndModifyConfigSys"),
                        Block("ModifyAutoexecBat NoBackup", "EndModifyAutoexecBat")})),
            0);
  EXPECT_EQ(machine->Read("C", "CONFIG.BAK"), "FILES=20\r\n");
  // The old backup survives both the name lookup above and the NoBackup block, which must leave an
  // existing .BAK as it is.
  EXPECT_EQ(machine->Read("C", "AUTOEXEC.BAK"), "kept backup\r\n");
  EXPECT_EQ(MenuCalls, 0);
}

TEST_F(ModifyBlocks, NumberedBackups) {
  machine->Write("C", "AUTOEXEC.01", "1");
  machine->Write("C", "AUTOEXEC.02", "2");
  // A hidden file still takes its number. If the search missed it, AUTOEXEC.02 would be offered as
  // free and then overwritten; the right answer is .03.
  ASSERT_EQ(pc::dos::SetAttributes("C:\\AUTOEXEC.02", pc::dos::kAttrHidden), 0);
  for (int i = 1; i <= 9; ++i) machine->Write("C", "CONFIG.0" + std::to_string(i), "x");
  // With .01 to .09 taken, CONFIG goes on to .10. A dot in a directory name is no extension, so
  // C:\A.B\FILE gets .01 added at its end, and the case of the given path is kept.
  const std::pair<const char*, const char*> names[] = {
      {"C:\\AUTOEXEC.BAT", "C:\\AUTOEXEC.03"}, {"C:\\CONFIG.SYS", "C:\\CONFIG.10"}, {"C:\\STARTUP", "C:\\STARTUP.01"},
      {"C:\\A.B\\FILE", "C:\\A.B\\FILE.01"},   {"C:\\X.EXM", "C:\\X.01"},           {"c:\\lower.ini", "c:\\lower.01"},
  };
  for (const auto& [path, backup] : names) EXPECT_EQ(MakeBackupName(path), backup) << path;
  // The same extension gives two results: X.EXM got X.01 above with no boot file being edited, but
  // while AUTOEXEC.BAT is the kind in hand an .EXM name gets no backup name at all.
  SystemFileEditState.EditKind = PlannedAutoexecBat;
  EXPECT_EQ(MakeBackupName("C:\\AUTOEXEC.EXM"), "");
  EXPECT_EQ(MakeExampleName("C:\\CONFIG.SYS"), "C:\\CONFIG.EXM");
}

TEST_F(ModifyBlocks, AttributesKeptAndUnchangedFilesUntouched) {
  // Read-only and hidden together test both sides of the save: the file must be found and written
  // in spite of them, and have them back afterwards.
  ASSERT_EQ(pc::dos::SetAttributes("C:\\CONFIG.SYS", pc::dos::kAttrReadOnly | pc::dos::kAttrHidden), 0);
  const auto before = std::filesystem::last_write_time(machine->Host("C/AUTOEXEC.BAT"));
  SystemFileEditState.NoInquiry = 1;
  // C:\NONE is not in the PATH line, so the second block finds nothing to delete. It lacks
  // Quietly, yet it shows no notice either, since a file left unchanged is not reported.
  EXPECT_EQ(Run(Joined({Block("ModifyConfigSys Quietly", "EndModifyConfigSys"),
                        {"ModifyAutoexecBat", "DeletePathComponent C:\\NONE", "EndModifyAutoexecBat"}})),
            0);
  EXPECT_EQ(machine->Read("C", "CONFIG.SYS"), "FILES=20\r\nREM added\r\n");
  EXPECT_EQ(AttributesOf("C:\\CONFIG.SYS"), pc::dos::kAttrReadOnly | pc::dos::kAttrHidden | pc::dos::kAttrArchive);
  // Quietly: no notice at all.
  EXPECT_TRUE(waits_.empty());
  // A block that changes nothing writes nothing; its backup is made all the same.
  EXPECT_EQ(std::filesystem::last_write_time(machine->Host("C/AUTOEXEC.BAT")), before);
  EXPECT_TRUE(machine->Exists("C", "AUTOEXEC.01"));
  // Both backups were made, so 0x10 and 0x20 are set, but only CONFIG.SYS was changed and has its
  // modified bit.
  EXPECT_EQ(SystemFileEditState.ModifiedFiles, ConfigSysModified | 0x20 | 0x10);
}

// Block 1 backs CONFIG.SYS up but changes nothing; block 2 changes it: the notice names the
// backup that was written, not a next free number.
TEST_F(ModifyBlocks, NoticeNamesTheBackupWritten) {
  SystemFileEditState.NoInquiry = 1;
  // Only the second block shows a notice, so one Enter does for both.
  Keys({kEnterWord});
  EXPECT_EQ(Run(Joined({{"ModifyConfigSys", "DeletePathComponent C:\\NONE", "EndModifyConfigSys"},
                        Block("ModifyConfigSys", "EndModifyConfigSys")})),
            0);
  ASSERT_EQ(waits_.size(), 1u);
  EXPECT_GE(RowWith(waits_[0], "C:\\CONFIG.01."), 0);
  EXPECT_FALSE(machine->Exists("C", "CONFIG.02"));
}

TEST_F(ModifyBlocks, FailedBackupSetsNoBitAndNoNotice) {
  SystemFileEditState.NoInquiry = 1;
  // Drives count from A: as 0, so index 2 is C:. Only the backup's name fails; CONFIG.SYS itself
  // can still be written.
  machine->Configure([](pc::machine::MachineConfig& m) { m.drives[2]->faults.failWrite = {"\\CONFIG.01"}; });
  Keys({kYWord, kYWord});  // the copy's two warnings
  EXPECT_EQ(Run(Block("ModifyConfigSys", "EndModifyConfigSys")), 0);
  // The two warnings account for both waits, so no notice claimed a backup that isn't there. The
  // edit goes on without one.
  EXPECT_EQ(waits_.size(), 2u);
  EXPECT_EQ(machine->Read("C", "CONFIG.SYS"), "FILES=20\r\nREM added\r\n");
  EXPECT_FALSE(machine->Exists("C", "CONFIG.01"));
  EXPECT_EQ(SystemFileEditState.ModifiedFiles, ConfigSysModified);
}

TEST_F(ModifyBlocks, RelativeNameIsBackedUpInItsDirectory) {
  machine->Write("C", "APP/SETUP.INI", "x=1\r\n");
  // The name in the script has no directory, so the backup belongs in \APP, the current one, and
  // not in the root.
  ASSERT_EQ(pc::dos::ChangeDirectory("\\APP"), 0);
  Keys({kEnterWord});
  EXPECT_EQ(Run(Block("ModifyTextFile setup.ini", "EndModifyTextFile")), 0);
  EXPECT_EQ(machine->Read("C", "APP/SETUP.01"), "x=1\r\n");
  EXPECT_EQ(machine->Read("C", "APP/SETUP.INI"), "x=1\r\nREM added\r\n");
}

TEST_F(ModifyBlocks, NoFreeBackupNumber) {
  for (int i = 1; i <= 99; ++i) {
    // Pads to two digits as the backup names do: 7 gives "07" and 42 gives "42", so the loop takes
    // the numbers 01 to 99 without a gap.
    std::string number = (i < 10 ? "0" : "") + std::to_string(i);
    machine->Write("C", "APP/SETUP." + number, "x");
  }
  machine->Write("C", "APP/SETUP.INI", "x=1\r\n");
  EXPECT_EQ(MakeBackupName("C:\\APP\\SETUP.INI"), "");
  const std::vector<std::string> block = Block("ModifyTextFile C:\\APP\\SETUP.INI Quietly", "EndModifyTextFile");
  Keys({kYWord});
  EXPECT_EQ(Run(block), 0);
  EXPECT_EQ(WaitShowing("unable to create file C:\\APP\\SETUP.??"), 0);
  EXPECT_EQ(machine->Read("C", "APP/SETUP.INI"), "x=1\r\nREM added\r\n");
  // No ends the run before anything is edited.
  SystemFileEditState = SystemFileEditStateRecord{};
  Keys({kNWord});
  // A run ended by No also returns 0, so the exit code can't tell the two answers apart. The file
  // does: a second edit would have added another REM line.
  EXPECT_EQ(Run(block), 0);
  EXPECT_EQ(machine->Read("C", "APP/SETUP.INI"), "x=1\r\nREM added\r\n");
}

// Swapping the extension for .BAK gives the file's own name here. Removing an old backup first, or
// copying the file onto itself, would lose the text, so "data" has to be there afterwards.
TEST_F(ModifyBlocks, BackupNameThatIsTheFileItself) {
  machine->Write("C", "APP/OLD.BAK", "data\r\n");
  SystemFileEditState.BackupMode = BackupBak;
  EXPECT_EQ(Run(Block("ModifyTextFile C:\\APP\\OLD.BAK Quietly", "EndModifyTextFile")), 0);
  EXPECT_EQ(machine->Read("C", "APP/OLD.BAK"), "data\r\nREM added\r\n");
}

TEST_F(ModifyBlocks, ExampleNameThatIsTheFileItself) {
  machine->Write("C", "AUTOEXEC.EXM", "mine\r\n");
  MenuAnswers = {2};
  // The first entry answers the boot drive, the second the path of AUTOEXEC.BAT. With an .EXM path
  // the example's name equals the file's, and preparing the example must not empty or replace it.
  FieldTyping = {"C", "C:\\AUTOEXEC.EXM"};
  EXPECT_EQ(Run(Block("ModifyAutoexecBat Quietly", "EndModifyAutoexecBat")), 0);
  EXPECT_EQ(machine->Read("C", "AUTOEXEC.EXM"), "mine\r\nREM added\r\n");
}

TEST_F(ModifyBlocks, UnreadableFileIsSkippedWithoutWriting) {
  SystemFileEditState.NoInquiry = 1;
  machine->Configure([](pc::machine::MachineConfig& m) { m.drives[2]->faults.failRead = {"\\CONFIG.SYS"}; });
  Keys({kYWord});
  // If the block went on after the failed read, it would save a list holding only the added line
  // over CONFIG.SYS. The unchanged text and the zero in ModifiedFiles show that nothing was edited
  // or marked.
  EXPECT_EQ(Run(Joined({Block("ModifyConfigSys NoBackup", "EndModifyConfigSys"), {"Beep"}})), 0);
  EXPECT_EQ(WaitShowing("reading a file C:\\CONFIG.SYS"), 0);
  machine->Configure([](pc::machine::MachineConfig& m) { m.drives[2]->faults = {}; });
  EXPECT_EQ(machine->Read("C", "CONFIG.SYS"), "FILES=20\r\n");
  EXPECT_EQ(SystemFileEditState.ModifiedFiles, 0);
}

TEST_F(ModifyBlocks, FailedSaveSetsNoModifiedBit) {
  SystemFileEditState.NoInquiry = 1;
  machine->Configure([](pc::machine::MachineConfig& m) { m.drives[2]->faults.failWrite = {"\\CONFIG.SYS"}; });
  Keys({kYWord});
  // NoBackup and Quietly keep other boxes away, so the first wait has to be the warning about the
  // failed write.
  EXPECT_EQ(Run(Block("ModifyConfigSys Quietly NoBackup", "EndModifyConfigSys")), 0);
  EXPECT_EQ(WaitShowing("writing a file"), 0);
  EXPECT_EQ(SystemFileEditState.ModifiedFiles, 0);
}

TEST_F(ModifyBlocks, NoCloneEmptiesOnlyTheBlocksExample) {
  machine->Write("C", "WIN.INI", "[windows]\r\n");
  MenuAnswers = {2};
  // NoClone starts CONFIG.EXM without CONFIG.SYS's text. WIN.INI is edited in place even with
  // example files chosen, so there the same word must not cost the file its own lines.
  EXPECT_EQ(Run(Joined({Block("ModifyConfigSys NoClone Quietly", "EndModifyConfigSys"),
                        Block("ModifyTextFile C:\\WIN.INI NoClone Quietly", "EndModifyTextFile")})),
            0);
  EXPECT_EQ(machine->Read("C", "CONFIG.EXM"), "REM added\r\n");
  EXPECT_EQ(machine->Read("C", "WIN.INI"), "[windows]\r\nREM added\r\n");
}

TEST_F(ModifyBlocks, NoBackupWithExamplesStartsAnEmptyExample) {
  machine->Write("C", "CONFIG.EXM", "an old example\r\n");
  MenuAnswers = {2};
  // Without NoBackup the example would begin as a copy of CONFIG.SYS, as in
  // DecisionsOfTheQuestion; here neither that copy nor the old example's text may remain.
  EXPECT_EQ(Run(Block("ModifyConfigSys NoBackup Quietly", "EndModifyConfigSys")), 0);
  EXPECT_EQ(machine->Read("C", "CONFIG.EXM"), "REM added\r\n");
}

TEST_F(ModifyBlocks, TypedBootFilePaths) {
  machine->Write("D", "CONFIG.SYS", "FILES=10\r\n");
  MenuAnswers = {1};
  // The boot drive, then CONFIG.SYS: a letter past Z, a drive not there (kept after no, then
  // refused as not well formed), and a lower-case path on D:.
  FieldTyping = {"C", "[:\\CONFIG.SYS", "Q:CONFIG.SYS", "d:\\config.sys"};
  // One key for each box in turn: yes to the missing [ to type again, no to the missing Q, Enter
  // on the request for a full path, and Enter on the backup notice after the D: path is taken.
  Keys({kYWord, kNWord, kEnterWord, kEnterWord});
  EXPECT_EQ(Run(Block("ModifyConfigSys", "EndModifyConfigSys")), 0);
  EXPECT_EQ(WaitShowing("Drive [ isn't present."), 0);
  EXPECT_EQ(WaitShowing("Drive Q isn't present."), 1);
  EXPECT_EQ(WaitShowing("Please choose a full path"), 2);
  // The path is stored in capitals although it was typed in small letters.
  EXPECT_EQ(SystemFileEditState.ConfigSysPath, "D:\\CONFIG.SYS");
  EXPECT_EQ(machine->Read("D", "CONFIG.SYS"), "FILES=10\r\nREM added\r\n");
  EXPECT_EQ(machine->Read("C", "CONFIG.SYS"), "FILES=20\r\n");
}

TEST_F(ModifyBlocks, RemovableBootDriveAsksForTheDiskette) {
  SystemValues.BootDrive = 'A';
  machine->Write("disk1", "CONFIG.SYS", "FILES=5\r\n");
  MenuAnswers = {1};
  FieldTyping = {"a"};
  Keys({kEnterWord, kEnterWord});
  // With no confirmation wanted and a valid letter already known, the field is skipped. The
  // request for the diskette must still come, because the fixture's drive map has A: as removable.
  SystemFileEditState.SysFileConfirmation = 0;
  ConfirmBootDrive();
  EXPECT_EQ(SystemFileEditState.ConfirmedBootDrive, 'A');
  EXPECT_EQ(FieldPrompts.size(), 0u);  // a letter and no confirmation wanted: not asked
  EXPECT_EQ(WaitShowing("Please place your boot diskette into drive A now"), 0);
}

// A script error inside a block ends it cleanly: no file written, no bit, kind or list left.
TEST_F(ModifyBlocks, ErrorInsideABlockLeavesNothingBehind) {
  SystemFileEditState.NoInquiry = 1;
  Keys({kEnterWord});
  // The misspelt InSectin is deliberate. RunLines expects compiling to succeed, so the error comes
  // up while the block is open, and 31 is the exit code of the run itself.
  EXPECT_EQ(Run({"ModifyConfigSys Quietly", "InSectin [x]", "EndModifyConfigSys"}), 31);
  EXPECT_GE(WaitShowing("2010"), 0);
  EXPECT_EQ(CommandInProgressFlags, 0);
  // The edit kind, section name and list are globals that the next block would start from, so an
  // error must clear them just as a normal end does.
  EXPECT_EQ(SystemFileEditState.EditKind, 0);
  EXPECT_EQ(SystemFileEditState.SectionName, "");
  EXPECT_EQ(EditList.Head, nullptr);
  EXPECT_EQ(machine->Read("C", "CONFIG.SYS"), "FILES=20\r\n");
}

TEST_F(ModifyBlocks, OptionWords) {
  const struct {
    const char* text;
    const char* file;
    // Without any option word, backup and clone are 1 and the other three 0; NoBackup and NoClone
    // turn their flag off, the others turn theirs on. Case doesn't matter, a doubled backslash
    // becomes one, and a prefix such as "=2:" is passed over.
    std::uint8_t quietly, backup, noInquiry, includeDisabled, clone;
  } cases[] = {
      {"ModifyTextFile C:\\A.INI", "C:\\A.INI", 0, 1, 0, 0, 1},
      {"ModifyTextFile C:\\\\A.INI quietly NOBACKUP", "C:\\A.INI", 1, 0, 0, 0, 1},
      {"ModifyTextFile C:\\A.INI NoClone IncludeDisabled NoInquiry", "C:\\A.INI", 0, 1, 1, 1, 0},
      {"ModifyTextFile C:\\TOOLS\\NOBACKUP", "C:\\TOOLS\\NOBACKUP", 0, 1, 0, 0, 1},  // a word of its own only
      {"ModifyTextFile C:\\A.INI XNoClone", "C:\\A.INI", 0, 1, 0, 0, 1},
      {"=2: ModifyTextFile C:\\B.INI Quietly", "C:\\B.INI", 1, 1, 0, 0, 1},
      {"ModifyConfigSys NoBackup", "", 0, 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SystemFileEditState = SystemFileEditStateRecord{};
    ParseModifyOptions(c.text);
    const SystemFileEditStateRecord& s = SystemFileEditState;
    EXPECT_EQ(s.FileArgument, c.file);
    EXPECT_EQ(s.Quietly, c.quietly);
    EXPECT_EQ(s.BackupWanted, c.backup);
    EXPECT_EQ(s.NoInquiry, c.noInquiry);
    EXPECT_EQ(s.IncludeDisabled, c.includeDisabled);
    EXPECT_EQ(s.CloneFile, c.clone);
  }
}

TEST_F(ModifyBlocks, SetModifyModeTo) {
  const std::pair<const char*, int> cases[] = {
      {"SetModifyModeTo example", ModeExample}, {"SetModifyModeTo MODIFY", ModeModify},
      {"SetModifyModeTo Undecided", ModeUndecided}, {"SetModifyModeTo bypass", -116},
      {"SetModifyModeTo", -116}, {"SetModifyModeTo modify now", -116},
  };
  for (const auto& [statement, result] : cases) {
    SCOPED_TRACE(statement);
    // Starts each row from the same value, so that a mode left by the row before can't pass for
    // this row's result.
    SystemFileEditState.ModifyMode = 7;
    ScriptPosition.ListHead = test::BuildList({statement});
    CompileScript();
    // Runs the single statement by hand in place of RunScript: it has to be compiled and made the
    // current one before PrepareStatement and DispatchStatement can work on it.
    ScriptPosition.CurrentStatement = ScriptPosition.ListHead;
    Keys({kEnterWord});
    const int error = ScriptErrorOf([] {
      PrepareStatement();
      DispatchStatement();
    });
    // Puts both outcomes in one number: error 116 is compared as -116, and without an error the
    // mode itself is compared.
    EXPECT_EQ(error ? -error : SystemFileEditState.ModifyMode, result);
  }
}

TEST_F(ModifyBlocks, RejectActiveDevices) {
  // Three kinds of line: a plain DEVICE= with EMM386, a DEVICEHIGH that must not count, and a
  // small-letter line with blanks round the equals sign, whose xnet.sys is found by the name NET.
  machine->Write("C", "CONFIG.SYS",
                 "DEVICE=C:\\DOS\\EMM386.EXE RAM\r\ndevicehigh=C:\\DOS\\ANSI.SYS\r\ndevice = c:\\net\\xnet.sys\r\n");
  const struct {
    const char* name;
    std::vector<std::string> devices;
    std::vector<std::uint16_t> keys;
    int exitCode;
    // In the last case EMM386 and NET are tenth and eleventh in the list. NET is expected behind 5
    // + 17 = 22 blanks, in the second column with nothing to its left, so the two names stand on
    // different rows.
    std::vector<std::string> rows;  // the listing rows expected in the question
  } cases[] = {
      {"only DEVICE= lines count", {"EMM386", "ANSI"}, {kYWord}, 0, {"     EMM386"}},
      {"no ends the run", {"emm386"}, {kNWord}, 0, {"     EMM386"}},
      {"nothing loaded", {"HIMEM"}, {}, 0, {}},
      {"names anywhere in the line, and a second column",
       {"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "EMM386", "NET"}, {kYWord}, 0,
       {"     " + std::string(17, ' ') + "NET", "     EMM386"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SystemFileEditState.BootDriveToConfirm = 0;
    // With the drive already confirmed no boot drive question comes up, so the waits can be
    // counted against the keys exactly.
    SystemFileEditState.ConfirmedBootDrive = 'C';
    std::vector<std::string> lines{"RejectActiveDevices"};
    lines.insert(lines.end(), c.devices.begin(), c.devices.end());
    lines.insert(lines.end(), {"EndRejectActiveDevices", "Beep 1"});
    Keys(c.keys);
    EXPECT_EQ(Run(lines), c.exitCode);
    // When no listed driver is loaded there are no keys and must be no box. Yes and No both end
    // with 0, so the listing is the main thing checked.
    ASSERT_EQ(waits_.size(), c.keys.size());
    if (!c.keys.empty()) {
      EXPECT_GE(RowWith(waits_[0], "The device driver program(s) listed below"), 0);
      for (const std::string& row : c.rows) EXPECT_GE(RowWith(waits_[0], row + " "), 0) << row;
    }
    // The name is turned into a std::string because comparing two char pointers would compare
    // addresses. ANSI was asked for but is loaded by DEVICEHIGH, so it must not be listed.
    if (c.name == std::string("only DEVICE= lines count")) EXPECT_LT(RowWith(waits_[0], "ANSI"), 0);
  }
}

// Needs no machine, as only the line's text is judged. Blanks or a line end may come before the
// word and blanks round the equals sign, but the word must be exactly DEVICE and the sign must be
// there.
TEST(DeviceLines, OnlyDeviceEquals) {
  const std::pair<const char*, bool> cases[] = {
      {"DEVICE=C:\\X.SYS", true},  {"  device  =  x.sys", true}, {"DEVICEHIGH=C:\\X.SYS", false},
      {"REM DEVICE=X", false},     {"DEVICE", false},            {"\nDEVICE=A", true},
  };
  for (const auto& [line, device] : cases) EXPECT_EQ(IsDeviceLine(line), device) << line;
}

}  // namespace
}  // namespace meridune
