/*
 * Hands out zeroed blocks after checking the request against the size limit and DOS's largest free
 * block, and ends the run when either is exceeded.
 */
#include "meridune/script/checked_alloc.h"

#include <new>

#include "meridune/script/run_settings.h"
#include "platform/dos/memory.h"
#include "platform/program.h"

namespace meridune {

bool OutOfMemory = false;

void StopOutOfMemory() {
  OutOfMemory = true;
  pc::EndProgram(ScriptExitCode(255));
}

// DOS counts memory in paragraphs of 16 bytes.
std::int32_t GetFreeRunMemory() { return static_cast<std::int32_t>(pc::dos::LargestFreeBlock()) * 16; }

std::vector<std::uint8_t> CheckedAlloc(std::size_t size) {
  if (size > kLargestAllocation) StopOutOfMemory();
  if (static_cast<std::size_t>(GetFreeRunMemory()) < size) StopOutOfMemory();
  try {
    return std::vector<std::uint8_t>(size);
  } catch (const std::bad_alloc&) {
    StopOutOfMemory();
  }
}

// Swapping with an empty vector gives the capacity back, which clear() would keep.
void FreeBlock(std::vector<std::uint8_t>& block) { std::vector<std::uint8_t>().swap(block); }

}  // namespace meridune
