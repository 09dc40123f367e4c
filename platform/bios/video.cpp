/*
 * Keeps the text screen in one shared state and serves the BIOS calls, direct cell access and
 * data-area reads that work on it. ResetVideo takes the adapter and the starting screen from the
 * machine settings. After that, character and cell writes go through StoreCell and scrolls through
 * ScrollWindow; both bump the generation, and unless the console made the change they also record
 * it in lastCellWriteGeneration. The adapter decides the segment, the port, the starting mode and
 * the cursor shape.
 */
#include "platform/bios/video.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <string>

#include "platform/bios/clock.h"
#include "platform/bios/cp437.h"
#include "platform/bios/keyboard.h"
#include "platform/bios/setting_values.h"
#include "platform/bios/speaker.h"
#include "platform/machine/settings.h"

namespace pc::bios {
namespace {

struct AdapterName {
  const char* name;
  Adapter adapter;
};
constexpr std::array<AdapterName, 9> kAdapterNames = {{
    {"MDA", Adapter::kMda}, {"HGC", Adapter::kHgc}, {"HGCPLUS", Adapter::kHgcPlus},
    {"INCOLOR", Adapter::kInColor}, {"CGA", Adapter::kCga}, {"EGA", Adapter::kEga},
    {"VGA", Adapter::kVga}, {"MCGA", Adapter::kMcga}, {"PGA", Adapter::kPga},
}};

// A space (20h) with attribute 07h.
constexpr uint16_t kBlankCell = 0x0720;

void Touch() { ++Video().generation; }

void StoreCell(int position, uint16_t cell, bool fromConsole) {
  VideoState& v = Video();
  if (position < 0 || position >= kCells) {
    ++v.clippedWrites;
    return;
  }
  v.cells[position] = cell;
  // Touch has to come before the next line, which records the bumped generation and not the one
  // before it.
  Touch();
  if (!fromConsole) v.lastCellWriteGeneration = v.generation;
}

int CursorCell() { return Video().cursorRow * kColumns + Video().cursorColumn; }

// Scrolls the window by lines (positive up, negative down); 0 or more than its height blanks it.
void ScrollWindow(int lines, uint8_t attribute, int top, int left, int bottom, int right,
                  bool fromConsole) {
  // Corners outside the screen are pulled in, not refused: a bottom of 255 means row 24. Only a
  // window that is still inverted afterwards is left alone.
  top = std::clamp(top, 0, kRows - 1);
  bottom = std::clamp(bottom, 0, kRows - 1);
  left = std::clamp(left, 0, kColumns - 1);
  right = std::clamp(right, 0, kColumns - 1);
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  // With lines equal to the height, each source row falls below the window, so all of it turns
  // blank. For rows 5 to 9 the height is 5, and 0, 5 and -7 all become 5.
  if (lines == 0 || lines >= height || -lines >= height) lines = height;
  VideoState& v = Video();
  const uint16_t blank = static_cast<uint16_t>(attribute << 8 | ' ');
  auto rowOf = [&](int r) { return v.cells.begin() + r * kColumns; };
  if (lines > 0) {
    // Going down, each row is read before it is overwritten; the opposite order would copy the
    // bottom rows over and over.
    for (int r = top; r <= bottom; ++r) {
      int from = r + lines;
      for (int c = left; c <= right; ++c)
        rowOf(r)[c] = from <= bottom ? rowOf(from)[c] : blank;
    }
  } else {
    // Here lines is negative and the source lies above, so the rows are taken from the bottom up
    // for the same reason.
    for (int r = bottom; r >= top; --r) {
      int from = r + lines;
      for (int c = left; c <= right; ++c)
        rowOf(r)[c] = from >= top ? rowOf(from)[c] : blank;
    }
  }
  Touch();
  if (!fromConsole) v.lastCellWriteGeneration = v.generation;
}

void PutDosScreen() {
  VideoState& v = Video();
  v.cells.fill(kBlankCell);
  v.cursorRow = 0;
  v.cursorColumn = 0;
  auto text = pc::machine::Setting("hardware", "dos_screen");
  if (!text) return;
  uint8_t attribute = static_cast<uint8_t>(SettingHex("hardware", "dos_screen_attribute", 0x07));
  std::string bytes = Utf8ToCp437(*text);
  int row = 0, column = 0;
  for (char ch : bytes) {
    if (ch == '\n') {
      ++row;
      column = 0;
      continue;
    }
    if (row >= kRows) break;
    // Text past column 80 is cut, not wrapped, while column keeps counting until the next newline.
    if (column < kColumns)
      v.cells[row * kColumns + column] = static_cast<uint16_t>(attribute << 8 | static_cast<uint8_t>(ch));
    ++column;
  }
  // The prompt comes after the last line of text.
  int lastRow = row - (!bytes.empty() && bytes.back() == '\n' ? 1 : 0);
  // A closing newline does not count as one more line: "A\nB" and "A\nB\n" both have last row 1
  // and put the cursor on row 2. Text that fills the screen leaves it on row 24.
  v.cursorRow = std::min(lastRow + 1, kRows - 1);
  if (auto cursor = pc::machine::Setting("hardware", "dos_screen_cursor")) {
    int r = 0, c = 0;
    // Both numbers must be read, or the cursor stays below the text. SetCursorPosition clamps what
    // lies off the screen.
    if (std::sscanf(cursor->c_str(), "%d,%d", &r, &c) == 2) SetCursorPosition(r, c);
  }
}

}  // namespace

VideoState& Video() {
  static VideoState state;
  return state;
}

Adapter ParseAdapter(std::string_view name, bool* known) {
  std::string upper;
  // Separators are dropped and a plus sign is spelled out at the end, so "hgc+" and "HGC Plus"
  // both become HGCPLUS.
  for (char c : name)
    if (c != '+' && c != ' ' && c != '-') upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (name.find('+') != std::string_view::npos) upper += "PLUS";
  for (const AdapterName& entry : kAdapterNames) {
    if (upper == entry.name) {
      if (known) *known = true;
      return entry.adapter;
    }
  }
  // An unknown name still yields a usable adapter; known, which may be null, is how the caller
  // learns of it.
  if (known) *known = false;
  return Adapter::kVga;
}

bool IsMonoAdapter(Adapter adapter) {
  return adapter == Adapter::kMda || adapter == Adapter::kHgc || adapter == Adapter::kHgcPlus ||
         adapter == Adapter::kInColor;
}

uint16_t VideoSegment() { return IsMonoAdapter(Video().adapter) ? 0xB000 : 0xB800; }
uint16_t CrtControllerPort() { return IsMonoAdapter(Video().adapter) ? 0x3B4 : 0x3D4; }

void ResetVideo() {
  VideoState& v = Video();
  v = VideoState{};
  std::string name = pc::machine::Setting("hardware", "video").value_or("VGA");
  bool known = false;
  v.adapter = ParseAdapter(name, &known);
  if (!known)
    std::fprintf(stderr, "machine: [hardware] video = \"%s\" is no adapter this PC knows "
                 "(MDA, HGC, HGCPLUS, INCOLOR, CGA, EGA, VGA, MCGA, PGA); VGA is used\n", name.c_str());
  bool mono = IsMonoAdapter(v.adapter);
  v.mode = mono ? 7 : 3;
  v.cursorStart = mono ? 0x0B : 0x06;
  v.cursorEnd = mono ? 0x0C : 0x07;
  PutDosScreen();
}

void SetVideoMode(uint8_t mode) {
  VideoState& v = Video();
  // Bit 7 is not part of the mode number but asks to keep the screen: 83h selects mode 3 and
  // leaves the cells, though the cursor still goes home.
  v.mode = mode & 0x7F;
  if ((mode & 0x80) == 0) {
    v.cells.fill(kBlankCell);
  }
  v.cursorRow = 0;
  v.cursorColumn = 0;
  Touch();
  // A mode set counts as a program's own write, even when the cells were kept.
  v.lastCellWriteGeneration = v.generation;
}

void SetCursorShape(uint8_t start, uint8_t end) {
  Video().cursorStart = start;
  Video().cursorEnd = end;
  Touch();
}

void SetCursorPosition(int row, int column) {
  Video().cursorRow = std::clamp(row, 0, kRows - 1);
  Video().cursorColumn = std::clamp(column, 0, kColumns - 1);
  Touch();
}

void GetCursorPosition(int* row, int* column, uint8_t* start, uint8_t* end) {
  if (row) *row = Video().cursorRow;
  if (column) *column = Video().cursorColumn;
  if (start) *start = Video().cursorStart;
  if (end) *end = Video().cursorEnd;
}

bool CursorVisible() { return (Video().cursorStart & 0x20) == 0; }

void ScrollUp(int lines, uint8_t attribute, int top, int left, int bottom, int right) {
  ScrollWindow(lines, attribute, top, left, bottom, right, false);
}

void ScrollDown(int lines, uint8_t attribute, int top, int left, int bottom, int right) {
  // A negative count tells ScrollWindow to move the text down; 0 blanks the window in either
  // direction.
  ScrollWindow(lines == 0 ? 0 : -lines, attribute, top, left, bottom, right, false);
}

uint16_t ReadCharAttr() { return Video().cells[CursorCell()]; }

void WriteCharAttr(uint8_t ch, uint8_t attribute, int count) {
  int start = CursorCell();
  int end = std::min(start + std::max(count, 0), kCells);
  // The loop stops at the last cell, so StoreCell never sees the excess and it is counted here.
  // From cell 1990 a count of 20 stores 10 cells and adds 10. The cursor does not move.
  if (start + count > kCells) Video().clippedWrites += start + count - kCells;
  for (int p = start; p < end; ++p) StoreCell(p, static_cast<uint16_t>(attribute << 8 | ch), false);
}

void WriteChar(uint8_t ch, int count) {
  int start = CursorCell();
  int end = std::min(start + std::max(count, 0), kCells);
  if (start + count > kCells) Video().clippedWrites += start + count - kCells;
  // Clipped like WriteCharAttr, but each cell's high byte is read back and kept, so the colours
  // under the text survive.
  for (int p = start; p < end; ++p)
    StoreCell(p, static_cast<uint16_t>((Video().cells[p] & 0xFF00) | ch), false);
}

// Writes at the cursor in the colours already on the screen and moves on, as the console's output
// path. Its cell changes are marked as the console's, so lastCellWriteGeneration stays as it was.
void Teletype(uint8_t ch) {
  VideoState& v = Video();
  switch (ch) {
    case '\r':
      v.cursorColumn = 0;
      break;
    case '\n':
      if (v.cursorRow == kRows - 1) {
        // On the last row the cursor stays and the screen moves; the new line takes the attribute
        // of the cell under the cursor.
        uint8_t attribute = static_cast<uint8_t>(v.cells[CursorCell()] >> 8);
        ScrollWindow(1, attribute, 0, 0, kRows - 1, kColumns - 1, true);
      } else {
        ++v.cursorRow;
      }
      break;
    case '\b':
      if (v.cursorColumn > 0) --v.cursorColumn;
      break;
    case 0x07:
      Beep();
      break;
    default: {
      int p = CursorCell();
      StoreCell(p, static_cast<uint16_t>((v.cells[p] & 0xFF00) | ch), true);
      if (++v.cursorColumn == kColumns) {
        // The column is reset before the line feed, so after a character in the last cell the
        // scroll takes its attribute from column 0 of row 24, and the cursor ends there.
        v.cursorColumn = 0;
        Teletype('\n');
      }
    }
  }
  // Cursor moves alone also have to reach the renderers, so this runs for control characters too.
  Touch();
}

void SetBlinkIntensity(bool blink) {
  Adapter a = Video().adapter;
  // Other adapters ignore the call and keep their blink setting.
  if (a == Adapter::kEga || a == Adapter::kVga || a == Adapter::kMcga || a == Adapter::kPga) {
    Video().blink = blink;
    Touch();
  }
}

bool DisplayCombination(uint8_t* activeCode) {
  // The override wins over the adapter. With "none" the call reports failure and activeCode is not
  // written.
  if (auto raw = pc::machine::Setting("hardware", "display_combination")) {
    if (*raw == "none") return false;
    *activeCode = static_cast<uint8_t>(SettingHex("hardware", "display_combination", 0));
    return true;
  }
  switch (Video().adapter) {
    case Adapter::kVga: *activeCode = 0x08; return true;
    case Adapter::kMcga: *activeCode = 0x0C; return true;
    case Adapter::kPga: *activeCode = 0x06; return true;
    default: return false;
  }
}

uint8_t EgaInformation(uint8_t presetBh) {
  if (pc::machine::Setting("hardware", "ega_information_bh"))
    return static_cast<uint8_t>(SettingHex("hardware", "ega_information_bh", presetBh));
  switch (Video().adapter) {
    case Adapter::kEga:
    case Adapter::kVga:
    case Adapter::kPga:
      return 0;
    default:
      return presetBh;
  }
}

uint16_t ReadCell(int position) {
  // A read off the screen gives 0 and, unlike a write, is not counted as clipped.
  if (position < 0 || position >= kCells) return 0;
  return Video().cells[position];
}

void WriteCell(int position, uint16_t cell) { StoreCell(position, cell, false); }

void WriteCells(int position, std::span<const uint16_t> cells) {
  // Each cell is clipped by itself, so a run that crosses the end of the screen still stores its
  // front part.
  for (size_t i = 0; i < cells.size(); ++i) StoreCell(position + static_cast<int>(i), cells[i], false);
}

std::span<const uint16_t, kCells> Cells() { return Video().cells; }

void ConsoleCellWrite(int position, uint16_t cell) { StoreCell(position, cell, true); }

// The CRT controller port as the BIOS data area names it; [hardware] crt_port overrides it.
static uint16_t CrtPortWord() {
  return static_cast<uint16_t>(SettingHex("hardware", "crt_port", CrtControllerPort()));
}

uint8_t ReadBiosDataByte(uint16_t offset) {
  const VideoState& v = Video();
  uint32_t ticks = TicksSinceMidnight();
  switch (offset) {
    case 0x49: return v.mode;
    case 0x4A: return kColumns;
    // The page size is 4000 bytes, 0FA0h: A0h here and 0Fh at the next offset.
    case 0x4C: return (kCells * 2) & 0xFF;
    case 0x4D: return (kCells * 2) >> 8;
    case 0x50: return static_cast<uint8_t>(v.cursorColumn);
    case 0x51: return static_cast<uint8_t>(v.cursorRow);
    case 0x60: return v.cursorEnd;
    case 0x61: return v.cursorStart;
    case 0x63: return CrtPortWord() & 0xFF;
    case 0x64: return CrtPortWord() >> 8;
    // The two values differ only in bit 5, the blink bit of the mode register.
    case 0x65: return v.blink ? 0x29 : 0x09;
    case 0x6C: case 0x6D: case 0x6E: case 0x6F:
      // The tick count is laid out low byte first: offset 6Eh shifts by 16 and gives bits 16 to
      // 23.
      return static_cast<uint8_t>(ticks >> (8 * (offset - 0x6C)));
    case 0x84: return kRows - 1;
    case 0x96: return KeyboardFlagByte();
    default: return 0;
  }
}

uint16_t ReadBiosDataWord(uint16_t offset) {
  // Low byte first, so with the cursor at row 2, column 5 the word at 50h is 0205h.
  return static_cast<uint16_t>(ReadBiosDataByte(offset) | ReadBiosDataByte(offset + 1) << 8);
}

}  // namespace pc::bios
