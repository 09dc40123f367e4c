#include "meridune/screen/keys.h"

#include <string>

#include "meridune/screen/button_procedure.h"
#include "platform/bios/keyboard.h"

namespace meridune {

namespace {

// Scan codes of the grey keys of an enhanced keyboard (the cursor block, Ins, Del and their Ctrl
// forms): only these make E0h a prefix, so a typed character E0h stays a character.
bool IsGreyKeyScan(std::uint8_t scan) {
  switch (scan) {
    case 0x47: case 0x48: case 0x49: case 0x4B: case 0x4D: case 0x4F: case 0x50: case 0x51:
    case 0x52: case 0x53: case 0x73: case 0x74: case 0x75: case 0x76: case 0x77: case 0x84:
    case 0x8D: case 0x91: case 0x92: case 0x93:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::uint16_t GetKey(std::uint16_t flushFirst) {
  if ((flushFirst & 0xFF) == 0) {
    while (pc::bios::KeyAvailable()) pc::bios::ReadKeystroke("GetKey");
  }
  std::uint16_t word = pc::bios::ReadKeystroke("GetKey");
  auto character = static_cast<std::uint8_t>(word & 0xFF);
  auto scan = static_cast<std::uint8_t>(word >> 8);
  std::uint16_t key = character;
  if (character == 0 || (character == 0xE0 && IsGreyKeyScan(scan))) key = static_cast<std::uint16_t>(scan << 8);
  if (RunButtonProcedure(key)) return 0;
  return key;
}

}  // namespace meridune
