// The demo installation in a real terminal: the engine runs in a tmux pane with the terminal front
// end along the demo's default path.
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

// The default path of the demo in an 80x25 terminal: the main screen in its colours, Enter at
// every question, the host's disk key at the two disk prompts, and the DOS screen with the
// script's exit message at the end.
TEST_F(DemoInTmux, DefaultPathInstallsTheSuite) {
  std::string program = std::string(BRIM_BIN_DIR) + "/meridune --machine " + (work_ / "machine.toml").string() +
                        " --screen terminal -- 'A:\\INSTALL.EXE'";
  std::string command = "env TERM=tmux-256color LANG=C.UTF-8 " + program + "; echo EXIT=$?; read x";
  Shell(Tmux("new-session -d -x 80 -y 25 -e LANG=C.UTF-8 \"" + command + "\"") + " 2>&1");
  std::string capture = WaitForPane(Tmux(""), "Press a key to continue.", true);
  auto pane = ParsePane(capture);
  ASSERT_GE(pane.size(), 25u) << capture;
  for (int r = 0; r < 25; ++r) ASSERT_EQ(pane[r].size(), 80u) << "row " << r << " is drawn whole";

  const std::string title = "Brimhollow Agent Workstation Suite 3.1 - Installation";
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
  // The welcome box spans the middle rows; above and below it the main screen's frame shows.
  for (int r : {1, 2, 3, 20, 21, 22, 23}) {
    EXPECT_EQ(pane[r][0].glyph, U'║') << r;
    EXPECT_EQ(pane[r][79].glyph, U'║') << r;
    ExpectColours(pane[r][40], 0x1F, "row " + std::to_string(r));
  }
  const std::string bottom = "Installation from three disks";
  int bottomAt = (80 - static_cast<int>(bottom.size())) / 2;
  EXPECT_EQ(pane[24][0].glyph, U'╚');
  EXPECT_EQ(pane[24][bottomAt].glyph, U'I');
  ExpectColours(pane[24][bottomAt], 0x7F, "bottom title");
  ExpectColours(pane[24][5], 0x1F, "bottom frame");

  // Keys, then what the next screen shows: its first text, and the text it draws last, so that the
  // next key comes when the screen waits for it (a box drops keys typed ahead).
  auto step = [&](const std::string& keys, const std::string& shows, const std::string& last) {
    Shell(Tmux("send-keys " + keys));
    std::string pane = WaitForPane(Tmux(""), shows);
    return last.empty() ? pane : WaitForPane(Tmux(""), last);
  };
  const std::string waits = "Press a key to continue.";
  step("Enter", "SELECT A DRIVE FOR INSTALLATION", "D:  a local fixed drive");
  step("Enter", "PLEASE CHOOSE YOUR INSTALLATION DIRECTORY", "[C:\\BRIM ");
  // Keys typed together into the field all arrive, in order, though the field drops the keys typed
  // ahead before each read: BRIM erased and DEMO typed in one burst, then the same back.
  step("BSpace BSpace BSpace BSpace DEMO", "[C:\\DEMO ", "");
  step("BSpace BSpace BSpace BSpace BRIM", "[C:\\BRIM ", "");
  step("Enter", "Letter templates", "in the DATA directory.");
  step("Enter", "The suite prints this name on its letters.", "[AGENT ");
  // The copy runs onto the second and the third disk: the host's disk key puts each in.
  for (const char* disk : {"2", "3"}) {
    std::string prompt = step("Enter", std::string("Please insert the Brimhollow Disk ") + disk, waits);
    EXPECT_NE(prompt.find("Installing files."), std::string::npos) << prompt;
    EXPECT_NE(prompt.find("PROGRESS INDICATOR"), std::string::npos) << prompt;
    step("C-]", "Change disk", "");
    step(std::string("'A ") + disk + "'", std::string("A ") + disk, "");
    step("Enter", std::string("Disk ") + disk + " is in drive A:", "");
  }
  step("Enter", "HOW SHALL WE HANDLE IT?", "Bypass these changes");
  step("Enter", "true boot drive", "[C]");
  step("Enter", "[C:\\AUTOEXEC.BAT", "");
  step("Enter", "[C:\\CONFIG.SYS", "");
  step("Enter", "C:\\AUTOEXEC.01.", "Press A Key To Continue...");
  step("Enter", "C:\\CONFIG.01.", "Press A Key To Continue...");
  std::string done = step("Enter", "Start it with AGENT", waits);
  EXPECT_NE(done.find("The suite is installed in C:\\BRIM."), std::string::npos) << done;
  step("Enter", "Please remember to reboot your computer.", waits);
  std::string after = step("Enter", "EXIT=", "");
  EXPECT_NE(after.find("EXIT=0"), std::string::npos) << after;
  EXPECT_NE(after.find("The Brimhollow Agent Workstation Suite is installed."), std::string::npos) << after;
  EXPECT_EQ(after.find("Press a key"), std::string::npos) << "the DOS screen is back:\n" << after;
  EXPECT_TRUE(std::filesystem::exists(work_ / "c/BRIM/DATA/RATES.DAT"));
  EXPECT_TRUE(std::filesystem::exists(work_ / "c/TEMPXJ/ADDGL.DBF"));
}

}  // namespace
