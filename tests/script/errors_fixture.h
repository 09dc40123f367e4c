// The screen tests' PC and engine state, plus drive C: (the container's directory), the English
// module loaded and a scripted keyboard: each wait for a key takes the next key of Keys and
// records the attention box on the screen at that moment. A wait with no key left ends the run as
// the keyboard does (124).
#pragma once
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/error_text_writer.h"
#include "meridune/script/checked_alloc.h"
#include "meridune/screen/main_screen.h"
#include "meridune/screen/page_file.h"
#include "meridune/screen/screen_cells.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/window_stack.h"
#include "meridune/script/compiler.h"
#include "meridune/script/fatal_stop.h"
#include "meridune/script/message_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/variables.h"
#include "meridune/script/script_level.h"
#include "meridune/script/script_reader.h"
#include "meridune/script/windowing_state.h"
#include "meridune/machine/hardware_profile.h"
#include "platform/bios/clock.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/video.h"
#include "platform/dos/console.h"
#include "platform/dos/memory.h"
#include "platform/machine/settings.h"
#include "platform/program.h"
#include "tests/support/screen_fixture.h"
#include "tests/support/script_fixture.h"
#include "tests/support/temp_machine.h"

namespace meridune::test {

// The rows of the box drawn in attr, frame rows left out, each without its frame and blanks.
inline std::vector<std::string> BoxRows(std::uint16_t attr) {
  std::vector<std::string> rows;
  const std::string frame = "\xC4\xB3\xDA\xBF\xC0\xD9";
  for (int row = 0; row < 25; ++row) {
    std::string text;
    for (int column = 0; column < 80; ++column) {
      std::uint16_t cell = pc::bios::ReadCell(row * 80 + column);
      if ((cell & 0xFF00) == attr) text += static_cast<char>(cell & 0xFF);
    }
    if (text.empty() || text.find_first_not_of(frame) == std::string::npos) continue;
    std::size_t first = text.find_first_not_of(frame + " ");
    std::size_t last = text.find_last_not_of(frame + " ");
    rows.push_back(first == std::string::npos ? "" : text.substr(first, last - first + 1));
  }
  return rows;
}

class ErrorsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    pc::dos::ResetMemory();
    Keys.clear();
    boxes.clear();
    LoadEnglishModule();
    ScriptSources.ContainerDirectory = "C:\\";
    ScriptSources.OutOfMemoryText = MessageTextLines(78);
    pc::bios::SetKeySource({.wait =
                                [this](std::string_view) {
                                  boxes.push_back(BoxRows(Screen.AttentionAttr));
                                  if (Keys.empty()) pc::EndProgram(pc::bios::kExitKeysRanOut);
                                  pc::bios::TypeKey(Keys.front());
                                  Keys.pop_front();
                                },
                            .poll = [] {}});
  }

  // The main screen is up, as when the interpreter runs.
  static void WindowsUp() {
    DrawMainScreen();
    WindowingUp = true;
  }

  // LISTERRS.IDX beside the container (C:\), from texts.
  void WriteErrorTexts(const std::map<int, std::string>& texts) {
    std::string error;
    std::vector<std::uint8_t> file = kit::WriteErrorTextFile(texts, error);
    ASSERT_FALSE(file.empty()) << error;
    machine.Write("C", "LISTERRS.IDX", std::string(file.begin(), file.end()));
  }

  TempMachine machine;
  std::deque<std::uint16_t> Keys;
  std::vector<std::vector<std::string>> boxes;  // the attention box at each key wait
  std::string& console = console_;
};

}  // namespace meridune::test
