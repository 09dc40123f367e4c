/*
 * Draws fixed text in known cells and colours, then reports each key on row 12 until Esc, giving
 * tests a predictable screen.
 */
#include "demo_program.h"

#include <cstdio>
#include <string>

#include "platform/bios/video.h"
#include "platform/dos/console.h"

namespace demo {
namespace bios = pc::bios;

namespace {
// The text byte is made unsigned first, or box characters above 7Fh could sign-extend over the
// attribute. 'R' in 0x4E is stored as 0x4E52.
void Text(int row, int column, const std::string& text, uint8_t attribute) {
  for (size_t i = 0; i < text.size(); ++i)
    bios::WriteCell(row * bios::kColumns + column + static_cast<int>(i),
                    static_cast<uint16_t>(attribute << 8 | static_cast<uint8_t>(text[i])));
}
}  // namespace

int GetKey(bool flushFirst) {
  if (flushFirst) pc::dos::ConsoleFlushInput();
  uint8_t first = pc::dos::ConsoleReadNoEcho();
  // An extended key takes two reads, lead byte then scan code: Down gives 0x5000.
  if (first == 0 || first == 0xE0) return pc::dos::ConsoleReadNoEcho() << 8;
  return first;
}

int DemoMain() {
  pc::dos::ConsoleWrite("Demo ready\r\n");
  Text(3, 10, "\xC9\xCD\xCD\xCD\xCD\xCD\xCD\xBB", 0x1E);
  Text(5, 10, " Blue box \x18\x19 ", 0x1F);
  Text(7, 10, " RED ", 0x4E);
  Text(8, 10, " brown ", 0x06);
  Text(9, 10, "\xB0\xB1\xB2\xDB", 0x3F);
  Text(14, 10, " reverse ", 0x70);
  Text(15, 10, " underline ", 0x01);
  Text(24, 10, " last row ", 0x07);
  bios::SetCursorPosition(10, 20);
  int count = 0;
  for (;;) {
    int key = GetKey(true);
    ++count;
    char line[32];
    std::snprintf(line, sizeof line, "Key %d: %04X", count, key);
    Text(12, 10, line, 0x2F);
    // Esc is counted and shown before the loop ends.
    if (key == 27) break;
  }
  pc::dos::ConsoleWrite("Demo done\r\n");
  return count;
}

}  // namespace demo
