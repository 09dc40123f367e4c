// Keystroke words (scan code high, character low) of a US keyboard, by name and by character, for
// the key sources. The cursor block answers as the grey keys of an enhanced keyboard (E0h low);
// the keyboard turns them into keypad keys (00h low) on a keyboard without them.
#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace pc::front {

// Enter, Esc, Tab, Backspace, Space, Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del,
// F1-F12, ShiftTab, CtrlA-CtrlZ (also Ctrl-A, Ctrl+A), AltA-AltZ, CtrlBreak, 0xNNNN; any case.
std::optional<uint16_t> KeyWordForName(std::string_view name);
// A typed character (a byte of code page 437): its usual scan code, or 0 when it has none.
uint16_t KeyWordForChar(uint8_t ch);
uint16_t CtrlLetterWord(char letter);
uint16_t AltLetterWord(char letter);

}  // namespace pc::front
