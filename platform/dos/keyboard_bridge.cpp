/*
 * Passes keystrokes from a parent program to its child: KeysForChild collects them on the parent's
 * side, and UseParentKeyboard makes the child's BIOS keyboard ask for them.
 */
#include "platform/dos/keyboard_bridge.h"

#include "platform/bios/keyboard.h"
#include "platform/dos/host_process.h"
#include "platform/program.h"

namespace pc::dos {

std::vector<uint16_t> KeysForChild(bool wait) {
  std::vector<uint16_t> keys;
  // This read may wait; the loop below takes only what is already there, so a poll returns at once
  // with nothing typed.
  if (wait) keys.push_back(bios::ReadKeystroke("a child program reads a key"));
  while (bios::KeyAvailable()) keys.push_back(bios::ReadKeystroke("a child program reads a key"));
  return keys;
}

void UseParentKeyboard() {
  if (!HasParentChannel()) return;
  bios::KeySource source;
  source.wait = [](std::string_view) {
    std::vector<uint16_t> keys = AskParentForKeys(true);
    // No key can come from the parent either: end the run rather than hang.
    if (keys.empty()) EndProgram(bios::kExitKeysRanOut);
    for (uint16_t k : keys) bios::TypeKey(k);
  };
  source.poll = [] {
    for (uint16_t k : AskParentForKeys(false)) bios::TypeKey(k);
  };
  bios::SetKeySource(std::move(source));
}

}  // namespace pc::dos
