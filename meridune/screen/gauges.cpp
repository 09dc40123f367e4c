#include "meridune/screen/gauges.h"

#include <algorithm>

#include "meridune/screen/screen_cells.h"
#include "meridune/screen/screen_settings.h"

namespace meridune {

namespace {

constexpr int kProgressLineCells = 60;
constexpr int kThermometerCells = 40;

// The cells of a gauge of width cells that are done; the product is taken in 64 bits, because the
// counts are byte counts of whole files and queues.
int DoneCells(std::uint32_t done, std::uint32_t total, int cells) {
  const std::uint64_t cut = std::min(done, total);
  return static_cast<int>(cut * static_cast<std::uint64_t>(cells) / total);
}

}  // namespace

void ClearProgressLine(int row, int column) {
  const int start = ScreenPosition(row, column);
  FillScreenCells(start, start + kProgressLineCells, ' ', Screen.PopupAttr);
}

void DrawProgressBar(std::uint32_t done, std::uint32_t total, int row, int column) {
  if (total == 0) return;
  const int start = ScreenPosition(row, column);
  FillScreenCells(start, start + DoneCells(done, total, kProgressLineCells), 0xDC, Screen.PopupAttr);
}

void DrawThermometer(std::uint32_t done, std::uint32_t total, int row, int column) {
  if (total == 0) return;
  const int start = ScreenPosition(row, column);
  FillScreenCells(start, start + kThermometerCells, 0xB0, Screen.PopupAttr);
  FillScreenCells(start, start + DoneCells(done, total, kThermometerCells), 0xDB, Screen.PopupAttr);
}

}  // namespace meridune
