#include "platform/bios/keyboard.h"

#include <signal.h>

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

// The host's interrupt signal is the Ctrl-C key while the program has a Ctrl-C handler: it is
// noted when it comes and handed to the handler at the next keyboard call, as DOS checks for a
// break at its next console call. Without a handler the host's own disposition stays.
volatile sig_atomic_t gHostInterrupt = 0;
bool gInterruptTaken = false;
struct sigaction gSavedInterrupt{};

void OnHostInterrupt(int) { gHostInterrupt = 1; }

void TakeHostInterrupt(bool take) {
  if (take == gInterruptTaken) return;
  if (take) {
    struct sigaction action{};
    action.sa_handler = OnHostInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &gSavedInterrupt);
  } else {
    sigaction(SIGINT, &gSavedInterrupt, nullptr);
  }
  gInterruptTaken = take;
  gHostInterrupt = 0;
}

void DeliverHostInterrupt() {
  if (!gHostInterrupt) return;
  gHostInterrupt = 0;
  RunBreak(Keyboard().ctrlC);
}

}  // namespace

void ResetKeyboard() {
  KeyboardState& k = Keyboard();
  k.typeAhead.clear();
  k.ctrlC = {};  // every program starts with DOS's own break handling
  k.ctrlBreak = {};
  TakeHostInterrupt(false);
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
  DeliverHostInterrupt();
  if (k.typeAhead.empty() && k.source.poll) k.source.poll();
  return !k.typeAhead.empty();
}

uint16_t ReadKeystroke(std::string_view waitName) {
  KeyboardState& k = Keyboard();
  DeliverHostInterrupt();
  while (k.typeAhead.empty()) {
    // Without a key source nobody can ever type: waiting would hang the run.
    if (!k.source.wait) pc::EndProgram(kExitKeysRanOut);
    k.source.wait(waitName);
    DeliverHostInterrupt();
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
  if (key == BreakKey::kCtrlC) TakeHostInterrupt(static_cast<bool>(Keyboard().ctrlC));
  return old;
}

}  // namespace pc::bios
