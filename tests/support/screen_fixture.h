// A fresh emulated screen and keyboard and fresh windowing state for each test, with helpers that
// read cells and catch the script errors and program ends of the screen layer.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "meridune/screen/main_screen.h"
#include "meridune/screen/screen_cells.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/button_bindings.h"
#include "meridune/script/compiler.h"
#include "meridune/engine/engine_state.h"
#include "meridune/script/fatal_stop.h"
#include "meridune/script/nested_level.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/windowing_state.h"
#include "meridune/machine/hardware_profile.h"
#include "platform/bios/clock.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/video.h"
#include "platform/dos/console.h"
#include "platform/dos/memory.h"
#include "platform/machine/settings.h"
#include "platform/program.h"
#include "tests/support/english_module.h"

namespace meridune {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::machine::ClearSettings();
    pc::machine::OverrideSetting("clock", "mode", "virtual");
    pc::bios::StartClock(false);
    Reset();
    pc::dos::SetConsoleSink([this](std::string_view text) { console_ += text; });
  }
  void TearDown() override {
    pc::dos::SetConsoleSink({});
    pc::bios::SetKeySource({});
    pc::machine::ClearSettings();
  }

  // A new PC with the given adapter and default engine state.
  void Reset(const std::string& adapter = "VGA") {
    pc::machine::OverrideSetting("hardware", "video", adapter);
    pc::bios::ResetVideo();
    pc::bios::ResetKeyboard();
    pc::dos::ResetConsole();
    pc::dos::ResetMemory();
    ResetEngineState();
    InitButtonKeys();
    // Start-up loads the messages before anything is drawn.
    test::LoadEnglishModule();
    console_.clear();
    shown_.clear();
  }

  static std::uint16_t Cell(int row, int column) { return pc::bios::ReadCell(row * 80 + column); }
  static int Char(int row, int column) { return Cell(row, column) & 0xFF; }
  static int Attr(int row, int column) { return Cell(row, column) >> 8; }
  static std::string Text(int row, int column, int count) {
    std::string text;
    for (int c = column; c < column + count; ++c) text += static_cast<char>(Char(row, c));
    return text;
  }
  static std::pair<int, int> BiosCursor() {  // row, column
    int row = 0, column = 0;
    pc::bios::GetCursorPosition(&row, &column, nullptr, nullptr);
    return {row, column};
  }
  // Every cell different, so that any misplaced write or restore shows.
  static void FillDistinct() {
    for (int p = 0; p < 2000; ++p)
      pc::bios::WriteCell(p, static_cast<std::uint16_t>(((p * 7) % 251 + 1) << 8 | (p % 254 + 1)));
  }
  static std::array<std::uint16_t, 2000> Snapshot() {
    std::array<std::uint16_t, 2000> cells;
    auto live = pc::bios::Cells();
    std::copy(live.begin(), live.end(), cells.begin());
    return cells;
  }

  // The script error that body reports (run as at a nested level, where the error comes back as
  // a level end), or 0 when it reports none.
  static int ScriptErrorOf(const std::function<void()>& body) {
    ScriptPosition.ScriptLevel = 1;
    ScriptErrorCode = 0;
    int error = 0;
    try {
      body();
    } catch (const NestedLevelEnd&) {
      error = ScriptErrorCode;
    }
    ScriptPosition.ScriptLevel = 0;
    return error;
  }

  // The exit code when body ends the program, -1 when it returns.
  static int ExitCodeOf(const std::function<void()>& body) {
    try {
      body();
    } catch (const pc::ProgramEnd& end) {
      return end.exitCode;
    }
    return -1;
  }

  // Every wait for a key presses key; shown collects the screen's rows at each wait.
  void PressAtEachWait(std::uint16_t key) {
    pc::bios::SetKeySource({.wait =
                                [this, key](std::string_view) {
                                  for (int row = 0; row < 25; ++row) shown_ += Text(row, 0, 80) + "\n";
                                  pc::bios::TypeKey(key);
                                },
                            .poll = [] {}});
  }

  std::string console_;
  std::string shown_;
};

}  // namespace meridune
