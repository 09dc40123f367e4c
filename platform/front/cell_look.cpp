/*
 * Translates PC attribute bytes into colours and effects, and PC colour numbers into terminal
 * ones.
 */
#include "platform/front/cell_look.h"

#include <array>

namespace pc::front {

// Bits 0 and 2 trade places while green and intensity stay: light red, 12, becomes 9.
int TerminalColour(int pcColour) {
  // PC colours are IRGB with blue in bit 0; terminal colours have red in bit 0.
  static constexpr std::array<int, 8> kPcToTerminal = {0, 4, 2, 6, 1, 5, 3, 7};
  return kPcToTerminal[pcColour & 7] + (pcColour & 8);
}

CellLook LookOfAttribute(uint8_t attribute, bool mono, bool blinkMode) {
  CellLook look;
  look.blink = blinkMode && (attribute & 0x80) != 0;
  if (!mono) {
    look.foreground = attribute & 0x0F;
    // 9Eh is blinking 14 on 1 in blink mode, otherwise steady 14 on 9.
    look.background = blinkMode ? (attribute >> 4) & 0x07 : attribute >> 4;
    return look;
  }
  look.bright = (attribute & 0x08) != 0;
  // The mask ignores blink and intensity, so 08h is invisible too.
  switch (attribute & 0x77) {
    case 0x00:
      look.invisible = true;
      look.foreground = 0;
      break;
    case 0x70:
      look.foreground = 0;
      look.background = 7;
      look.bright = false;
      break;
    case 0x01:
      look.underline = true;
      break;
    default:
      break;
  }
  if (look.bright && look.foreground == 7) look.foreground = 15;
  return look;
}

}  // namespace pc::front
