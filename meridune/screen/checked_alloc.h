// Memory for the engine's blocks: a block is always had, or the program ends.
// Seam: the exit-handler issue completes it (the free-memory test, OutOfMemory and the exit code
// the script assigned).
#pragma once
#include <cstdint>
#include <vector>

namespace meridune {

// A zeroed block of size bytes.
std::vector<uint8_t> CheckedAlloc(uint16_t size);

}  // namespace meridune
