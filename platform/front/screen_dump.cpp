/*
 * Writes the emulated screen out as text, read from the BIOS video state at the time of the call.
 * DumpScreen frames the rows from ScreenRowText, then adds CursorLine and, when asked, a second
 * frame with the attributes.
 */
#include "platform/front/screen_dump.h"

#include <cstdio>

#include "platform/bios/cp437.h"
#include "platform/bios/video.h"

namespace pc::front {
namespace bios = pc::bios;

// The row is not checked and must lie in 0 to kRows - 1.
std::string ScreenRowText(int row) {
  std::string out;
  for (int c = 0; c < bios::kColumns; ++c)
    bios::AppendUtf8(out, bios::Cp437ToUnicode(static_cast<uint8_t>(bios::ReadCell(row * bios::kColumns + c))));
  return out;
}

std::string CursorLine() {
  const bios::VideoState& v = bios::Video();
  char line[96];
  std::snprintf(line, sizeof line, "cursor %d,%d %s shape=%02X%02X blink=%s segment=%04X\n",
                v.cursorRow, v.cursorColumn, bios::CursorVisible() ? "shown" : "hidden",
                v.cursorStart, v.cursorEnd, v.blink ? "on" : "off", bios::VideoSegment());
  return line;
}

std::string DumpScreen(bool withAttributes) {
  const std::string frame = "+" + std::string(bios::kColumns, '-') + "+\n";
  std::string out = frame;
  for (int r = 0; r < bios::kRows; ++r) out += "|" + ScreenRowText(r) + "|\n";
  out += frame;
  out += CursorLine();
  if (withAttributes) {
    // Twice as wide, since each cell takes two hex digits.
    const std::string wide = "+" + std::string(2 * bios::kColumns, '-') + "+\n";
    out += "attributes\n" + wide;
    for (int r = 0; r < bios::kRows; ++r) {
      out += '|';
      for (int c = 0; c < bios::kColumns; ++c) {
        char hex[3];
        // The attribute is the high byte: cell 1F41h shows as "A" above and "1F" here.
        std::snprintf(hex, sizeof hex, "%02X", bios::ReadCell(r * bios::kColumns + c) >> 8);
        out += hex;
      }
      out += "|\n";
    }
    out += wide;
  }
  return out;
}

}  // namespace pc::front
