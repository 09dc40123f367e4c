// The screen fixture with a key script: each key is typed when the program waits for one, and the
// screen is kept as it was at every wait, so a test can look at a box while it waits.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "meridune/screen/message_boxes.h"
#include "meridune/script/language_module.h"
#include "tests/support/screen_fixture.h"

namespace meridune {

using Cells = std::array<std::uint16_t, 2000>;
using Lines = std::vector<std::string>;

// Keystroke words as the BIOS gives them.
inline constexpr std::uint16_t kEnterWord = 0x1C0D, kEscWord = 0x011B, kCtrlXWord = 0x2D18,
                               kYWord = 0x1559, kLowerYWord = 0x1579, kLowerNWord = 0x316E,
                               kHomeWord = 0x4700, kUpWord = 0x4800, kPgUpWord = 0x4900,
                               kLeftWord = 0x4B00, kRightWord = 0x4D00, kEndWord = 0x4F00,
                               kDownWord = 0x5000, kPgDnWord = 0x5100;

class BoxTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    DrawMainScreen();
    WindowingUp = true;
  }
  void TearDown() override {
    LanguageModule = LanguageModuleState{};
    ScreenTest::TearDown();
  }

  // A key script that runs dry ends the run with 124, as the engine's --keys does.
  void Keys(std::vector<std::uint16_t> words) {
    keys_ = std::move(words);
    next_ = 0;
    waits_.clear();
    pc::bios::SetKeySource({[this](std::string_view) {
                              waits_.push_back(Snapshot());
                              if (next_ >= keys_.size()) pc::EndProgram(124);
                              pc::bios::TypeKey(keys_[next_++]);
                            },
                            {}});
  }

  // The two switches, the escaped flag cleared, and the keys.
  void WithSwitches(bool allowExit, bool allowEscape, std::vector<std::uint16_t> words) {
    RunSettings.AllowExit = allowExit;
    RunSettings.AllowEscape = allowEscape;
    RunSettings.Escaped = 0;
    Keys(std::move(words));
  }

  static int CharIn(const Cells& cells, int row, int column) { return cells[static_cast<std::size_t>(row * 80 + column)] & 0xFF; }
  static int AttrIn(const Cells& cells, int row, int column) { return cells[static_cast<std::size_t>(row * 80 + column)] >> 8; }
  static std::string TextIn(const Cells& cells, int row, int column, int count) {
    std::string text;
    for (int c = column; c < column + count; ++c) text += static_cast<char>(CharIn(cells, row, c));
    return text;
  }
  // The first row whose text holds text, or -1.
  static int RowWith(const Cells& cells, const std::string& text) {
    for (int r = 0; r < 25; ++r)
      if (TextIn(cells, r, 0, 80).find(text) != std::string::npos) return r;
    return -1;
  }

  std::vector<std::uint16_t> keys_;
  std::size_t next_ = 0;
  std::vector<Cells> waits_;  // the screen at each wait for a key
};

}  // namespace meridune
