/*
 * Turns screen positions into reads and writes of character cells, and looks after the hardware
 * cursor. Cell access goes through PutCell and GetCell, which check the range and pick video
 * memory or the BIOS at each call; FillScreenCells clips for itself so that it can give the BIOS
 * one repeated write. On the BIOS path the hardware cursor is moved to address a cell and is left
 * there, so a caller that cares about its place has to set it afterwards. The cursor routines
 * depend on Screen.MainBorderStyle, because a main frame shifts their coordinates by one.
 */
#include "meridune/screen/screen_cells.h"

#include <algorithm>

#include "meridune/screen/screen_settings.h"
#include "meridune/script/run_settings.h"
#include "platform/bios/video.h"

namespace meridune {

CursorStateRecord CursorState;

namespace {

bool Direct() { return RunSettings.DirectVideo != 0; }
bool OnScreen(int position) { return position >= 0 && position < kScreenCells; }

// INT 10h 02h on page 0.
void PlaceBiosCursor(int position) {
  // Position 165 is row 2, column 5, both 0-based.
  pc::bios::SetCursorPosition(position / kScreenColumns, position % kScreenColumns);
}

void PutCell(int position, std::uint16_t cell) {
  if (!OnScreen(position)) return;
  if (Direct()) {
    pc::bios::WriteCell(position, cell);
  } else {
    PlaceBiosCursor(position);
    // Cell 1741h is sent as character 41h with attribute 17h.
    pc::bios::WriteCharAttr(static_cast<std::uint8_t>(cell), static_cast<std::uint8_t>(cell >> 8), 1);
  }
}

std::uint16_t GetCell(int position) {
  // A block that hangs over the edge reads as 0 there, and PutCell drops the same cells when the
  // block is written back.
  if (!OnScreen(position)) return 0;
  if (Direct()) return pc::bios::ReadCell(position);
  PlaceBiosCursor(position);
  return pc::bios::ReadCharAttr();
}

std::uint16_t WithAttribute(std::uint16_t cell, std::uint16_t attr) {
  return static_cast<std::uint16_t>((cell & 0x00FF) | (attr & 0xFF00));
}

bool MainFramed() { return Screen.MainBorderStyle != kFrameNone; }

}  // namespace

void FillScreenCells(int start, int end, std::uint8_t character, std::uint16_t attr) {
  start = std::max(start, 0);
  end = std::min(end, kScreenCells);
  if (start >= end) return;
  std::uint16_t cell = static_cast<std::uint16_t>((attr & 0xFF00) | character);
  if (Direct()) {
    for (int p = start; p < end; ++p) pc::bios::WriteCell(p, cell);
  } else {
    // The BIOS repeats the character from the cursor on, so start and count must already be
    // clipped here.
    PlaceBiosCursor(start);
    pc::bios::WriteCharAttr(character, static_cast<std::uint8_t>(attr >> 8), end - start);
  }
}

void FillScreenColumn(int start, int end, std::uint8_t character, std::uint16_t attr) {
  std::uint16_t cell = static_cast<std::uint16_t>((attr & 0xFF00) | character);
  // With start 5 and end 245 this writes 5, 85 and 165. PutCell does the range check.
  for (int p = start; p < end; p += kScreenColumns) PutCell(p, cell);
}

void WriteScreenText(int position, std::string_view text, std::uint16_t attr) {
  // The whole text is searched before the first cell is written, so an FFh at the end greys the
  // characters ahead of it too. Attribute 1F00h then becomes 1700h.
  bool grey = text.find('\xFF') != std::string_view::npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto ch = static_cast<std::uint8_t>(text[i]);
    bool lineDrawing = ch >= 0xB0 && ch <= 0xDF;
    std::uint16_t a = grey && !lineDrawing ? GreyAttribute(attr) : attr;
    PutCell(position + static_cast<int>(i), static_cast<std::uint16_t>((a & 0xFF00) | ch));
  }
}

void ReadScreenCells(int position, std::span<std::uint16_t> cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = GetCell(position + static_cast<int>(i));
}

void WriteScreenCells(int position, std::span<const std::uint16_t> cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) PutCell(position + static_cast<int>(i), cells[i]);
}

void SetCellAttributes(int position, int count, std::uint16_t attr) {
  for (int i = 0; i < count; ++i) {
    int p = position + i;
    if (OnScreen(p)) PutCell(p, WithAttribute(GetCell(p), attr));
  }
}

void SetColumnAttributes(int position, int count, std::uint16_t attr) {
  for (int i = 0; i < count; ++i) {
    int p = position + i * kScreenColumns;
    if (OnScreen(p)) PutCell(p, WithAttribute(GetCell(p), attr));
  }
}

std::uint16_t ReadCellAttribute(int position) { return GetCell(position) & 0xFF00; }

void MoveCursorTo(int column, int row) {
  // In a main frame, column 1, row 1 is the 0-based cell (1, 1) just inside the border; without a
  // frame it is the screen's corner.
  int offset = MainFramed() ? 0 : 1;
  // Coordinates counted in another frame can point off the screen; the cursor stays on it.
  pc::bios::SetCursorPosition(std::clamp(row - offset, 0, kScreenRows - 1),
                              std::clamp(column - offset, 0, kScreenColumns - 1));
}

int GetCursorColumn() {
  int row = 0, column = 0;
  pc::bios::GetCursorPosition(&row, &column, nullptr, nullptr);
  // The reverse of MoveCursorTo: BIOS column 5 is column 5 in a frame and 6 without one. On the
  // left border itself the result is 0.
  return column + 1 - (MainFramed() ? 1 : 0);
}

int GetCursorRow() {
  int row = 0, column = 0;
  pc::bios::GetCursorPosition(&row, &column, nullptr, nullptr);
  return row + 1 - (MainFramed() ? 1 : 0);
}

void SetCursorVisible(bool visible) {
  CursorStateRecord& c = CursorState;
  // The shape is read once, before this function first changes it; a later reading could pick up
  // the hidden shape set below.
  if (!c.Recorded) {
    std::uint8_t start = 0, end = 0;
    pc::bios::GetCursorPosition(nullptr, nullptr, &start, &end);
    c.Shape = static_cast<std::uint16_t>(start << 8 | end);
    c.Recorded = 1;
  }
  if (visible) {
    std::uint16_t shape = c.Shape;
    // A cursor that was hidden when we started must still come back: the adapter's usual shape.
    if (shape & 0x2000) shape = pc::bios::ReadBiosDataByte(0x49) == 7 ? 0x0B0C : 0x0607;
    pc::bios::SetCursorShape(static_cast<std::uint8_t>(shape >> 8), static_cast<std::uint8_t>(shape));
    c.Visible = 1;
  } else {
    pc::bios::SetCursorShape(0x20, 0);
    c.Visible = 0;
  }
}

}  // namespace meridune
