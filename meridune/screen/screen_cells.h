// The 80 x 25 text screen as cells, written straight into video memory or through the BIOS video
// services (RunSettings.DirectVideo chooses at each call), and the hardware cursor.
//
// A ScreenPosition is row * 80 + column, both 0-based. A cell is a character ORed with an
// AttributeWord (the attribute byte in the high byte). Every operation drops what falls outside
// the 2000 cells.
#pragma once
#include <cstdint>
#include <span>
#include <string_view>

namespace meridune {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCells = kScreenColumns * kScreenRows;

inline constexpr int ScreenPosition(int row, int column) { return row * kScreenColumns + column; }

// Positions start to end - 1 get character | attr.
void FillScreenCells(int start, int end, std::uint8_t character, std::uint16_t attr);
// Positions start, start + 80, ... while below end.
void FillScreenColumn(int start, int end, std::uint8_t character, std::uint16_t attr);
// length characters of text from position on. When one of them is FFh every character but the
// shades and line-drawing characters (B0h-DFh) is written in grey: attr AND F700h OR 0700h.
void WriteScreenText(int position, std::string_view text, std::uint16_t attr);
void ReadScreenCells(int position, std::span<std::uint16_t> cells);
void WriteScreenCells(int position, std::span<const std::uint16_t> cells);
// count cells along the row (or down the column) take attr and keep their characters.
void SetCellAttributes(int position, int count, std::uint16_t attr);
void SetColumnAttributes(int position, int count, std::uint16_t attr);
std::uint16_t ReadCellAttribute(int position);

inline constexpr std::uint16_t GreyAttribute(std::uint16_t attr) {
  return static_cast<std::uint16_t>((attr & 0xF700) | 0x0700);
}

// The cursor in 1-based coordinates, counted inside the main frame when there is one.
void MoveCursorTo(int column, int row);
int GetCursorColumn();
int GetCursorRow();

struct CursorStateRecord {
  std::uint16_t Shape = 0;      // start scan line high, end low, as found at the first call
  std::uint8_t Recorded = 0;    // Shape holds what was found
  std::uint8_t Visible = 1;
};
extern CursorStateRecord CursorState;

// On shows the recorded shape (the adapter's usual one when that was a hidden shape); off hides it.
void SetCursorVisible(bool visible);

}  // namespace meridune
