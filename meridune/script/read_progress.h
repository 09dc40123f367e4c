// The console progress bar that the script reader shows for large scripts; the compiler advances
// it once more while it classifies the lines.
#pragma once
#include <cstdint>

namespace meridune {

struct ReadProgressRecord {
  bool ProgressFlag = false;   // set by the reader for scripts over 10000 bytes
  std::uint32_t LineCount = 0; // logical lines read from the script
};

extern ReadProgressRecord ReadProgress;

// Redraws the 20-cell bar with done/total of it filled, when the progress flag is set.
void ShowReadProgress(std::uint32_t done, std::uint32_t total);

}  // namespace meridune
