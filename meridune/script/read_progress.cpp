/*
 * Redraws the bar in place by backing up twenty cells first, so the cursor must already stand
 * twenty cells past the bar's start.
 */
#include "meridune/script/read_progress.h"

#include <string>

#include "platform/dos/console.h"

namespace meridune {

ReadProgressRecord ReadProgress;

void ShowReadProgress(std::uint32_t done, std::uint32_t total) {
  if (!ReadProgress.ProgressFlag) return;
  // Multiplied in 64 bits to avoid overflow; 5000 of 20000 fills 5 cells.
  std::uint32_t filled = total == 0 ? 0 : static_cast<std::uint32_t>(std::uint64_t{done} * 20 / total);
  if (filled > 20) filled = 20;
  std::string bar(20, '\b');
  bar.append(filled, '\xFE');
  bar.append(20 - filled, ' ');
  pc::dos::ConsoleWrite(bar);
}

}  // namespace meridune
