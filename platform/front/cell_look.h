// How a cell's attribute byte looks on a real screen: the 16 colours in the PC's order (blue is
// bit 0), or the rules of a monochrome adapter (underline, bright, reverse, invisible), with bit 7
// blinking or giving a bright background as the blink switch says.
#pragma once
#include <cstdint>

namespace pc::front {

struct CellLook {
  int foreground = 7;  // PC colour number 0-15
  int background = 0;  // PC colour number 0-15
  bool bright = false;     // mono: intensity bit
  bool underline = false;  // mono: foreground 1
  bool blink = false;
  bool invisible = false;
};

CellLook LookOfAttribute(uint8_t attribute, bool mono, bool blinkMode);

// The terminal's colour number (ECMA-48 order: red is 1, blue is 4) for a PC colour 0-15.
int TerminalColour(int pcColour);

}  // namespace pc::front
