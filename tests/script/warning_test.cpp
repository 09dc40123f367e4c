// Warnings that ask whether to continue, the reporters used while variables are defined, and the
// end of a nested level by a script error or a declined warning.
#include <gtest/gtest.h>

#include "kit/language_module_writer.h"
#include "kit/message_catalogue.h"
#include "meridune/screen/screen_warnings.h"
#include "meridune/engine/command_handlers.h"
#include "meridune/script/nested_level.h"
#include "meridune/script/nested_scripts.h"
#include "tests/script/errors_fixture.h"
#include "tests/support/run_fixture.h"

namespace meridune::test {
namespace {

using Rows = std::vector<std::string>;
// Compared as a whole with the console, so neither an ignored key nor the answer may leave an
// echo.
const std::string kWarningConsole =
    "\nWe've encountered an error as follows:\nOn script line 3 we had a problem:\nthe disk is odd\n"
    "Continue installing?\n";

class Warning : public ErrorsTest {};

TEST_F(Warning, AnswersInTheBox) {
  struct Case {
    const char* what;
    std::uint16_t key;
    bool assigned;
    // No value means that the call returned to its caller; a number is the exit code with which
    // the run ended.
    std::optional<int> end;
  } cases[] = {
      {"yes returns", 'y', false, std::nullopt},
      {"no at the top level ends with 0", 'n', false, 0},
      {"no with an assigned exit code", 'N', true, 5},
  };
  for (const Case& c : cases) {
    // GoogleTest calls SetUp once for the whole test, so the loop repeats it to keep boxes, keys
    // and settings of one case out of the next.
    SetUp();
    WindowsUp();
    if (c.assigned) {
      RunSettings.ExitCode = 5;
      RunSettings.ExitCodeAssigned = 1;
    }
    // Taken after the set-up and before the warning, which changes the attribute for its attention
    // colours.
    const std::uint16_t popup = Screen.PopupAttr;
    Keys = {c.key};
    EXPECT_EQ(test::ExitCodeOf([] { AskContinueAfterWarning("the disk is odd", 3); }), c.end) << c.what;
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    const Rows& box = boxes[0];
    // Must stop the test on failure, because begin() + 4 would run past the end of a shorter box.
    ASSERT_GE(box.size(), 4u) << c.what;
    EXPECT_EQ(Rows(box.begin(), box.begin() + 4), (Rows{"We've encountered an error as follows:",
                                                        "On script line 3 we had a problem:", "the disk is odd",
                                                        "Continue installing?"}))
        << c.what << ": in the attention colours";
    EXPECT_EQ(Screen.PopupAttr, popup) << c.what << ": the box attribute is put back";
    // A depth of -1 means that no window is open, so the box must be closed even when the answer
    // ends the run.
    EXPECT_EQ(WindowStack.Depth, -1) << c.what;
  }
}

TEST_F(Warning, ConsoleReadsKeysUntilYesOrNo) {
  struct Case {
    const char* what;
    // The low byte holds the character. In 0x3B00 it is zero, which marks an extended key, and 24
    // is Ctrl-X because X is the 24th letter.
    std::deque<std::uint16_t> keys;
    std::optional<int> end;
  } cases[] = {
      {"x is ignored, then no", {'x', 'n'}, 0},
      {"yes, lower case", {'y'}, std::nullopt},
      {"an extended key is ignored", {0x3B00, 'Y'}, std::nullopt},
      {"Ctrl-X ends at once", {24}, 255},
  };
  for (const Case& c : cases) {
    SetUp();
    Keys = c.keys;
    EXPECT_EQ(test::ExitCodeOf([] { AskContinueAfterWarning("the disk is odd", 3); }), c.end) << c.what;
    EXPECT_EQ(console, kWarningConsole) << c.what;
    // Shows that the ignored keys were taken from the queue and not left for a later question.
    EXPECT_TRUE(Keys.empty()) << c.what;
  }
}

TEST_F(Warning, ABoxThatCannotBeSetUpWarnsThenEnds) {
  WindowsUp();
  Keys = {'y'};
  // The run ends with 31 although the warning is answered with y: accepting it does not make up
  // for the missing box.
  EXPECT_EQ(test::ExitCodeOf([] { OpenBox(25, 1, {"x"}, 0x3F00); }), 31);
  // The only box recorded is the warning's own; the one that was refused leaves no entry.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0][2], "Unable to set up window.");
}

TEST_F(Warning, NamedErrorsEndWith31EvenWithTheWindowsUp) {
  struct Case {
    const char* what;
    bool windows;
    bool assigned;
    int exitCode;
  } cases[] = {
      {"console", false, false, 31},
      {"windows up", true, false, 31},
      // Errors about variable definitions keep their 31: an assigned exit code does not replace it.
      {"windows up, exit code assigned", true, true, 31},
  };
  for (const Case& c : cases) {
    SetUp();
    if (c.windows) WindowsUp();
    if (c.assigned) {
      RunSettings.ExitCode = 5;
      RunSettings.ExitCodeAssigned = 1;
    }
    Keys = {'x'};
    EXPECT_EQ(test::ExitCodeOf([] { ReportNamedErrorAndStop(96, "[Size]", 4); }), c.exitCode) << c.what;
    // The report goes to one place only: the first row of a box when the windows are up, otherwise
    // the console, where a line feed comes before it.
    if (c.windows) {
      ASSERT_EQ(boxes.size(), 1u) << c.what;
      EXPECT_EQ(boxes[0][0], "Error line 4: ([Size]): 2096") << c.what;
      EXPECT_EQ(console, "") << c.what;
    } else {
      EXPECT_EQ(console, "\nError line 4: ([Size]): 2096") << c.what;
    }
  }
}

TEST_F(Warning, NamedWarningsAreCounted) {
  // Without windows the warning is printed and asks nothing, so no key is queued.
  ReportNamedWarning(100, "[A]", 7);
  ReportNamedWarning(84, "[B]", 9);
  EXPECT_EQ(console, "\n([A]): 2100 on line 7\n([B]): 2084 on line 9");
  EXPECT_EQ(VariableTables.DefinitionErrorCount, 2);

  WindowsUp();
  // With the windows up the same call asks its question in a box and needs an answer.
  Keys = {'y'};
  ReportNamedWarning(100, "[A]", 7);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0][2], "([A]): 2100 on line 7");
  // The count goes on from 2, so warnings in a box and on the console share one counter.
  EXPECT_EQ(VariableTables.DefinitionErrorCount, 3);
}

TEST_F(Warning, VariableTypeErrorEndsTheRunWhateverTheAnswer) {
  struct Case {
    const char* what;
    std::uint16_t key;
    int exitCode;
  } cases[] = {{"yes", 'y', 31}, {"no at the top level", 'n', 0}};
  for (const Case& c : cases) {
    SetUp();
    WindowsUp();
    Keys = {c.key};
    std::string name = "[Count] more words";
    // With y the question returns and the reporter itself then ends the run with 31; with n the
    // run ends inside the question with 0. The name is also changed in the caller's string, which
    // therefore has to be a variable.
    EXPECT_EQ(test::ExitCodeOf([&] { ReportVariableTypeError(99, name, 6); }), c.exitCode) << c.what;
    EXPECT_EQ(name, "[Count]") << c.what << ": cut at the first white space";
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_EQ(boxes[0][2], "Error ([Count]): 2099") << c.what;
  }
}

TEST_F(Warning, PrintMessageLinesDropsTheFormat) {
  // A leading dot and the character after it are format and are dropped, so ".Lleft" prints
  // "left", and a lone dot prints an empty line. One line feed opens the output and one ends each
  // line.
  PrintMessageLines({".c centred", ".Lleft", "plain", ".", ""});
  EXPECT_EQ(console, "\n centred\nleft\nplain\n\n\n");
}

// A translated report whose texts want more arguments than the reporter gives: the missing ones
// are empty, and the report ends normally instead of reporting about itself.
TEST_F(Warning, TranslatedTextsWithMorePlaceholders) {
  std::ifstream in(BRIM_SOURCE_DIR "/data/english.txt", std::ios::binary);
  std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The line feed in the search ties the match to the start of a line. The replacement begins one
  // character later, so that line feed stays.
  std::size_t at = source.find("\n129 \"");
  source.replace(at + 1, source.find('\n', at + 1) - at - 1, "129 \"Line %1 (%2%9) failed:\"");
  std::string error;
  kit::Catalogue catalogue = kit::ParseCatalogue(source);
  auto messages = kit::NumberedMessages(catalogue, error);
  ASSERT_TRUE(messages) << error;
  kit::LanguageModuleSource module;
  module.messages = *messages;
  std::vector<std::uint8_t> bytes = kit::WriteLanguageModule(module, error);
  std::size_t position = 0;
  ASSERT_EQ(ReadLanguageModule(
                [&](std::span<std::uint8_t> buffer) {
                  // Hands out the module in whatever portions the reader asks for, never more than
                  // is left; position lives outside the lambda so that the next call continues
                  // there.
                  std::size_t count = std::min(buffer.size(), bytes.size() - position);
                  std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(position), count, buffer.begin());
                  position += count;
                  return count;
                },
                LanguageModule),
            0);
  Keys = {'x'};
  EXPECT_EQ(test::ExitCodeOf([] { ReportScriptError(7, 12); }), 31);
  // The first argument fills %1 with 12, while %2 and %9 become empty, which leaves "()". The 23
  // characters reach to the first letter of the third line.
  EXPECT_EQ(console.substr(0, 23), "\nLine 12 () failed:\n \nE");
  Keys = {'n'};
  console.clear();
  EXPECT_EQ(test::ExitCodeOf([] { AskContinueAfterWarning("odd", 2); }), 0);
  EXPECT_NE(console.find("\nLine 2 () failed:\n"), std::string::npos);
}

// Nested levels: scripts that the real LoadScript reads from C: and ExecuteScript runs.
class NestedError : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    // The adapter has to be chosen before the video reset and the drawing of the main screen that
    // rely on it.
    pc::machine::OverrideSetting("hardware", "video", "VGA");
    pc::bios::ResetVideo();
    ScriptSources.ContainerDirectory = "C:\\";
    DrawMainScreen();
    WindowingUp = true;
    // A command that warns, then finishes its work.
    CommandHandlers[IndexOf("SetSound")] = [] {
      // CurrentLine counts from 0, while the warning shows lines from 1.
      AskContinueAfterWarning("odd", ScriptPosition.CurrentLine + 1);
      // Reached only if the warning returns, so this mark shows whether a declined warning lets
      // the running statement finish.
      Marks.emplace_back("finished");
    };
    // The key is looked up when the program waits for one, so a test may still change key_ after
    // the set-up.
    pc::bios::SetKeySource({.wait = [this](std::string_view) { pc::bios::TypeKey(key_); }, .poll = [] {}});
  }
  void TearDown() override {
    WindowingUp = false;
    // The table is global and would otherwise carry X.INF into later tests.
    LoadedScriptTable = LoadedScriptTableRecord{};
    RunTest::TearDown();
  }
  // X.INF on C:, and the main script's lines that load it and run it first.
  std::vector<std::string> Nested(const std::vector<std::string>& lines, std::vector<std::string> main) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    machine_.Write("C", "X.INF", text);
    // main is a copy, so the caller's lines stay as they are. The inserted LoadScript moves each
    // of them down by one line.
    main.insert(main.begin(), "LoadScript X.INF");
    return main;
  }
  // Enough to dismiss an error report, but no answer to a yes or no question; tests that warn set
  // y or n.
  std::uint16_t key_ = 'x';
  TempMachine machine_;
};

TEST_F(NestedError, ScriptErrorEndsTheLevelAndTheParentGoesOn) {
  // Beep 2 is skipped because the error ends its level, yet the run still gives 0: the parent goes
  // on to its own EndScript.
  EXPECT_EQ(Run(Nested({"Beep 1", "GoTo nowhere", "Beep 2"}, {"ExecuteScript x.inf", "Beep 3", "EndScript"})), 0);
  EXPECT_EQ(Marks, (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(ScriptErrorCode, 158);
  EXPECT_EQ(ScriptPosition.ScriptLevel, 0);
  EXPECT_EQ(WindowStack.Depth, -1);
}

TEST_F(NestedError, DeclinedWarningFinishesTheStatementThenEndsTheLevel) {
  key_ = 'n';
  // At the top level this answer would end the whole run. Here the handler completes first, then
  // the level stops before Beep 2 and the parent continues.
  EXPECT_EQ(Run(Nested({"Beep 1", "SetSound on", "Beep 2"}, {"ExecuteScript x.inf", "Beep 3", "EndScript"})), 0);
  EXPECT_EQ(Marks, (std::vector<std::string>{"1", "finished", "3"}));
  EXPECT_EQ(ScriptErrorCode, kDeclinedWarningCode);
}

TEST_F(NestedError, AcceptedWarningGoesOn) {
  key_ = 'y';
  EXPECT_EQ(Run(Nested({"SetSound on", "Beep 2"}, {"ExecuteScript x.inf", "Beep 3", "EndScript"})), 0);
  EXPECT_EQ(Marks, (std::vector<std::string>{"finished", "2", "3"}));
  EXPECT_EQ(ScriptErrorCode, 0);
}

TEST_F(NestedError, TheCodeStaysUntilTheNextReport) {
  EXPECT_EQ(Run(Nested({"GoTo nowhere"}, {"ExecuteScript x.inf", "ExecuteScript X.INF", "Beep 3", "EndScript"})), 0);
  // Returning to the parent and running its Beep and EndScript do not clear the code, so a nonzero
  // value does not mean that the latest statement failed.
  EXPECT_EQ(ScriptErrorCode, 158);
}

}  // namespace
}  // namespace meridune::test
