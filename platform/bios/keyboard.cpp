#include "platform/bios/keyboard.h"

#include <deque>

#include "platform/bios/setting_values.h"
#include "platform/bios/speaker.h"
#include "platform/program.h"

namespace pc::bios {
namespace {

struct KeyboardState {
  std::deque<uint16_t> typeAhead;
  bool enhanced = true;
  KeySource source;
  BreakHandler ctrlC;
  BreakHandler ctrlBreak;
};

KeyboardState& Keyboard() {
  static KeyboardState state;
  return state;
}

void RunBreak(const BreakHandler& handler) {
  if (handler) {
    handler();
    return;
  }
  pc::EndProgram(kExitBreak);
}

}  // namespace

void ResetKeyboard() {
  KeyboardState& k = Keyboard();
  k.typeAhead.clear();
  k.ctrlC = {};  // every program starts with DOS's own break handling
  k.ctrlBreak = {};
  k.enhanced = SettingFlag("hardware", "enhanced_keyboard", true);
}

bool EnhancedKeyboard() { return Keyboard().enhanced; }
uint8_t KeyboardFlagByte() { return Keyboard().enhanced ? 0x10 : 0x00; }

void SetKeySource(KeySource source) { Keyboard().source = std::move(source); }

void TypeKey(uint16_t word) {
  KeyboardState& k = Keyboard();
  // Without an enhanced keyboard the cursor block keys are the keypad's.
  if (!k.enhanced && (word & 0xFF) == 0xE0 && (word >> 8) != 0) word &= 0xFF00;
  if (word == kCtrlBreakWord) return RunBreak(k.ctrlBreak);
  if (word == kCtrlCWord) return RunBreak(k.ctrlC);
  if (k.typeAhead.size() >= kTypeAheadSize) {
    Beep();
    return;
  }
  k.typeAhead.push_back(word);
}

bool KeyAvailable() {
  KeyboardState& k = Keyboard();
  if (k.typeAhead.empty() && k.source.poll) k.source.poll();
  return !k.typeAhead.empty();
}

uint16_t ReadKeystroke(std::string_view waitName) {
  KeyboardState& k = Keyboard();
  while (k.typeAhead.empty()) {
    // Without a key source nobody can ever type: waiting would hang the run.
    if (!k.source.wait) pc::EndProgram(kExitKeysRanOut);
    k.source.wait(waitName);
  }
  uint16_t word = k.typeAhead.front();
  k.typeAhead.pop_front();
  return word;
}

void FlushKeyboard() { Keyboard().typeAhead.clear(); }
size_t TypeAheadCount() { return Keyboard().typeAhead.size(); }

BreakHandler SetBreakHandler(BreakKey key, BreakHandler handler) {
  BreakHandler& slot = key == BreakKey::kCtrlC ? Keyboard().ctrlC : Keyboard().ctrlBreak;
  BreakHandler old = std::move(slot);
  slot = std::move(handler);
  return old;
}

}  // namespace pc::bios
