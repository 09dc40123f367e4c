// The keyboard as program execution needs it: keys for a child (it reads the parent's keyboard,
// scripted keys included) and single keys for the command processor's own input.
#pragma once
#include <cstdint>
#include <vector>

namespace pc::dos {

// What a child asking for keys gets: with wait, at least one key (or none when no key can come);
// without, the keys already typed.
std::vector<uint16_t> KeysForChild(bool wait);

// Reads one key, waiting; false when no key can come.
bool ReadConsoleKey(uint16_t& word);

}  // namespace pc::dos
