/*
 * Fetches messages from a language module held in memory and compares them with the catalogue it
 * was built from. FetchMessage gives the first line of a message, FetchMessageLines all its lines,
 * wrapped to the current message width. The fixture loads the English module for each test, and
 * tests that need special texts load a changed copy over it. The width follows from the border
 * styles in the global Screen, which is therefore reset after each test.
 */
#include <gtest/gtest.h>

#include "meridune/screen/screen_settings.h"
#include "meridune/engine/engine_state.h"
#include "meridune/script/script_level.h"
#include "tests/support/module_fixture.h"

namespace {

using namespace language_test;

class MessageFetch : public ::testing::Test {
 protected:
  void SetUp() override {
    meridune::ResetEngineState();
    ASSERT_EQ(LoadFromMemory(ReadHostFile(BRIM_BIN_DIR "/ENGLISH.LRM")), 0);
  }
  void TearDown() override { meridune::Screen = {}; }

  // Each frame costs two columns: 80 has none, 78 has the main border and 76 has the popup border
  // as well. Other widths fail the check at the end. That check leaves only this function, not the
  // test that called it.
  static void SetWidth(int width) {
    meridune::Screen.MainBorderStyle = width < 80 ? meridune::kFrameSingle : meridune::kFrameNone;
    meridune::Screen.PopupBorderStyle = width < 78 ? meridune::kFrameDouble : meridune::kFrameNone;
    ASSERT_EQ(meridune::MessageWidth(), width);
  }
};

// Builds the expected text independently of the code under test. Each search starts again at the
// beginning of the line, so an argument must not contain its own mark or the loop would not end. A
// mark is replaced as two characters, which limits this to nine arguments.
std::string Fill(std::string line, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string mark = "%" + std::to_string(i + 1);
    for (size_t at; (at = line.find(mark)) != std::string::npos;) line.replace(at, 2, args[i]);
  }
  return line;
}

// The pieces must give back the line, each at most width long, with only white space dropped
// where a piece was cut short.
void ExpectPiecesOf(const std::string& line, const Lines& pieces, size_t first, size_t count,
                    int width, const std::string& where) {
  // Position in line up to which the pieces have accounted for the text.
  size_t at = 0;
  for (size_t i = first; i < first + count; ++i) {
    const std::string& piece = pieces[i];
    EXPECT_LE(piece.size(), static_cast<size_t>(width)) << where;
    EXPECT_EQ(line.substr(at, piece.size()), piece) << where;
    at += piece.size();
    // One white space character may vanish between two pieces. After the last piece nothing is
    // skipped, so that text left over still shows in the final comparison.
    if (at < line.size() && i + 1 < first + count && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
  }
  EXPECT_EQ(at, line.size()) << where;
}

// Short arguments keep every line within the width, so the result must equal the filled lines one
// for one. Long arguments force wrapping, and then the pieces are matched against each stored line
// in turn. Where exactly a cut falls is the business of WrapTable, since WrapLine itself supplies
// the number of pieces here.
TEST_F(MessageFetch, EveryMessageOfTheCatalogue) {
  const std::vector<Lines>& english = English();
  ASSERT_EQ(english.size(), 222u);
  const std::vector<std::string> shortArgs = {"A", "B", "C"};
  // The first has 61 characters with a blank in the middle, the last 70 with no blank to cut at.
  const std::vector<std::string> longArgs = {std::string(30, 'a') + " " + std::string(30, 'b'),
                                             "second argument with blanks", std::string(70, 'c')};
  for (int width : {80, 78, 76}) {
    SetWidth(width);
    for (int n = 0; n < 222; ++n) {
      const std::string where = "message " + std::to_string(n) + " width " + std::to_string(width);
      Lines expected;
      for (const std::string& line : english[n]) expected.push_back(Fill(line, shortArgs));
      EXPECT_EQ(meridune::FetchMessageLines(n, {"A", "B", "C"}), expected) << where;
      EXPECT_EQ(meridune::FetchMessage(n, {"A", "B", "C"}), expected.front()) << where;

      const Lines pieces = meridune::FetchMessageLines(n, {longArgs[0], longArgs[1], longArgs[2]});
      size_t used = 0;
      for (const std::string& stored : english[n]) {
        const std::string line = Fill(stored, longArgs);
        // Limited to the pieces that are left, so that a result with too few of them fails a check
        // instead of being read past its end.
        const size_t count = std::min(meridune::WrapLine(line, width).size(), pieces.size() - used);
        ExpectPiecesOf(line, pieces, used, count, width, where);
        used += count;
      }
      // Pieces beyond those of the stored lines would be noticed only here.
      EXPECT_EQ(used, pieces.size()) << where;
    }
  }
}

TEST_F(MessageFetch, FirstLineOnlyAndFallback) {
  EXPECT_EQ(meridune::FetchMessage(10, {"C:"}), "Drive C: is a network drive. Please be sure");
  // 222 is the first number after the last message. The others are far outside the range on either
  // side.
  for (int n : {222, -1, 65535, 1 << 30}) {
    EXPECT_EQ(meridune::FetchMessage(n), "Unrecognized error") << n;
    EXPECT_EQ(meridune::FetchMessageLines(n), Lines{"Unrecognized error"}) << n;
  }
}

// Message 165 is the fallback text, and this module ends at message 99. A fetch of 150 therefore
// finds neither and gives an empty text, as one empty line rather than no lines.
TEST_F(MessageFetch, ModuleWithoutMessage165) {
  std::vector<Lines> messages(English().begin(), English().begin() + 100);
  ASSERT_EQ(LoadFromMemory(MakeModule(messages)), 0);
  EXPECT_EQ(meridune::FetchMessage(150), "");
  EXPECT_EQ(meridune::FetchMessageLines(150), Lines{""});
  EXPECT_EQ(meridune::FetchMessage(99), English()[99].front());
}

TEST_F(MessageFetch, Placeholders) {
  std::vector<Lines> messages = English();
  messages[0] = {"%1"};
  messages[1] = {"%2 %1"};
  messages[3] = {"100% sure, %x and %0, 5%"};
  messages[5] = {"[%1|%1]"};
  ASSERT_EQ(LoadFromMemory(MakeModule(messages)), 0);
  struct Case {
    int n;
    std::vector<std::string_view> args;
    std::string text;
  };
  // Inserted text is not searched again, so an argument "%2" stays as it is although a second
  // argument exists. Percent signs without a usable digit, such as "%x", "%0" or a final "%", are
  // kept. A mark that occurs twice is filled twice.
  const std::vector<Case> cases = {
      {0, {"%2", "never"}, "%2"},
      {0, {""}, ""},
      {1, {"a", "b"}, "b a"},
      {0, {"50% off"}, "50% off"},
      {3, {}, "100% sure, %x and %0, 5%"},
      {5, {"x%1"}, "[x%1|x%1]"},
      {0, {std::string_view("%d %s %n")}, "%d %s %n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(meridune::FetchMessage(c.n, c.args), c.text) << c.n;
    EXPECT_EQ(meridune::FetchMessageLines(c.n, c.args), Lines{c.text}) << c.n;
  }
  const std::string longArg(600, 'x');
  // The filled line is cut at the work line's limit, not refused.
  EXPECT_EQ(meridune::FetchMessage(0, {longArg}).size(), meridune::kMaxWorkLine);
}

// FetchMessage reports with the running statement's line, FetchMessageLines with line 0.
TEST_F(MessageFetch, MissingArgumentIsScriptError999) {
  meridune::ScriptPosition.CurrentLine = 41;
  struct Case {
    void (*fetch)();
    const char* line;
  };
  // The plus sign turns each lambda into the plain function pointer that the case stores. Message
  // 127 gets one argument of the two it needs, message 12 gets none.
  const Case cases[] = {
      {+[] { meridune::FetchMessage(127, {"only one"}); }, "On script line 42 "},
      {+[] { meridune::FetchMessageLines(12); }, "On script line 0 "},
  };
  for (const Case& c : cases) {
    // Made anew for each case, so the second case cannot pass on the output of the first.
    ConsoleCapture console;
    EXPECT_NE(ExitCodeOf(c.fetch), -1);
    EXPECT_NE(console.text().find("2999"), std::string::npos) << console.text();
    EXPECT_NE(console.text().find(c.line), std::string::npos) << console.text();
  }
  // TearDown resets only Screen, so the script position is put back here.
  meridune::ScriptPosition = {};
}

// Lines handed in through %1 of message 0, cut at width W.
TEST_F(MessageFetch, WrapTable) {
  std::vector<Lines> messages = English();
  messages[0] = {"%1"};
  ASSERT_EQ(LoadFromMemory(MakeModule(messages)), 0);
  for (int width : {80, 78, 76}) {
    SetWidth(width);
    const size_t w = static_cast<size_t>(width);
    auto withBlankAt = [](size_t length, size_t at, char blank = ' ') {
      std::string line(length, 'x');
      line[at] = blank;
      return line;
    };
    struct Case {
      const char* name;
      std::string line;
      std::vector<size_t> pieces;
    };
    // A line that fits stays whole. A longer one is cut at white space near its end, which is
    // dropped: at width 80, 81 characters with a blank at 74 give 74 and 6. Blanks at W - 5 and W
    // - 23 are too late and too early to count, and then the cut falls at W - 22 and drops
    // nothing, so 100 characters give 58 and 42.
    const std::vector<Case> cases = {
        {"exactly W", std::string(w, 'x'), {w}},
        {"W + 1, blank at W - 6", withBlankAt(w + 1, w - 6), {w - 6, 6}},
        {"100 without blank", std::string(100, 'x'), {w - 22, 100 - (w - 22)}},
        {"blank only at W - 23", withBlankAt(w + 10, w - 23), {w - 22, w + 10 - (w - 22)}},
        {"tab at W - 10", withBlankAt(w + 5, w - 10, '\t'), {w - 10, 14}},
        {"blank at W - 5 is no candidate", withBlankAt(w + 1, w - 5), {w - 22, 23}},
        {"empty", "", {0}},
    };
    for (const Case& c : cases) {
      const Lines pieces = meridune::FetchMessageLines(0, {c.line});
      std::vector<size_t> sizes;
      for (const std::string& piece : pieces) sizes.push_back(piece.size());
      EXPECT_EQ(sizes, c.pieces) << c.name << " at width " << width;
    }
  }
}

TEST_F(MessageFetch, AtMost27Lines) {
  std::vector<Lines> messages = English();
  // Thirty lines are more than a message may have, and the surplus is left out without an error.
  messages[0] = Lines(30, "line");
  ASSERT_EQ(LoadFromMemory(MakeModule(messages)), 0);
  EXPECT_EQ(meridune::FetchMessageLines(0).size(), meridune::kMaxMessageLines);
  EXPECT_EQ(meridune::FetchMessage(0), "line");
}

// The lines are the caller's own copies. The second module has only five messages, so message 25
// could no longer be read from it.
TEST_F(MessageFetch, LinesOutliveTheModule) {
  const Lines lines = meridune::FetchMessageLines(25, {"D:"});
  ASSERT_EQ(LoadFromMemory(MakeModule({{"other"}, {"Y"}, {"Y"}, {"N"}, {"N"}})), 0);
  EXPECT_EQ(lines.front(), "This installation requires a fixed drive.");
  Lines box = {"first"};
  meridune::AppendLines(box, lines);
  EXPECT_EQ(box.size(), 1 + lines.size());
}

}  // namespace
