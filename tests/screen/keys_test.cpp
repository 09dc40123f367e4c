// GetKey on BIOS keystrokes, the typeahead flush, bound keys, and the key names of LetButton.
#include "meridune/screen/keys.h"
#include "meridune/script/button_bindings.h"

#include "tests/support/screen_fixture.h"

namespace meridune {
namespace {

// Puts keystroke words into the BIOS keyboard buffer and compares what GetKey returns, then checks
// which names ParseKeyName accepts. GetKey's argument decides whether waiting keys are dropped
// first, so a test that needs its queued keys to survive passes 1.
TEST_F(ScreenTest, KeystrokesBecomeKeyCodes) {
  const struct {
    const char* key;
    // The word holds the scan code in its high byte and the character in its low byte. A low byte
    // of E0h becomes 0 for the grey keys, but stays a character where the scan code is 0 or 28h.
    std::uint16_t word, code;
  } cases[] = {
      {"a", 0x1E61, 0x0061},
      {"Enter", 0x1C0D, 13},
      {"Up", 0x4800, 0x4800},
      {"grey Up", 0x48E0, 0x4800},
      {"grey Del", 0x53E0, 0x5300},
      {"F1", 0x3B00, 0x3B00},
      {"F10", 0x4400, 0x4400},
      {"E0h typed as a character (Alt+224)", 0x00E0, 0x00E0},
      {"E0h on a national key", 0x28E0, 0x00E0},
  };
  for (const auto& c : cases) {
    pc::bios::TypeKey(c.word);
    pc::bios::TypeKey(0x1F73);  // 's' behind it must not be taken as a scan code
    EXPECT_EQ(GetKey(1), c.code) << c.key;
    EXPECT_EQ(GetKey(1), 's') << c.key;
  }
}

TEST_F(ScreenTest, FlushDropsTheTypeaheadFirst) {
  int waits = 0;
  // The source runs once the buffer is empty, so a count of 1 proves that 'x' was dropped before
  // the wait.
  pc::bios::SetKeySource({[&](std::string_view) {
                            ++waits;
                            pc::bios::TypeKey(0x1579);  // 'y', typed while GetKey waits
                          },
                          {}});
  pc::bios::TypeKey(0x2D78);  // 'x', already waiting
  EXPECT_EQ(GetKey(0), 'y');
  EXPECT_EQ(waits, 1);
  pc::bios::TypeKey(0x2D78);
  EXPECT_EQ(GetKey(0x0100), 'y') << "only the low byte asks for the flush";
  pc::bios::TypeKey(0x2D78);
  EXPECT_EQ(GetKey(1), 'x');
}

TEST_F(ScreenTest, KeyNames) {
  const struct {
    const char* name;
    std::uint16_t code;
    int error;
  } cases[] = {
      {"<f10>", 0x4400, 0}, {"F1", 0x3B00, 0},  {"<F5>", 0x3F00, 0}, {"esc", 27, 0},
      {"<ESC>", 27, 0},     {"CTRLX", 24, 0},   {"ctrlx", 24, 0},    {"F11", 0, 119},
      {"Enter", 0, 119},    {"", 0, 119},       {"<>", 0, 119},      {"F0", 0, 119},
      {"F1 x", 0, 119},     {"Ctrl-X", 0, 119},
  };
  for (const auto& c : cases) {
    std::uint16_t code = 0;
    // A refused name throws before the assignment, so code keeps its 0.
    EXPECT_EQ(ScriptErrorOf([&] { code = ParseKeyName(c.name); }), c.error) << c.name;
    EXPECT_EQ(code, c.code) << c.name;
  }
}

}  // namespace
}  // namespace meridune
