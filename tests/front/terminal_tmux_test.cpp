// The terminal front end checked for real: the demo program runs in a tmux pane, keys go in with
// send-keys, and the pane read back with capture-pane -e must show the characters and colours of
// the cell buffer, as the transcript records it at the same key wait.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "front_fixture.h"
#include "platform/bios/cp437.h"
#include "tests/support/tmux_pane.h"

namespace {

int Hex(char c) { return c <= '9' ? c - '0' : c - 'A' + 10; }

class TmuxTerminal : public FrontTest {
 protected:
  void SetUp() override {
    FrontTest::SetUp();
    if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    server_ = "brimtest" + std::to_string(getpid());
    transcript_ = (dir_ / "transcript.txt").string();
  }
  void TearDown() override {
    if (!server_.empty()) Shell(Tmux("kill-server") + " 2>/dev/null");
    FrontTest::TearDown();
  }
  std::string Tmux(const std::string& args) { return "tmux -L " + server_ + " -f /dev/null " + args; }

  void StartDemo(int width, int height, const std::string& extra = "") {
    std::string program = std::string(BRIM_BIN_DIR) + "/front_demo --screen terminal --attributes --transcript " +
                          transcript_ + extra;
    std::string command = "env TERM=tmux-256color LANG=C.UTF-8 " + program +
                          "; echo EXIT=$?; stty -a | tr -s \"; \" \"\\n\" | grep -x -e icanon -e -icanon; read x";
    Shell(Tmux("new-session -d -x " + std::to_string(width) + " -y " + std::to_string(height) +
               " -e LANG=C.UTF-8 '" + command + "'") + " 2>&1");
  }

  std::string WaitForPane(const std::string& text, bool withColours = false) {
    return ::WaitForPane(Tmux(""), text, withColours);
  }

  std::string server_;
  std::string transcript_;
};

TEST_F(TmuxTerminal, PaneShowsTheCellsCharactersAndColours) {
  StartDemo(80, 25);
  WaitForPane("Blue box");
  Shell(Tmux("send-keys a"));
  std::string capture = WaitForPane("Key 1: 0061", true);
  std::string transcript = ReadFile(transcript_);
  std::string dump = TranscriptEntry(transcript, "--- key wait 2:");
  ASSERT_FALSE(dump.empty()) << transcript;
  size_t plane = dump.find("attributes\n");
  ASSERT_NE(plane, std::string::npos);
  std::string attributes = dump.substr(dump.find('\n', plane) + 1);

  // PC colour numbers in the terminal's order, written out here independently of the code.
  const int kTerminalOf[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  auto pane = ParsePane(capture);
  ASSERT_GE(pane.size(), 25u);
  int colouredCells = 0;
  for (int r = 0; r < 25; ++r) {
    std::string text = DumpRow(dump, r);
    std::string attrs = DumpRow(attributes, r);
    size_t at = 0;
    for (int c = 0; c < 80; ++c) {
      char32_t glyph = pc::bios::NextUtf8(text, &at);
      int attribute = Hex(attrs[2 * c]) << 4 | Hex(attrs[2 * c + 1]);
      if (c >= static_cast<int>(pane[r].size())) {
        EXPECT_EQ(glyph, U' ') << "row " << r << " column " << c;  // trailing blanks are not captured
        continue;
      }
      EXPECT_EQ(pane[r][c].glyph, glyph) << "row " << r << " column " << c;
      EXPECT_EQ(pane[r][c].foreground, kTerminalOf[attribute & 15]) << "row " << r << " column " << c;
      EXPECT_EQ(pane[r][c].background, kTerminalOf[attribute >> 4 & 7]) << "row " << r << " column " << c;
      if (attribute != 0x07) ++colouredCells;
    }
  }
  EXPECT_GT(colouredCells, 30);
  // The cursor where the BIOS has it.
  EXPECT_EQ(Shell(Tmux("display -p '#{cursor_y},#{cursor_x}'")), "10,20\n");

  // Escape sequences of the terminal become the PC's keys.
  const struct {
    const char* keys;
    const char* shown;
  } keys[] = {{"Down", "Key 2: 5000"}, {"F1", "Key 3: 3B00"}, {"M-f", "Key 4: 2100"},
              {"C-x", "Key 5: 0018"},  {"PPage", "Key 6: 4900"}, {"BSpace", "Key 7: 0008"}};
  for (const auto& key : keys) {
    Shell(Tmux(std::string("send-keys ") + key.keys));
    WaitForPane(key.shown);
  }
  Shell(Tmux("send-keys Escape"));
  std::string after = WaitForPane("icanon");  // stty's word, after the exit code
  EXPECT_NE(after.find("EXIT=8"), std::string::npos) << after;
  EXPECT_EQ(after.find("-icanon"), std::string::npos) << "raw mode was left on:\n" << after;
  EXPECT_EQ(after.find("Blue box"), std::string::npos) << "the alternate screen was not left";
  // What the program printed after its last drawing is on the shell's screen.
  EXPECT_LT(after.find("Demo ready"), after.find("Demo done")) << after;
}

TEST_F(TmuxTerminal, MonochromeAdapterDrawsWithTheMonochromeRules) {
  StartDemo(80, 25, " --set hardware.video=MDA");
  std::string capture = WaitForPane("underline", true);
  auto pane = ParsePane(capture);
  ASSERT_GE(pane.size(), 16u);
  // Trailing blanks are not captured; they are plain.
  auto look = [&](int row, int column) {
    return column < static_cast<int>(pane[row].size()) ? pane[row][column] : PaneCell{U' ', 7, 0};
  };
  // 70h is reverse video, 01h underlined, 1Fh bright, 07h plain; no colour anywhere.
  EXPECT_TRUE(look(14, 12).reverse || (look(14, 12).foreground == 0 && look(14, 12).background == 7));
  EXPECT_TRUE(look(15, 12).underline);
  EXPECT_TRUE(look(5, 12).bold || look(5, 12).foreground == 15);
  EXPECT_FALSE(look(8, 12).bold || look(8, 12).underline || look(8, 12).reverse);
  for (int r : {3, 5, 7, 8, 9, 15})
    for (int c = 10; c < 20; ++c) EXPECT_EQ(look(r, c).background, 0) << r << "," << c;
  Shell(Tmux("send-keys Escape"));
  WaitForPane("EXIT=1");
  EXPECT_NE(ReadFile(transcript_).find("segment=B000"), std::string::npos);
}

TEST_F(TmuxTerminal, SmallTerminalGetsAClippedViewAndANotice) {
  StartDemo(60, 20);
  std::string pane = WaitForPane("is smaller than the PC screen");
  EXPECT_NE(pane.find("Blue box"), std::string::npos);
  EXPECT_NE(pane.find("Terminal 60x20"), std::string::npos);
  Shell(Tmux("send-keys Escape"));
  WaitForPane("EXIT=1");
}

// The notice is whole on the last line, in the words that fit the width.
TEST_F(TmuxTerminal, SmallTerminalNoticeFitsTheWidth) {
  const struct {
    int width;
    const char* notice;
  } cases[] = {{60, "Terminal 60x20 is smaller than the PC screen (80x25)\n"},
               {40, "Terminal 40x20 < PC screen 80x25\n"},
               {20, "20x20 < 80x25\n"}};
  const std::string firstServer = server_;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    // A server of its own per case: a new session can reach a server that is still exiting.
    server_ = firstServer + "-" + std::to_string(c.width);
    StartDemo(c.width, 20);
    std::string pane = WaitForPane("x20 ");
    size_t last = pane.rfind('\n', pane.size() - 2);
    EXPECT_EQ(pane.substr(last + 1), c.notice) << pane;
    Shell(Tmux("kill-server") + " 2>/dev/null");
  }
}

// Keys that come together while the program waits (a paste, tmux send-keys abc) all arrive, in
// order, although the program drops the keys typed ahead before each read.
TEST_F(TmuxTerminal, KeysTypedTogetherAreKept) {
  StartDemo(80, 25);
  WaitForPane("Blue box");
  Shell(Tmux("send-keys abc"));
  WaitForPane("Key 3: 0063");
  Shell(Tmux("send-keys Down x Escape"));
  std::string after = WaitForPane("EXIT=");
  EXPECT_NE(after.find("EXIT=6"), std::string::npos) << after;
}

// The disk prompt is the host's line: below the PC screen when the terminal has a line to spare,
// over the PC's last row (drawn again afterwards) when not; the cursor shows while it is typed.
TEST_F(TmuxTerminal, DiskPromptLeavesThePcScreenAlone) {
  StartDemo(80, 26);
  WaitForPane("last row");
  Shell(Tmux("send-keys C-]"));
  std::string pane = WaitForPane("Change disk");
  EXPECT_EQ(Shell(Tmux("display -p '#{cursor_flag},#{cursor_y}'")), "1,25\n");
  EXPECT_NE(pane.find("last row"), std::string::npos) << pane;
  Shell(Tmux("send-keys Escape"));
  Shell(Tmux("kill-server") + " 2>/dev/null");

  // A server of its own: a new session can reach the last server while it is still exiting.
  server_ += "-25";
  StartDemo(80, 25);
  WaitForPane("last row");
  Shell(Tmux("send-keys C-]"));
  pane = WaitForPane("Change disk");
  EXPECT_EQ(Shell(Tmux("display -p '#{cursor_flag},#{cursor_y}'")), "1,24\n");
  Shell(Tmux("send-keys Escape"));
  pane = WaitForPane("last row");
  EXPECT_EQ(pane.find("Change disk"), std::string::npos) << pane;
  EXPECT_EQ(Shell(Tmux("display -p '#{cursor_flag},#{cursor_y}'")), "1,10\n");  // the PC's cursor again
  Shell(Tmux("send-keys Escape"));
  WaitForPane("EXIT=1");
}

TEST_F(TmuxTerminal, SigtermPutsTheTerminalBack) {
  StartDemo(80, 25);
  WaitForPane("Blue box");
  std::string shellPid = Shell(Tmux("display -p '#{pane_pid}'"));
  std::string demoPid = Shell("pgrep -P " + shellPid);
  ASSERT_FALSE(demoPid.empty());
  Shell("kill -TERM " + demoPid);
  std::string after = WaitForPane("icanon");
  EXPECT_NE(after.find("EXIT=143"), std::string::npos) << after;
  EXPECT_EQ(after.find("-icanon"), std::string::npos) << after;
  EXPECT_EQ(after.find("Blue box"), std::string::npos) << after;
}

TEST_F(TmuxTerminal, HostKeyChangesADisk) {
  StartDemo(80, 25);
  WaitForPane("Blue box");
  Shell(Tmux("send-keys C-]"));
  WaitForPane("Change disk");
  Shell(Tmux("send-keys 'A 2' Enter"));
  WaitForPane("Disk 2 is in drive A:");
  Shell(Tmux("send-keys Escape"));
  WaitForPane("EXIT=1");  // the host key never reached the program
}

}  // namespace
