// Keys as the engine names them: the codes that GetKey returns and the names that LetButton binds.
#pragma once
#include <cstdint>
#include <string_view>

namespace meridune {

// Key codes: a character in the low byte, or an extended key's scan code in the high byte.
inline constexpr std::uint16_t kKeyBackspace = 8, kKeyEnter = 13, kKeyCtrlX = 24, kKeyEsc = 27,
                               kKeySpace = 32;
inline constexpr std::uint16_t kKeyF1 = 0x3B00, kKeyF10 = 0x4400;
inline constexpr std::uint16_t kKeyHome = 0x4700, kKeyUp = 0x4800, kKeyPgUp = 0x4900,
                               kKeyLeft = 0x4B00, kKeyRight = 0x4D00, kKeyEnd = 0x4F00,
                               kKeyDown = 0x5000, kKeyPgDn = 0x5100, kKeyDel = 0x5300;

// The key code of F1-F10, Esc or CtrlX, with or without angle brackets, in any case; 0 for any
// other name.
std::uint16_t KeyCodeNamed(std::string_view text);

}  // namespace meridune
