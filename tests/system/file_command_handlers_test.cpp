// The directory and file commands, GoToXY, the copy window's two commands, the installation choice's front ends
// and the commands the engine refuses.
#include <gtest/gtest.h>

#include "meridune/library/library_state.h"
#include "meridune/screen/screen_cells.h"
#include "meridune/script/option_words.h"
#include "meridune/script/system_variables.h"
#include "meridune/library/installation_commands.h"
#include "meridune/system/path_commands.h"
#include "platform/dos/dos.h"
#include "tests/support/handler_fixture.h"

namespace meridune::test {
namespace {

// Feeds command lines through RunToEnd and checks what they leave behind: files on the emulated
// machine, the cursor, the window depth, or the returned text, which is empty for a run without
// error and otherwise names the error number and line. SetUp installs a key source that answers a
// wait with one fixed key, so a command that warns does not hang the test. A derived fixture swaps
// the functions of InstallationChoice for recorders, so the parsing of arguments is checked
// without any dialog, and restores them afterwards.
class FileCommandHandlers : public HandlerTest {
 protected:
  void SetUp() override {
    HandlerTest::SetUp();
    // A warning is answered yes.
    pc::bios::SetKeySource({.wait = [](std::string_view) { pc::bios::TypeKey(0x1559); }, .poll = [] {}});
  }
};

// A bare new name takes over the old name up to its last backslash or colon, so A:OLD.DAT and
// NEW.DAT give A:NEW.DAT. A new name with a backslash is used as it stands: SUB\X.DAT is not
// joined to C:\APP.
TEST_F(FileCommandHandlers, RenameTargetStaysInTheOldDirectoryUnlessItNamesItsOwn) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"C:\\APP\\OLD.DAT", "NEW.DAT", "C:\\APP\\NEW.DAT"},
      {"A:OLD.DAT", "NEW.DAT", "A:NEW.DAT"},
      {"OLD.DAT", "NEW.DAT", "NEW.DAT"},
      {"C:\\APP\\OLD.DAT", "D:\\X.DAT", "D:\\X.DAT"},
      {"C:\\APP\\OLD.DAT", "SUB\\X.DAT", "SUB\\X.DAT"},
  };
  for (const auto& [oldName, newName, target] : cases) EXPECT_EQ(RenameTarget(oldName, newName), target) << oldName;
}

TEST_F(FileCommandHandlers, DirectoryAndFileCommands) {
  machine.Write("C", "APP/OLD.DAT", "data");
  SystemValues.InstallationDirectory = "C:\\APP";
  // The lines run as one script and build on each other: the file goes into the directory made
  // first, and the last line makes that directory current. The path of CreateFile has doubled
  // backslashes, which must count as single ones.
  EXPECT_EQ(RunToEnd({"CreateDirectoryIfNecessary C:\\NEW\\DEEP", "CreateFile C:\\\\NEW\\\\EMPTY.TXT",
                      "RenameFile [InstallationDirectory]\\OLD.DAT to NEW.DAT", "ChangeDirectoryTo C:\\NEW"}),
            "");
  EXPECT_TRUE(machine.Exists("C", "NEW/DEEP"));
  EXPECT_EQ(machine.Read("C", "NEW/EMPTY.TXT"), "");
  EXPECT_TRUE(machine.Exists("C", "APP/NEW.DAT"));
  EXPECT_FALSE(machine.Exists("C", "APP/OLD.DAT"));
  std::string directory;
  // Drive 0 means the current drive. The result carries neither the drive nor a leading backslash,
  // hence plain NEW below.
  pc::dos::GetCurrentDirectory(0, directory);
  EXPECT_EQ(directory, "NEW");
  // A drive-relative new name is no full path: the rename check warns and nothing is renamed.
  machine.Write("C", "B.DAT", "b");
  // The target works out as C:C.DAT, in the same way as A:NEW.DAT above. The warning is answered
  // yes, so the run still ends without an error.
  EXPECT_EQ(RunToEnd({"RenameFile C:B.DAT TO C.DAT"}), "");
  EXPECT_NE(console.find("renaming a file"), std::string::npos) << console;
  EXPECT_TRUE(machine.Exists("C", "B.DAT"));
  const std::pair<const char*, const char*> errors[] = {
      {"RenameFile X.DAT Y.DAT", "2116 on line 1"}, {"RenameFile X.DAT TO", "2116 on line 1"},
      {"RenameFile", "2116 on line 1"},             {"CreateFile", "2163 on line 1"},
      {"ChangeDirectoryTo", "2163 on line 1"},      {"CreateDirectoryIfNecessary", "2163 on line 1"},
  };
  for (const auto& [line, error] : errors) EXPECT_EQ(RunToEnd({line}), error) << line;
}

TEST_F(FileCommandHandlers, GoToXY) {
  EXPECT_EQ(RunToEnd({"GoToXY @xy(10,5)"}), "");
  EXPECT_EQ(GetCursorColumn(), 10);
  EXPECT_EQ(GetCursorRow(), 5);
  CenterEnabled = 1;  // as after a Dialog: the position words pass the parser, not the cursor
  // Two kinds of failure: 2013 for an @xy argument whose values cannot be used, such as column 81,
  // and 2116 when the argument is missing or not in the @xy form.
  const std::pair<const char*, const char*> errors[] = {
      {"GoToXY @xy(CENTER,5)", "2013 on line 1"}, {"GoToXY @xy(1,WHERENOW)", "2013 on line 1"},
      {"GoToXY 10,5", "2116 on line 1"},          {"GoToXY", "2116 on line 1"},
      {"GoToXY @xy(81,5)", "2013 on line 1"},
  };
  for (const auto& [line, error] : errors) EXPECT_EQ(RunToEnd({line}), error) << line;
  // A global switch, cleared here so that later tests do not start with the position words
  // enabled.
  CenterEnabled = 0;
}

TEST_F(FileCommandHandlers, CopyWindowOpensAndCloses) {
  // Comparing with the depth before keeps the test independent of windows that are already open.
  // Opening and closing are separate runs, so the window has to outlive the script that opened it.
  const int before = WindowStack.Depth;
  EXPECT_EQ(RunToEnd({"OpenCopyWindow"}), "");
  EXPECT_EQ(WindowStack.Depth, before + 1);
  EXPECT_EQ(RunToEnd({"CloseCopyWindow"}), "");
  EXPECT_EQ(WindowStack.Depth, before);
}

TEST_F(FileCommandHandlers, RefusedCommands) {
  // The names run without arguments and must still give 2134, not an error about missing
  // arguments.
  for (const char* command : {".I", "BuildPVL", "CallDLL", "Chord", "DialogResource", "Ellipse", "HideBitMap",
                              "LoadDLL", "MediaCount", "MediaIsEmpty", "MediaIsFormatted", "MediaIsWriteProtected",
                              "MoveTo", "Pie", "Reboot", "Rectangle", "RemoveBitmap", "RoundRectangle", "SizeOfGroup",
                              "SizeOfQueForMedia", "SetBackdrop", "SetBackgroundColor", "SetCoordinatesTo",
                              "SetCustomControls", "SetDefaultBitmap", "SetDithering", "SetMouseCursor", "ShowBitmap",
                              "ShowWindow", "TextFileModified", "TextLineCount", "TextOut", "UnLoadBitMap",
                              "UnLoadDLL", "UpDateWindow", "WritePrivateProfileString", "WriteProfileString"})
    EXPECT_EQ(RunToEnd({command}), "2134 on line 1") << command;
  // A block the engine refuses ends before its lines run.
  EXPECT_EQ(RunToEnd({"BuildProgramGroup", "Delay", "EndBuildProgramGroup"}), "2134 on line 1");
}

// The arguments of one call to a choice, plus CommandInProgressFlags as they stood during it. The
// flags are 0 again once the run is over, so they have to be captured inside the call. The drive
// choice has no directory and leaves that field empty.
struct ChoiceCall {
  std::string directory;
  std::int32_t bytes;
  int column, row;
  std::uint16_t inProgress;
};
// At namespace scope because the recording lambdas capture nothing and so cannot reach a fixture
// member. SetUp empties it for each test.
std::vector<ChoiceCall> ChoiceCalls;

class InstallationChoiceCommands : public FileCommandHandlers {
 protected:
  void SetUp() override {
    FileCommandHandlers::SetUp();
    saved_ = InstallationChoice;
    ChoiceCalls.clear();
    // Knows the single word NoCreate. Any other word gives 0, so the command has to take it as a
    // size, a position or a directory.
    InstallationChoice.ParseDriveOptionsOf = [](std::string_view word) { return word == "NoCreate" ? 1 : 0; };
    InstallationChoice.ChooseDriveOf = [](std::int32_t bytes, int column, int row) {
      ChoiceCalls.push_back({"", bytes, column, row, CommandInProgressFlags});
    };
    InstallationChoice.ChooseDirectoryOf = [](std::string& directory, std::int32_t bytes, int column, int row) {
      ChoiceCalls.push_back({directory, bytes, column, row, CommandInProgressFlags});
    };
    // Starts from an empty library header, so DefaultDirectory has a value only where a test sets
    // one.
    LibraryState = LibraryStateRecord{};
  }
  void TearDown() override {
    InstallationChoice = saved_;
    FileCommandHandlers::TearDown();
  }
  InstallationChoiceRecord saved_{};
};

TEST_F(InstallationChoiceCommands, WordsReachTheChoice) {
  SystemValues.InstallationDirectory = "C:\\";
  LibraryState.Header.DefaultDirectory = "XJ";
  EXPECT_EQ(RunToEnd({"DetermineInstallationDrive 900 @xy(10,4) NoCreate", "DetermineInstallationDrive",
                      "DetermineInstallationDirectory", "DetermineInstallationDirectory 99999999999 D:\\TOOLS NoCreate"}),
            "");
  // The four lines must each have made one call, in script order; the checks below index by that
  // order.
  ASSERT_EQ(ChoiceCalls.size(), 4u);
  EXPECT_EQ(ChoiceCalls[0].bytes, 900);
  EXPECT_EQ(ChoiceCalls[0].column, 10);
  EXPECT_EQ(ChoiceCalls[0].row, 4);
  EXPECT_EQ(ChoiceCalls[0].inProgress, DetermineInstallationDriveInProgress);
  // Without an @xy argument the drive choice gets column -1 and row 3, while the directory choice
  // below gets row 8.
  EXPECT_EQ(ChoiceCalls[1].column, -1);
  EXPECT_EQ(ChoiceCalls[1].row, 3);
  // A bare root with the library's directory: one backslash between them.
  EXPECT_EQ(ChoiceCalls[2].directory, "C:\\XJ");
  EXPECT_EQ(ChoiceCalls[2].row, 8);
  EXPECT_EQ(ChoiceCalls[2].inProgress, DetermineInstallationDirectoryInProgress);
  EXPECT_EQ(ChoiceCalls[3].directory, "D:\\TOOLS");
  EXPECT_EQ(ChoiceCalls[3].bytes, 2147483647);  // saturated
  EXPECT_EQ(CommandInProgressFlags, 0);
}

TEST_F(InstallationChoiceCommands, ProposalsTheFieldCannotHoldAreRefused) {
  SystemValues.InstallationDirectory = "C:\\APP";
  EXPECT_EQ(RunToEnd({"DetermineInstallationDirectory C:\\" + std::string(61, 'A')}), "2048 on line 1");
  EXPECT_EQ(CommandInProgressFlags, 0);  // also after the error
  EXPECT_EQ(RunToEnd({"DetermineInstallationDirectory C:\\" + std::string(60, 'A')}), "");
  // Column 0 is out of range, as positions count from 1.
  EXPECT_EQ(RunToEnd({"DetermineInstallationDrive @xy(0,1)"}), "2013 on line 1");
  EXPECT_EQ(CommandInProgressFlags, 0);
  // Without a library directory the proposal is [InstallationDirectory] itself.
  EXPECT_EQ(RunToEnd({"DetermineInstallationDirectory"}), "");
  EXPECT_EQ(ChoiceCalls.back().directory, "C:\\APP");
}

}  // namespace
}  // namespace meridune::test
