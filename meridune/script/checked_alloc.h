// Memory for the engine's blocks: a block is always had, or the program ends. What is free is the
// emulated PC's DOS memory, so a machine with little of it reaches the out-of-memory stop.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace meridune {

// Read by the exit handler: an allocation failed, so it prints the out-of-memory text.
extern bool OutOfMemory;

// The largest block one request can have: sizes are 16-bit, as DOS hands out memory.
inline constexpr std::size_t kLargestAllocation = 0xFFFF;

// A zeroed block of size bytes. When DOS has no free block that large, the heap fails, or size is
// above kLargestAllocation (never cut to 16 bits), OutOfMemory is set and the run ends with the
// script's exit code, else 255.
std::vector<std::uint8_t> CheckedAlloc(std::size_t size);

// The bytes of the largest block DOS can give.
std::int32_t GetFreeRunMemory();

// Releases a block that CheckedAlloc gave.
void FreeBlock(std::vector<std::uint8_t>& block);

// Sets OutOfMemory and ends the run (the exit handler says why).
[[noreturn]] void StopOutOfMemory();

}  // namespace meridune
