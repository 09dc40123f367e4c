/*
 * Feeds single assignment lines to the script runner and checks what each leaves behind: the exit
 * code, the error text shown and the global records it changed. One parameterised test seeds the
 * disk space figures, runs the line followed by EndScript, and then calls the row's own check on
 * SystemValues, RunSettings or CommandLineSlots. The plain tests cover how an assigned exit code
 * competes with other ways for a run to end, and how a number is read from text without any
 * script.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/run_fixture.h"

namespace meridune::test {
namespace {

// Rows are brace-initialised in field order, so a new field belongs at the end with a default
// value, or the existing rows must change.
struct AssignmentCase {
  // Becomes the suffix of the test name, so it must be unique in the table and hold only letters,
  // digits or underscores.
  const char* name;
  std::string line;
  int exitCode;            // of the script line, "EndScript"
  std::string error;       // the script error shown, or empty
  // The empty default lets a row omit its check; calling a std::function that holds nothing would
  // throw.
  std::function<void()> check = [] {};
};

class SystemVariables : public RunTest, public ::testing::WithParamInterface<AssignmentCase> {};

TEST_P(SystemVariables, AssignOrReportTheirError) {
  const AssignmentCase& c = GetParam();
  // Seeded before the run with different values, so that an adjustment of the total can be told
  // from an overwrite.
  SystemValues.QueuedTotalSize = 100000;
  SystemValues.AdditionalSpaceRequired = 1000;
  // EndScript gives a good line a normal end with 0. Without it the run would pass the end of the
  // script and return 255.
  EXPECT_EQ(Run({c.line, "EndScript"}), c.exitCode);
  // Compared for successful rows too, where the empty text demands that nothing was reported.
  EXPECT_EQ(ShownError(), c.error);
  c.check();
}

std::string Error(int n) { return std::to_string(2000 + n) + " on line 1"; }

// Eight directory levels of eight letters each: 72 characters of well-formed names.
std::string EightDeep() {
  std::string path;
  // The closing backslash lets a caller append a last name directly. In the row that collapses, C:
  // with three backslashes, these 72 characters and DDDD make 81; one backslash in place of three
  // leaves 79, which fits.
  for (int i = 0; i < 8; ++i) path += "DDDDDDDD\\";
  return path;
}

// A row with an error expects exit code 31; without one, only the exit code rows expect anything
// but 0, and they keep the low eight bits: 300 - 256 = 44. An overlong directory is refused, while
// an overlong command line slot is cut to 254 characters.
INSTANTIATE_TEST_SUITE_P(
    Lines, SystemVariables,
    ::testing::Values(
        AssignmentCase{"BootDrive", "[BootDrive] := c", 0, "", [] { EXPECT_EQ(SystemValues.BootDrive, 'C'); }},
        AssignmentCase{"BootDriveTwoLetters", "[BootDrive] := cd", 31, Error(16)},
        AssignmentCase{"BootDriveNoValue", "[BootDrive]", 31, Error(16)},
        // A statement of one word is an assignment without its ":=": error 86, nothing assigned.
        AssignmentCase{"BootDriveWithoutBlankIsAUserAssignment", "[BootDrive]:=d", 31, Error(86),
                       [] { EXPECT_EQ(SystemValues.BootDrive, 'C'); }},
        AssignmentCase{"InstallFromDrive", "[InstallFromDrive] := a", 0, "",
                       [] {
                         // One assignment fills two values: the letter is stored in upper case,
                         // and the directory becomes the root of that drive.
                         EXPECT_EQ(RunSettings.InstallFromDrive, 'A');
                         EXPECT_EQ(SystemValues.InstallFromDirectory, "A:\\");
                       }},
        AssignmentCase{"InstallFromDriveNotALetter", "[InstallFromDrive] := 1", 31, Error(80)},
        AssignmentCase{"InstallFromDirectory", "[InstallFromDirectory] := B:\\SRC", 0, "",
                       [] { EXPECT_EQ(SystemValues.InstallFromDirectory, "B:\\SRC"); }},
        AssignmentCase{"InstallFromDirectoryBadForm", "[InstallFromDirectory] :=x", 31, Error(77)},
        AssignmentCase{"InstallFromDirectoryMissing", "[InstallFromDirectory]", 31, Error(80)},
        // A directory too long for its field is refused, never cut into another directory's name.
        AssignmentCase{"InstallFromDirectoryTooLong", "[InstallFromDirectory] := C:\\" + std::string(90, 'D'), 31,
                       Error(87), [] { EXPECT_EQ(SystemValues.InstallFromDirectory, ""); }},
        AssignmentCase{"InstallationDirectoryTooLong", "[InstallationDirectory] := C:\\" + std::string(77, 'D'), 31,
                       Error(87), [] { EXPECT_EQ(SystemValues.InstallationDirectory, ""); }},
        AssignmentCase{"InstallationDirectoryFitsAfterCollapsing",
                       "[InstallationDirectory] := C:\\\\\\" + EightDeep() + "DDDD", 0, "",
                       [] { EXPECT_EQ(SystemValues.InstallationDirectory.size(), 79u); }},
        AssignmentCase{"InstallationDirectoryNotAName", "[InstallationDirectory] := C:\\ABCDEFGHI", 31, Error(87),
                       [] {
                         // The nine-letter name is refused with the text already stored but the
                         // drive still 0. A directory that is too long leaves the field empty
                         // instead.
                         EXPECT_EQ(SystemValues.InstallationDirectory, "C:\\ABCDEFGHI");
                         EXPECT_EQ(RunSettings.InstallationDrive, 0);
                       }},
        AssignmentCase{"InstallationDirectoryWithABlank", "[InstallationDirectory] := C:\\MY DIR", 31, Error(87)},
        AssignmentCase{"InstallationDirectoryRelative", "[InstallationDirectory] := APP\\SUB.1", 0, ""},
        AssignmentCase{"InstallationDirectoryRoot", "[InstallationDirectory] := e:\\", 0, "",
                       [] { EXPECT_EQ(RunSettings.InstallationDrive, 'E'); }},
        AssignmentCase{"InstallationDirectoryEmpty", "[InstallationDirectory] := BlankString", 0, "",
                       [] { EXPECT_EQ(SystemValues.InstallationDirectory, ""); }},
        AssignmentCase{"WindowsDirectoryTooLong", "[WindowsDirectory] := C:\\" + std::string(78, 'W'), 31,
                       Error(87), [] { EXPECT_EQ(SystemValues.WindowsDirectory, ""); }},
        AssignmentCase{"InstallationDirectory", "[InstallationDirectory] := d:\\\\APP\\\\\\SUB", 0, "",
                       [] {
                         // The directory keeps the drive letter as typed; only InstallationDrive
                         // holds it in upper case.
                         EXPECT_EQ(SystemValues.InstallationDirectory, "d:\\APP\\SUB");
                         EXPECT_EQ(RunSettings.InstallationDrive, 'D');
                       }},
        AssignmentCase{"InstallationDirectoryWithoutDrive", "[InstallationDirectory] := \\APP", 0, "",
                       [] { EXPECT_EQ(RunSettings.InstallationDrive, 0); }},
        AssignmentCase{"InstallationDirectoryMissing", "[InstallationDirectory] :=", 31, Error(77)},
        AssignmentCase{"WindowsDirectory", "[WindowsDirectory] := C:\\WINDOWS", 0, "",
                       [] { EXPECT_EQ(SystemValues.WindowsDirectory, "C:\\WINDOWS"); }},
        AssignmentCase{"WindowsDirectoryMissing", "[WindowsDirectory]", 31, Error(223)},
        AssignmentCase{"WindowsDirectoryBadForm", "[WindowsDirectory] =: x", 31, Error(77)},
        AssignmentCase{"CommandLineSlotCollapsesBlanks", "[COMMANDLINE3] := a   b\t c", 0, "",
                       [] { EXPECT_EQ(CommandLineSlots[3], "a b c"); }},
        AssignmentCase{"CommandLineSlotCutTo254", "[COMMANDLINE9] := " + std::string(300, 'x'), 0, "",
                       [] { EXPECT_EQ(CommandLineSlots[9], std::string(254, 'x')); }},
        AssignmentCase{"CommandLineSlotMissing", "[COMMANDLINE0]", 31, Error(198)},
        AssignmentCase{"AdditionalSpaceAdjustsTheQueuedTotal", "[AdditionalSpaceRequired] := 5000", 0, "",
                       [] {
                         // The total moves by the difference between the new and the old value:
                         // 100000 + (5000 - 1000) = 104000.
                         EXPECT_EQ(SystemValues.AdditionalSpaceRequired, 5000);
                         EXPECT_EQ(SystemValues.QueuedTotalSize, 104000);
                       }},
        AssignmentCase{"AdditionalSpaceClampsTo32Bits", "[AdditionalSpaceRequired] := -99999999999", 0, "",
                       [] { EXPECT_EQ(SystemValues.AdditionalSpaceRequired, INT32_MIN); }},
        AssignmentCase{"AdditionalSpaceMissing", "[AdditionalSpaceRequired] := ", 31, Error(2)},
        AssignmentCase{"ExitCodeLowEightBits", "[MERIDUNEExitCode] := 300", 44, ""},
        AssignmentCase{"ExitCode256IsZero", "[MERIDUNEExitCode] := 256", 0, "",
                       [] { EXPECT_EQ(RunSettings.ExitCodeAssigned, 1); }},
        AssignmentCase{"ExitCodeMinusOne", "[MERIDUNEExitCode] := -1", 255, ""},
        AssignmentCase{"ExitCodeLeadingDigits", "[MERIDUNEExitCode] :=  12abc", 12, ""},
        AssignmentCase{"ExitCodeNotANumber", "[MERIDUNEExitCode] := abc", 0, "",
                       [] { EXPECT_EQ(RunSettings.ExitCodeAssigned, 1); }},
        AssignmentCase{"ExitCodeMissing", "[MERIDUNEExitCode]", 31, Error(78)}),
    [](const auto& info) { return std::string(info.param.name); });

// Running past the end keeps its 255, so a script that lacks EndScript cannot hide that behind an
// assigned code.
TEST_F(RunTest, AssignedExitCodeDoesNotReplaceRunningPastTheEnd) {
  EXPECT_EQ(Run({"[MERIDUNEExitCode] := 7"}), 255);
}

// The missing label raises a script error that would end the run with 31; the code assigned on the
// line before takes its place.
TEST_F(RunTest, AssignedExitCodeReplacesTheScriptErrorExit) {
  EXPECT_EQ(Run({"[MERIDUNEExitCode] := 5", "GoTo nowhere"}), 5);
}

// Leading blanks and one sign are accepted, and reading stops at the first character that is no
// digit. Text without leading digits gives 0, not an error.
TEST(ReadDecimal, ReadsAsTheRuntimeDoes) {
  EXPECT_EQ(ReadDecimal(" -42x"), -42);
  EXPECT_EQ(ReadDecimal("+7"), 7);
  EXPECT_EQ(ReadDecimal("x7"), 0);
  EXPECT_EQ(ReadDecimal(""), 0);
  // A number too large for 64 bits stops at the limit instead of wrapping round.
  EXPECT_EQ(ReadDecimal("99999999999999999999999"), INT64_MAX);
}

}  // namespace
}  // namespace meridune::test
