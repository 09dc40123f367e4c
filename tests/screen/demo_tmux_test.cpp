// The demo installation in a real terminal: the engine runs in a tmux pane with the terminal front
// end, and the pane must show the demo's main screen in its colours until a key is pressed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/tmux_pane.h"

namespace {

class DemoInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Shell("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
    server_ = "brimscreen" + std::to_string(getpid());
    work_ = std::filesystem::temp_directory_path() / ("demo_tmux_" + std::to_string(getpid()));
    std::string bin = BRIM_BIN_DIR;
    Shell("bash " + std::string(BRIM_SOURCE_DIR) + "/demo/make-disks " + bin + " " + work_.string());
  }
  void TearDown() override {
    if (server_.empty()) return;
    Shell(Tmux("kill-server") + " 2>/dev/null");
    std::filesystem::remove_all(work_);
  }
  std::string Tmux(const std::string& args) { return "tmux -L " + server_ + " -f /dev/null " + args; }

  std::string server_;
  std::filesystem::path work_;
};

// PC colour numbers in the terminal's order, written out here independently of the code.
constexpr int kTerminalOf[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// The pane cell shows the PC attribute: its background, and its foreground as a bright colour or
// as bold on an eight-colour terminal.
void ExpectColours(const PaneCell& cell, int attribute, const std::string& where) {
  int fg = attribute & 15, bg = attribute >> 4 & 7;
  EXPECT_EQ(cell.background, kTerminalOf[bg]) << where;
  bool bright = fg >= 8;
  EXPECT_TRUE(cell.foreground == kTerminalOf[fg] || (bright && cell.bold && cell.foreground == kTerminalOf[fg - 8]))
      << where << ": foreground " << cell.foreground << (cell.bold ? " bold" : "");
}

TEST_F(DemoInTmux, MainScreenInItsColours) {
  std::string program = std::string(BRIM_BIN_DIR) + "/meridune --machine " + (work_ / "machine.toml").string() +
                        " --screen terminal -- 'A:\\INSTALL.EXE'";
  std::string command = "env TERM=tmux-256color LANG=C.UTF-8 " + program + "; echo EXIT=$?; read x";
  Shell(Tmux("new-session -d -x 80 -y 25 -e LANG=C.UTF-8 \"" + command + "\"") + " 2>&1");
  std::string capture = WaitForPane(Tmux(""), "Press a key to continue.", true);
  auto pane = ParsePane(capture);
  ASSERT_GE(pane.size(), 25u) << capture;
  for (int r = 0; r < 25; ++r) ASSERT_EQ(pane[r].size(), 80u) << "row " << r << " is drawn whole";

  const std::string title = "Brimhollow Agent Workstation Suite - Installation";
  const int titleAt = (80 - static_cast<int>(title.size())) / 2;
  std::u32string top;
  for (const PaneCell& cell : pane[0]) top += cell.glyph;
  EXPECT_EQ(top.substr(0, 1), U"╔");
  EXPECT_EQ(top.substr(79, 1), U"╗");
  EXPECT_EQ(top.substr(1, 1), U"═");
  for (int c = 0; c < 80; ++c) {
    bool inTitle = c >= titleAt && c < titleAt + static_cast<int>(title.size());
    ExpectColours(pane[0][c], inTitle ? 0x30 : 0x1F, "top row, column " + std::to_string(c));
    if (inTitle) {
      EXPECT_EQ(pane[0][c].glyph, static_cast<char32_t>(title[c - titleAt])) << c;
    }
  }
  EXPECT_EQ(pane[1][0].glyph, U'║');
  EXPECT_EQ(pane[1][1].glyph, U'P');
  ExpectColours(pane[1][1], 0x1F, "the prompt");
  for (int r = 2; r < 24; ++r) {
    EXPECT_EQ(pane[r][0].glyph, U'║') << r;
    EXPECT_EQ(pane[r][79].glyph, U'║') << r;
    ExpectColours(pane[r][40], 0x1F, "row " + std::to_string(r));
  }
  const std::string bottom = "Demo installation from the suite's library";
  int bottomAt = (80 - static_cast<int>(bottom.size())) / 2;
  EXPECT_EQ(pane[24][0].glyph, U'╚');
  EXPECT_EQ(pane[24][bottomAt].glyph, U'D');
  ExpectColours(pane[24][bottomAt], 0x7F, "bottom title");
  ExpectColours(pane[24][5], 0x1F, "bottom frame");

  // The installation runs onto the second disk: the host's disk key puts it in, a key goes on.
  Shell(Tmux("send-keys Enter"));
  WaitForPane(Tmux(""), "Please insert the Brimhollow Disk 2");
  Shell(Tmux("send-keys C-]"));
  WaitForPane(Tmux(""), "Change disk");
  Shell(Tmux("send-keys 'A 2' Enter"));
  WaitForPane(Tmux(""), "Disk 2 is in drive A:");
  Shell(Tmux("send-keys Enter"));
  std::string after = WaitForPane(Tmux(""), "EXIT=");
  EXPECT_NE(after.find("EXIT=0"), std::string::npos) << after;
  EXPECT_EQ(after.find("Press a key"), std::string::npos) << "the DOS screen is back:\n" << after;
  EXPECT_TRUE(std::filesystem::exists(work_ / "c/BRIM/DATA/RATES.DAT"));
}

}  // namespace
