// Keys as the engine reads them, and the key names that LetButton binds.
#pragma once
#include <cstdint>
#include <string_view>

namespace meridune {

// Waits for a key and returns its KeyCode; 0 when the key is bound to a procedure (which ran).
// flushFirst: a low byte of 0 drops the keys already typed first.
std::uint16_t GetKey(std::uint16_t flushFirst);

// The KeyCode of F1-F10, Esc or CtrlX, with or without angle brackets, in any case; script error
// 119 for any other name.
std::uint16_t ParseKeyName(std::string_view text);

}  // namespace meridune
