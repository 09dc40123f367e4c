// The progress gauges of long operations: a bar of 60 cells and a thermometer of 40. Both take an
// absolute 0-based screen row and column and two counts, done and total.
#pragma once
#include <cstdint>

namespace meridune {

// 60 blanks from that cell in PopupAttr.
void ClearProgressLine(int row, int column);
// done * 60 / total lower half blocks (DCh); the rest of the line is left as it is.
void DrawProgressBar(std::uint32_t done, std::uint32_t total, int row, int column);
// 40 light shades (B0h), then done * 40 / total full blocks (DBh) over them.
void DrawThermometer(std::uint32_t done, std::uint32_t total, int row, int column);

}  // namespace meridune
