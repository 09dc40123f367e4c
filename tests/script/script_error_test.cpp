// Script errors as the user sees them: the box with the script line, 2000 + n and the text of
// listerrs.idx, the key that ends the run, and the console form before the windows are up.
#include <gtest/gtest.h>

#include "meridune/screen/screen_start.h"
#include "tests/script/errors_fixture.h"

namespace meridune::test {
namespace {

using Rows = std::vector<std::string>;
const std::string kText7 = "Something went wrong in a test";

class ScriptError : public ErrorsTest {};

// The exit code is 31 unless the script has assigned one of its own.
TEST_F(ScriptError, TopLevelBoxWithTheErrorTextThenTheExitCode) {
  struct Case {
    const char* what;
    bool assigned;
    int exitCode;
  } cases[] = {{"no exit code assigned", false, 31}, {"[MERIDUNEExitCode] := 5", true, 5}};
  for (const Case& c : cases) {
    // Each case starts from a fresh fixture, since the report before it has ended a run and left
    // its box recorded.
    SetUp();
    WriteErrorTexts({{7, kText7}});
    WindowsUp();
    if (c.assigned) {
      RunSettings.ExitCode = 5;
      RunSettings.ExitCodeAssigned = 1;
    }
    // The screen before the report. It must be the same afterwards, which shows that the box put
    // back what it covered.
    std::vector<std::uint16_t> mainScreen(pc::bios::Cells().begin(), pc::bios::Cells().end());
    Keys = {'x'};
    EXPECT_EQ(test::ExitCodeOf([] { ReportScriptError(7, 12); }), c.exitCode) << c.what;
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    // The line number is shown as it was passed in, without adding one.
    EXPECT_EQ(boxes[0], (Rows{"On script line 12 we had a problem:", "", "Error Code 2007", kText7, "",
                              "Press a key to continue."}))
        << c.what;
    EXPECT_EQ(std::vector<std::uint16_t>(pc::bios::Cells().begin(), pc::bios::Cells().end()), mainScreen)
        << c.what << ": the box is gone";
    EXPECT_EQ(Screen.PopupAttr, Screen.AttentionAttr) << c.what;
    EXPECT_EQ(console, "") << c.what;
  }
}

// Without a text the box has five lines: the file is missing, or the record lies past its end.
TEST_F(ScriptError, FiveLinesWithoutAText) {
  // In the second round the file ends with record 6, so reading record 7 finds nothing. Both
  // rounds must drop the row for the text instead of showing it empty.
  for (bool file : {false, true}) {
    SetUp();
    if (file) WriteErrorTexts({{6, kText7}});
    WindowsUp();
    Keys = {'x'};
    EXPECT_EQ(test::ExitCodeOf([] { ReportScriptError(7, 12); }), 31) << file;
    ASSERT_EQ(boxes.size(), 1u) << file;
    EXPECT_EQ(boxes[0], (Rows{"On script line 12 we had a problem:", "", "Error Code 2007", "",
                              "Press a key to continue."}))
        << (file ? "record 7 past the end of the file" : "no file");
  }
}

TEST_F(ScriptError, TypedAheadKeysDoNotEndTheReport) {
  WindowsUp();
  // These two keys wait in the keyboard buffer before the report begins. Had the report taken one
  // of them, it would not have waited and no box would have been recorded.
  pc::bios::TypeKey('a');
  pc::bios::TypeKey('b');
  Keys = {'x'};
  EXPECT_EQ(test::ExitCodeOf([] { ReportScriptError(7, 12); }), 31);
  EXPECT_EQ(boxes.size(), 1u) << "the report waited although keys had been typed";
}

// A report that starts again while it is being made (here from inside its key wait) ends the run
// at once instead of reporting about itself without end.
TEST_F(ScriptError, AReportInsideTheReportEndsTheRun) {
  WindowsUp();
  int waits = 0;
  // The second report starts while the first waits for its key. It must not wait itself, so the
  // count stays at one.
  pc::bios::SetKeySource({.wait = [&](std::string_view) { ++waits, ReportScriptError(999, 12); }, .poll = [] {}});
  EXPECT_EQ(test::ExitCodeOf([] { ReportScriptError(7, 12); }), 31);
  EXPECT_EQ(waits, 1);
  EXPECT_EQ(PendingFatalText, "\nError Code 2999\n") << "shown once the DOS screen is back";
  // The text of the inner report is held back until this call, which writes it to the console and
  // adds a line end.
  ExitCleanup();
  EXPECT_EQ(console, "\nError Code 2999\n\n");
}

TEST_F(ScriptError, TheBoxBeneathTheReportIsClosedToo) {
  WindowsUp();
  // Taken before the other box opens, so the comparison at the end holds only if both boxes are
  // closed.
  std::vector<std::uint16_t> mainScreen(pc::bios::Cells().begin(), pc::bios::Cells().end());
  OpenBox(3, 3, {"a box the failing command had open"}, 0x3F00);
  Keys = {'x'};
  EXPECT_EQ(test::ExitCodeOf([] { ReportScriptError(7, 12); }), 31);
  // A depth of -1 means that no window is open.
  EXPECT_EQ(WindowStack.Depth, -1);
  EXPECT_EQ(std::vector<std::uint16_t>(pc::bios::Cells().begin(), pc::bios::Cells().end()), mainScreen);
}

// WindowsUp is not called here, so the same report goes to the console line by line, with a blank
// on the otherwise empty lines.
TEST_F(ScriptError, ConsoleFormBeforeTheWindowsAreUp) {
  WriteErrorTexts({{7, kText7}});
  Keys = {'x'};
  EXPECT_EQ(test::ExitCodeOf([] { ReportScriptError(7, 12); }), 31);
  EXPECT_EQ(console, "\nOn script line 12 we had a problem:\n \nError Code 2007\n" + kText7 +
                         "\n \n Press a key to continue.\n");
  EXPECT_EQ(boxes.size(), 1u) << "a key is waited for";
}

TEST_F(ScriptError, Error999ReadsItsTextAtTheEndOfTheShippedFile) {
  std::ifstream in(BRIM_BIN_DIR "/LISTERRS.IDX", std::ios::binary);
  std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A thousand records of 77 bytes. Record 999 therefore begins at 999 * 77 = 76923, the place
  // checked below.
  ASSERT_EQ(shipped.size(), 77000u);
  machine.Write("C", "LISTERRS.IDX", shipped);
  EXPECT_EQ(ReadErrorText(999), "A message needs an argument that is missing");
  EXPECT_EQ(shipped.substr(76923, 5), "2999 ");
  EXPECT_EQ(ReadErrorText(234), "Division by zero");
  EXPECT_EQ(ReadErrorText(1), "") << "a number without a text has a blank record";
}

TEST_F(ScriptError, ThePathFoldsBackslashRuns) {
  // The 77 blanks are record 0, which puts the text for error 1 at byte 77.
  machine.Write("C", "SETUP/LISTERRS.IDX", std::string(77, ' ') + "2001 found\r\n");
  // The string holds two backslashes after the colon and two at the end. They have to become
  // single ones before the file can be found.
  ScriptSources.ContainerDirectory = "C:\\\\SETUP\\\\";
  EXPECT_EQ(ReadErrorText(1), "found");
  ScriptSources.ContainerDirectory = "C:\\ELSEWHERE\\";
  // No value means that the file could not be read, whereas a blank record gives an empty text.
  EXPECT_EQ(ReadErrorText(1), std::nullopt);
}

// Five bytes of number and blank, 70 of text and the line end make up the 77 bytes of a record.
// White space at the end of the text is dropped. Without a carriage return the text stops after
// byte 75, which leaves 71 characters.
TEST(ErrorTextOfRecord, TextFromByteFiveToTheCarriageReturn) {
  const std::string seventy(70, 'x');
  struct Case {
    const char* what;
    std::string record;
    std::string text;
  } cases[] = {
      {"padded with blanks", "2007 Padded" + std::string(64, ' ') + "\r\n", "Padded"},
      {"exactly 70 characters", "2007 " + seventy + "\r\n", seventy},
      {"white space only", "2007 " + std::string(40, ' ') + "\t\v\f" + std::string(27, ' ') + "\r\n", ""},
      {"early carriage return, junk after it", "2007 short\r junk junk", "short"},
      {"no carriage return within 76 bytes", "2007 " + std::string(80, 'y'), std::string(71, 'y')},
      {"cut inside the text", "2007 cut of", "cut of"},
      {"cut inside the number", "200", ""},
      {"trailing tabs and line feeds", "2007 tabs\t\n\t\r\n", "tabs"},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorTextOfRecord(c.record), c.text) << c.what;
}

}  // namespace
}  // namespace meridune::test
