// The statement trace: the -DG2 log file, its failures as warnings, and the ScriptView window.
#include <cstdio>

#include "meridune/machine/machine_queries.h"
#include "meridune/script/checked_alloc.h"
#include "tests/scenarios/scenario_fixture.h"

namespace meridune::test {
namespace {

using StatementTrace = Scenario;

TEST_F(StatementTrace, LogHasOneLinePerStatementButAssignments) {
  // The file exists before the run, so the expected text below also proves that the log is
  // appended to and not started afresh.
  pc.Write("C", "TRACE.LOG", "earlier run\r\n");
  EXPECT_EQ(Run({"Beep one", "[AdditionalSpaceRequired] := 5", "", "Beep  two  words", "EndScript"},
                {"-DG2C:\\TRACE.LOG"}),
            0)
      << console;
  EXPECT_EQ(pc.Read("C", "TRACE.LOG"), "earlier run\r\n1. Beep one\r\n4. Beep  two  words\r\n5. EndScript\r\n");
}

TEST_F(StatementTrace, LogThatCannotBeCreatedWarnsAtEveryStatement) {
  // One Yes per statement, EndScript included: a failed log does not switch the trace off, so the
  // warning returns each time.
  keys = {kYes, kYes, kYes};
  EXPECT_EQ(Run({"Beep one", "Beep two", "EndScript"}, {"-DG2C:\\NODIR\\TRACE.LOG"}), 0) << console;
  ASSERT_EQ(screens.size(), 3u);
  for (const Cells& screen : screens) EXPECT_TRUE(Shows(screen, "Unable to create C:\\NODIR\\TRACE.LOG"));
  EXPECT_EQ(Marks, (std::vector<std::string>{"one", "two"}));
}

// -DG3 shows the free memory at the top left before each statement.
TEST_F(StatementTrace, FreeMemoryBeforeEachStatement) {
  EXPECT_EQ(Run({"Beep one", "EndScript"}, {"-DG3"}), 0) << console;
  char figure[16];
  std::snprintf(figure, sizeof figure, "%6ld", static_cast<long>(GetFreeRunMemory()));
  // The second search starts one character after the first match, so a single printed figure
  // cannot count twice.
  std::size_t first = console.find(figure);
  ASSERT_NE(first, std::string::npos) << console;
  EXPECT_NE(console.find(figure, first + 1), std::string::npos) << "once per statement";
}

TEST_F(StatementTrace, ScriptViewShowsFiveRowsUnderItsHeader) {
  keys = {kEsc, kEsc};
  EXPECT_EQ(Run({"SetTraceMode on", "Beep one", "SetTraceMode off", "Beep two", "EndScript"}), 0) << console;
  ASSERT_EQ(screens.size(), 2u);
  const Cells& view = screens[0];
  // 12 characters of title, 30 line characters and 34 of key hints make 76, which leaves two cells
  // at each side of the 80-column top row.
  const std::string header = " ScriptView " + std::string(30, '\xC4') + " \x18 \x19 PgUp PgDn Home End Esc CtrlX ";
  EXPECT_EQ(header.size(), 76u);
  std::string top;
  for (int column = 0; column < 80; ++column) top += static_cast<char>(view[column] & 0xFF);
  EXPECT_EQ(top.substr(2, 76), header);
  // Framed as DOUBLE boxes are, in the frame characters the last SetPopupBorderTo chose.
  EXPECT_EQ(view[0] & 0xFF, 0xDA);
  EXPECT_TRUE(Shows(view, "\xB3     2 Beep one"));
  EXPECT_TRUE(Shows(view, "FreeRunMemory = "));
  // The top frame is row 0 and the text takes rows 1 to 5, so the bottom-left corner must be on
  // row 6.
  EXPECT_EQ(view[6 * 80] & 0xFF, 0xC0) << "five rows inside the frame";
  // The window changed nothing for later boxes.
  EXPECT_EQ(WindowingState.MaxRows, 0);
  EXPECT_EQ(Screen.PopupBorderStyle, kFrameSingle);
  EXPECT_EQ(Screen.ShadowsOn, 1);
  EXPECT_TRUE(WindowingState.PendingHeader.empty());
}

TEST_F(StatementTrace, ScriptViewListsVariablesButNoPasswords) {
  // No script runs in this test, so the tables ScriptViewLines reads are filled by hand. YesKey is
  // the letter that a logical of 1 is listed with.
  LanguageModule.YesKey = 'Y';
  LanguageModule.NoKey = 'N';
  VariableTables = VariableTablesRecord{};
  VariableTables.Levels[0].Numbers.push_back({"Count", -12});
  VariableTables.Levels[0].Texts.push_back({"UserName", "Alice", 0, 0});
  VariableTables.Levels[0].Texts.push_back({"Password", "hunter2", 0, 1});
  VariableTables.Levels[0].Logicals.push_back({"Network", 1});
  const std::vector<std::string> lines = ScriptViewLines("Beep");
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[3], "P [BootDrive]             = C");
  EXPECT_EQ(lines[8], "N Count        = -12         ");
  // The prefix takes 17 characters and the text is padded to 60, which gives exactly the 77 that
  // no line may exceed.
  EXPECT_EQ(lines[9], "S UserName     = Alice" + std::string(55, ' '));
  EXPECT_EQ(lines[10].find("hunter2"), std::string::npos);
  EXPECT_EQ(lines[11], "L Network      = Y");
  for (const std::string& line : lines) EXPECT_LE(line.size(), 77u);
  // These are globals that the fixture's TearDown does not reset, so they are emptied here to keep
  // them out of later tests.
  VariableTables = VariableTablesRecord{};
  LanguageModule = LanguageModuleState{};
}

}  // namespace
}  // namespace meridune::test
