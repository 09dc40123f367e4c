#include "meridune/screen/checked_alloc.h"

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

std::vector<std::uint8_t> CheckedAlloc(std::size_t size) {
  if (size > kLargestAllocation) StopOutOfMemory();
  // The largest free DOS block, in paragraphs of 16 bytes.
  if (static_cast<std::size_t>(pc::dos::LargestFreeBlock()) * 16 < size) StopOutOfMemory();
  try {
    return std::vector<std::uint8_t>(size);
  } catch (const std::bad_alloc&) {
    StopOutOfMemory();
  }
}

void FreeBlock(std::vector<std::uint8_t>& block) { std::vector<std::uint8_t>().swap(block); }

}  // namespace meridune
