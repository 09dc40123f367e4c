// Whole runs of meridune on an emulated PC: the container on C: carries the script, the keys come
// from a list (each wait for a key takes the next one and records the screen at that moment), and
// the run ends with an exit code. "Beep text" records text in Marks.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "meridune/screen/keys.h"
#include "meridune/engine/command_handlers.h"
#include "meridune/script/interpreter.h"
#include "meridune/common/script_text.h"
#include "meridune/engine/start_engine.h"
#include "platform/bios/clock.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/video.h"
#include "platform/dos/console.h"
#include "platform/dos/memory.h"
#include "platform/machine/settings.h"
#include "platform/program.h"
#include "tests/support/whole_run.h"

namespace meridune::test {

using Cells = std::array<std::uint16_t, 2000>;

inline std::vector<std::string> Marks;

inline Cells ScreenCells() {
  Cells cells{};
  auto live = pc::bios::Cells();
  std::copy(live.begin(), live.end(), cells.begin());
  return cells;
}

inline std::vector<std::uint16_t> Row(const Cells& cells, int row) {
  return std::vector<std::uint16_t>(cells.begin() + row * 80, cells.begin() + row * 80 + 80);
}

// Whether text stands on one row of the screen.
inline bool Shows(const Cells& cells, std::string_view text) {
  for (int row = 0; row < 25; ++row) {
    std::string line;
    for (int column = 0; column < 80; ++column) line += static_cast<char>(cells[row * 80 + column] & 0xFF);
    if (line.find(text) != std::string::npos) return true;
  }
  return false;
}

// The screen's rows as text, for failure messages.
inline std::string ScreenText(const Cells& cells) {
  std::string text;
  for (int row = 0; row < 25; ++row) {
    for (int column = 0; column < 80; ++column) {
      char c = static_cast<char>(cells[row * 80 + column] & 0xFF);
      text += (c >= 32 && c < 127) ? c : ' ';
    }
    text += '\n';
  }
  return text;
}

class Scenario : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::machine::ClearSettings();
    pc::machine::OverrideSetting("clock", "mode", "virtual");
    pc::bios::StartClock(false);
    savedHandlers_ = CommandHandlers;
    CommandHandlers[IndexOf("Beep")] = [] { Marks.emplace_back(ArgumentRest(0)); };
    Marks.clear();
  }
  void TearDown() override {
    CommandHandlers = savedHandlers_;
    pc::dos::SetConsoleSink({});
    pc::bios::SetKeySource({});
    pc::machine::ClearSettings();
  }

  // Runs script (CR LF added to each line) with the command-line words after the program's path;
  // the run's exit code.
  int Run(const std::vector<std::string>& lines, const std::vector<std::string>& words = {}) {
    ResetEngine();
    std::string script;
    for (const std::string& line : lines) script += line + "\r\n";
    WriteContainer(pc, script);
    pc::dos::SetConsoleSink([this](std::string_view text) { console += text; });
    pc::bios::SetKeySource({.wait =
                                [this](std::string_view) {
                                  screens.push_back(ScreenCells());
                                  if (keys.empty()) pc::EndProgram(pc::bios::kExitKeysRanOut);
                                  pc::bios::TypeKey(keys.front());
                                  keys.pop_front();
                                },
                            .poll = [] {}});
    std::vector<std::string> all{"C:\\INSTALL.EXE"};
    all.insert(all.end(), words.begin(), words.end());
    int exitCode = -1;
    try {
      StartEngine(all);
    } catch (const pc::ProgramEnd& end) {
      exitCode = end.exitCode;
    }
    return exitCode;
  }

  static constexpr std::uint16_t kEnter = 0x1C0D, kEsc = 0x011B, kF2 = 0x3C00, kYes = 0x1579, kNo = 0x316E,
                                   kCtrlX = 0x2D18;

  TempMachine pc;
  std::deque<std::uint16_t> keys;
  std::vector<Cells> screens;  // at each wait for a key
  std::string console;

 private:
  void ResetEngine() {
    pc::bios::ResetVideo();
    pc::bios::ResetKeyboard();
    pc::dos::ResetConsole();
    pc::dos::ResetMemory();
    ResetEngineState();
    screens.clear();
    console.clear();
  }

  std::array<CommandHandler, LastHandlerIndex + 1> savedHandlers_{};
};

}  // namespace meridune::test
