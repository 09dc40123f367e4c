/*
 * Checks how an open settings file is split into lines and then into key lines. Each test writes a
 * file to drive C, opens it through the Windows file calls and compares what the reader delivers.
 * ReadIniLine is called again and again with the same position variable, while ForEachKeyLine
 * walks the whole file and hands each key to a callback.
 */
#include "tools/winimend/ini_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows/file.h"
#include "tests/winimend/test_machine.h"

namespace {

using pc::windows::HFILE;

// One result of ReadIniLine; cut tells that the line was longer than the limit and goes on in the
// next piece.
struct Piece {
  std::string text;
  bool cut = false;
  bool operator==(const Piece&) const = default;
};

// Lets a failed comparison print the text with its control characters escaped.
std::ostream& operator<<(std::ostream& out, const Piece& piece) {
  return out << testing::PrintToString(piece.text) << (piece.cut ? " cut" : "");
}

struct LineCase {
  const char* name;
  std::string file;
  std::vector<Piece> pieces;
};

// The limit counts text without its line end, so 179 characters and CR LF make one uncut piece. A
// line of 400 comes as 179, 179 and 42, with cut set on all but the last.
std::vector<LineCase> LineCases() {
  std::string a179(179, 'a');
  return {
      {"CrLfEndsLines", "k=1\r\n\r\nx", {{"k=1"}, {""}, {"x"}}},
      {"LoneLfStaysInLine", "a\nb\r\n", {{"a\nb"}}},
      {"LoneCrStaysInLine", "a\rb\r\nc\r", {{"a\rb"}, {"c\r"}}},
      {"CtrlZEndsLine", "a\x1a" "b", {{"a"}, {"b"}}},
      {"EmptyFile", "", {}},
      {"LimitExactly", a179 + "\r\nb", {{a179}, {"b"}}},
      {"LimitThenCtrlZ", a179 + "\x1a", {{a179}}},
      {"LimitAtEndOfFile", a179, {{a179}}},
      {"OneOver", a179 + "b\r\n", {{a179, true}, {"b"}}},
      {"LoneCrOverLimit", a179 + "\rb", {{a179, true}, {"\rb"}}},
      {"LongLine", std::string(400, 'c'),
       {{std::string(179, 'c'), true}, {std::string(179, 'c'), true}, {std::string(42, 'c')}}},
  };
}

class ReadIniLineTest : public winimend_test::MachineTest,
                        public testing::WithParamInterface<LineCase> {};

TEST_P(ReadIniLineTest, DeliversLinesAndPieces) {
  machine_->Write("C", "T.INI", GetParam().file);
  HFILE file = pc::windows::_lopen("C:\\T.INI", pc::windows::OF_READ);
  ASSERT_NE(file, pc::windows::HFILE_ERROR);
  std::vector<Piece> pieces;
  int32_t position = 0;
  Piece piece;
  // A blank line must still give a result above 0, or the loop would stop at it; 0 is left for the
  // end of the file.
  while (winimend::ReadIniLine(file, position, piece.text, winimend::kIniLineLimit, piece.cut) > 0)
    pieces.push_back(piece);
  EXPECT_EQ(pieces, GetParam().pieces);
  // The position also counts line ends and Ctrl-Z, which appear in no piece.
  EXPECT_EQ(position, static_cast<int32_t>(GetParam().file.size()));
  pc::windows::_lclose(file);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadIniLineTest, testing::ValuesIn(LineCases()),
                         [](const testing::TestParamInfo<LineCase>& info) {
                           // The name becomes part of the test's name, so it must be unique and
                           // hold only letters and digits.
                           return info.param.name;
                         });

// line and cut start with stale values to show that a failed read clears both.
TEST(ReadIniLine, ReadErrorEndsReading) {
  int32_t position = 0;
  std::string line = "old";
  bool cut = true;
  EXPECT_EQ(winimend::ReadIniLine(pc::windows::HFILE_ERROR, position, line, 179, cut), 0u);
  EXPECT_EQ(line, "");
  EXPECT_FALSE(cut);
}

class ForEachKeyLineTest : public winimend_test::MachineTest {};

// "[fonts" lacks its bracket, so run still belongs to windows. The long line has 207 characters;
// neither its start nor its tail, which holds a second '=', may come out as a key. Blanks around
// key and value are kept.
TEST_F(ForEachKeyLineTest, PassesOverWhatIsNoKeyOfASection) {
  std::string longValue(200, 'v');
  machine_->Write("C", "T.INI",
             "early=skipped\r\n"
             "[windows]\r\n"
             "load=a\r\n"
             "comment without equals\r\n"
             "[fonts\r\n"
             "run = b \r\n"
             "long=" + longValue + "=x\r\n"
             "; note=kept\r\n"
             "[fonts]\r\n"
             "last=c");
  HFILE file = pc::windows::_lopen("C:\\T.INI", pc::windows::OF_READ);
  std::vector<std::string> calls;
  winimend::ForEachKeyLine(file, [&](const std::string& section, std::string_view key,
                                     std::string_view value) {
    calls.push_back(section + "|" + std::string(key) + "|" + std::string(value));
  });
  pc::windows::_lclose(file);
  EXPECT_EQ(calls, (std::vector<std::string>{"windows|load|a", "windows|run | b ",
                                              "windows|; note|kept", "fonts|last|c"}));
}

}  // namespace
