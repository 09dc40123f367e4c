#include "platform/dos/keyboard_bridge.h"

#include <deque>

#include "platform/dos/host_process.h"

namespace pc::dos {
namespace {
std::deque<uint16_t>& Pending() {
  static std::deque<uint16_t> keys;
  return keys;
}
}  // namespace

// A program that is itself a child passes its parent's keys on; at the top no keyboard exists
// yet, so a child that waits for a key ends as a run whose keys ran out, and nothing hangs.
std::vector<uint16_t> KeysForChild(bool wait) {
  std::vector<uint16_t> keys(Pending().begin(), Pending().end());
  Pending().clear();
  if (!keys.empty()) return keys;
  return AskParentForKeys(wait);
}

bool ReadConsoleKey(uint16_t& word) {
  if (Pending().empty()) {
    for (uint16_t k : AskParentForKeys(true)) Pending().push_back(k);
  }
  if (Pending().empty()) return false;
  word = Pending().front();
  Pending().pop_front();
  return true;
}

}  // namespace pc::dos
