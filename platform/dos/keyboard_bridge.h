// A child's keyboard is its parent's (scripted keys included): the parent hands keys over the
// channel when the child waits for one or polls.
#pragma once
#include <cstdint>
#include <vector>

namespace pc::dos {

// The parent's side: what a child asking for keys gets from this program's keyboard. With wait,
// at least one key (waiting as any key read does, so a dry key script ends the run); without,
// the keys already typed.
std::vector<uint16_t> KeysForChild(bool wait);

// The child's side: makes the parent the key source, when there is a parent. Call it after the
// front end has started.
void UseParentKeyboard();

}  // namespace pc::dos
