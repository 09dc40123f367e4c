#include "meridune/screen/keys.h"

#include <string>

#include "meridune/screen/button_procedure.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "platform/bios/keyboard.h"

namespace meridune {

namespace {

constexpr int kUnknownKeyName = 119;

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

std::uint16_t ParseKeyName(std::string_view text) {
  std::size_t start = text.find_first_not_of("<>");
  if (start == std::string_view::npos) ReportScriptError(kUnknownKeyName, ScriptPosition.CurrentLine + 1);
  std::size_t end = text.find_first_of("<>", start);
  std::string_view name = text.substr(start, end == std::string_view::npos ? end : end - start);
  for (int i = 1; i <= 10; ++i)
    if (EqualsNoCase(name, "F" + std::to_string(i))) return static_cast<std::uint16_t>((0x3A + i) << 8);
  if (EqualsNoCase(name, "Esc")) return 27;
  if (EqualsNoCase(name, "CtrlX")) return 24;
  ReportScriptError(kUnknownKeyName, ScriptPosition.CurrentLine + 1);
}

}  // namespace meridune
