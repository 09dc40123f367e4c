// The progress display of GetQuedFiles: the file box with the target paths, and the progress box
// with the file bar and the queue bar (or, with ShowJustOne, the centred path and the gauges).
#pragma once
#include <cstdint>
#include <string>

namespace meridune {

// Geometry by the popup frame style: bars start at column 10 (9 framed), the progress box at row
// 19 (18 framed).
int BarColumn();
int ProgressRow();
// Column of the ShowJustOne file gauge inside the file box.
int FileGaugeColumn();

// Opens the boxes that CopyDisplayOptions ask for; CloseProgressDisplay closes them again.
void OpenProgressDisplay();
void CloseProgressDisplay();
void DrawQueueProgress(std::uint32_t done, std::uint32_t total);
// The target path: centred in the file box with ShowJustOne, else a line of the file box.
void ShowTargetPath(const std::string& path);

}  // namespace meridune
