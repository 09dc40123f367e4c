// The settings commands: the on/off and choice switches with their errors, SetFileAttrTo,
// SetSupportInformation with ForceError and the script-error report, and their effects.
#include <gtest/gtest.h>

#include "meridune/screen/main_screen.h"
#include "meridune/script/system_file_edit_state.h"
#include "meridune/script/windowing_state.h"
#include "meridune/system/file_switches.h"
#include "platform/dos/dos.h"
#include "tests/support/handler_fixture.h"

namespace meridune::test {
namespace {

class SettingsCommands : public HandlerTest {};

// A missing word is error 2163 and an unknown one 2116, and both leave the setting at its default.
// Words count in any case. NoSysFileConfirmation takes no word, so what follows it is ignored.
TEST_F(SettingsCommands, SwitchWords) {
  struct Case {
    const char* line;
    int (*read)();
    int expected;
    const char* error;
  };
  // Being static, this pointer can be used in the lambdas without a capture. A capture would stop
  // them from converting to the plain function pointers of the table.
  static const RunSettingsRecord* settings = &RunSettings;
  const Case cases[] = {
      {"SetAllowEscape ON", [] { return int{settings->AllowEscape}; }, 1, ""},
      {"SetAllowEscape", [] { return int{settings->AllowEscape}; }, 0, "2163 on line 1"},
      {"SetAllowExit OFF", [] { return int{settings->AllowExit}; }, 0, ""},
      {"SetAllowExit no", [] { return int{settings->AllowExit}; }, 1, "2116 on line 1"},
      {"SetAllowExit", [] { return int{settings->AllowExit}; }, 1, "2163 on line 1"},
      {"SetCheckMarks off", [] { return int{settings->CheckMarks}; }, 0, ""},
      {"SetClearScreenOnExit on", [] { return ScreenRunState.ClearScreenOnExit ? 1 : 0; }, 1, ""},
      {"SetClearScreenOnExit yes", [] { return ScreenRunState.ClearScreenOnExit ? 1 : 0; }, 0, "2116 on line 1"},
      {"SetCreateDirectorySignal OFF", [] { return int{settings->CreateDirectorySignal}; }, 0, ""},
      {"SetReadOnlyInquiry off", [] { return int{FileSwitches.ReadOnlyInquiry}; }, 0, ""},
      {"DirectoryInquiry Off", [] { return int{settings->DirectoryInquiry}; }, 0, ""},
      {"SetBackupModeTo BAK", [] { return int{SystemFileEditState.BackupMode}; }, BackupBak, ""},
      {"SetBackupModeTo backup", [] { return int{SystemFileEditState.BackupMode}; }, BackupSequential, "2116 on line 1"},
      {"SetCompletionStatusTo finished", [] { return int{CompletionStatus}; }, 2, ""},
      {"SetCompletionStatusTo Unfinished", [] { return int{CompletionStatus}; }, 1, ""},
      {"SetCompletionStatusTo done", [] { return int{CompletionStatus}; }, 0, "2116 on line 1"},
      {"NoSysFileConfirmation please", [] { return int{SystemFileEditState.SysFileConfirmation}; }, 0, ""},
  };
  for (const Case& c : cases) {
    // The cases change shared settings, so these are put back to their defaults before each one.
    // Otherwise "SetAllowExit no" would find the 0 left by the OFF before it.
    RunSettings = RunSettingsRecord{};
    SetUp();
    EXPECT_EQ(RunToEnd({c.line}), c.error) << c.line;
    EXPECT_EQ(c.read(), c.expected) << c.line;
  }
}

// The closing message waits for a key, so the number of recorded waits tells whether it was shown.
TEST_F(SettingsCommands, CompletionStatusDecidesTheClosingMessage) {
  KeepScreenAtWaits();
  EXPECT_EQ(RunToEnd({"SetCompletionStatusTo unfinished"}), "");
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_NE(waits[0].find("The installation process is not complete."), std::string::npos);
  // The record runs on from one script to the next and is emptied so that the later checks see
  // only their own waits.
  waits.clear();
  EXPECT_EQ(RunToEnd({"SetCompletionStatusTo finished"}), "");
  EXPECT_TRUE(waits.empty());
  // Quietly leaves the closing messages out.
  EXPECT_EQ(RunToEnd({"SetCompletionStatusTo unfinished", "EndScript Quietly"}), "");
  EXPECT_TRUE(waits.empty());
}

TEST_F(SettingsCommands, AllowEscapeLetsEscLeaveAMenuAndSetsEscaped) {
  // Answers every key wait with Esc, scan code 01 and character 1B.
  pc::bios::SetKeySource({.wait = [](std::string_view) { pc::bios::TypeKey(0x011B); }, .poll = [] {}});
  DrawMainScreen();
  WindowingUp = true;
  EXPECT_EQ(RunToEnd({"SetAllowEscape on", "GetMenuChoice", "One", "EndGetMenuChoice"}), "");
  EXPECT_EQ(RunSettings.Escaped, 1);
  // The flag is global and is put back for the tests that follow.
  WindowingUp = false;
}

TEST_F(SettingsCommands, SetFileAttrTo) {
  machine.Write("C", "X.DAT", "x");
  // Every key wait is answered with Y, so a command that stops to ask can go on.
  pc::bios::SetKeySource({.wait = [](std::string_view) { pc::bios::TypeKey(0x1559); }, .poll = [] {}});
  // The number is read as hexadecimal, so 21 sets the attribute byte to 0x21.
  EXPECT_EQ(RunToEnd({"SetFileAttrTo 21 for C:\\X.DAT"}), "");
  std::uint8_t attributes = 0;
  ASSERT_EQ(pc::dos::GetAttributes("C:\\X.DAT", attributes), pc::dos::kOk);
  EXPECT_EQ(attributes, 0x21);
  EXPECT_EQ(RunToEnd({"SetFileAttrTo 0 FORMAT C:\\X.DAT"}), "");  // "for" need only begin the word
  ASSERT_EQ(pc::dos::GetAttributes("C:\\X.DAT", attributes), pc::dos::kOk);
  EXPECT_EQ(attributes, 0);
  // The value must fit in a byte and have only hexadecimal digits. Leading zeros do not hide one
  // that is too large, as the last line shows. The word before the path must be there and begin
  // with "for".
  for (const char* line : {"SetFileAttrTo 1FF for C:\\X.DAT", "SetFileAttrTo 2G for C:\\X.DAT", "SetFileAttrTo 21 C:\\X.DAT",
                           "SetFileAttrTo 21 to C:\\X.DAT", "SetFileAttrTo 0000000000000000000001FF for C:\\X.DAT"})
    EXPECT_EQ(RunToEnd({line}), "2116 on line 1") << line;
  // A file that is not there is no script error. It is reported on the console and the script runs
  // to its end.
  EXPECT_EQ(RunToEnd({"SetFileAttrTo 01 for C:\\MISSING.DAT"}), "");
  EXPECT_NE(console.find("reading a file C:\\MISSING.DAT"), std::string::npos) << console;
}

TEST_F(SettingsCommands, SupportInformation) {
  std::vector<std::string> block = {"SetSupportInformation"};
  for (int i = 1; i <= 10; ++i) block.push_back("line " + std::to_string(i));
  block.push_back("EndSetSupportInformation");
  EXPECT_EQ(RunToEnd(block), "");
  EXPECT_EQ(SupportInformation.Lines.size(), 10u);
  // An eleventh line is an error and keeps the lines there were.
  std::vector<std::string> eleven = block;
  // Put in front of the closing command, which must stay last in the block.
  eleven.insert(eleven.end() - 1, "line 11");
  // The first line differs from the stored one, so a block that was partly taken over would show.
  eleven[1] = "changed";
  EXPECT_EQ(RunToEnd(eleven), "2212 on line 1");
  EXPECT_EQ(SupportInformation.Lines.front(), "line 1");
  // An empty block changes nothing; an empty line is one blank.
  EXPECT_EQ(RunToEnd({"SetSupportInformation", "EndSetSupportInformation"}), "");
  EXPECT_EQ(SupportInformation.Lines.size(), 10u);
  // The name in brackets is stored as written and not replaced by the variable's value.
  EXPECT_EQ(RunToEnd({"SetSupportInformation", "Call [String1]", "", "EndSetSupportInformation"}), "");
  EXPECT_EQ(SupportInformation.Lines, (std::vector<std::string>{"Call [String1]", " "}));
}

// After a script error the lines are shown as written.
TEST_F(SettingsCommands, TheScriptErrorReportShowsTheSupportInformation) {
  DrawMainScreen();
  WindowingUp = true;
  KeepScreenAtWaits();
  // Delay without a number is error 2147. The report waits twice, first with the error and then
  // with the support lines, and the run ends with 31.
  EXPECT_EQ(Run({"SetSupportInformation", "Call [String1] now", "EndSetSupportInformation", "Delay"}), 31);
  ASSERT_EQ(waits.size(), 2u);
  EXPECT_NE(waits[0].find("2147"), std::string::npos);
  EXPECT_NE(waits[1].find("Call [String1] now"), std::string::npos);
  WindowingUp = false;
}

}  // namespace
}  // namespace meridune::test
