// The twelve keys that LetButton can bind to a procedure.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace meridune {

struct ButtonBindingSlot {
  std::uint16_t Key = 0;        // F1-F10 as scan code << 8, Esc 27, Ctrl-X 24
  std::string ProcedureName;    // upper-cased; empty = not bound
  std::uint8_t Running = 0;
};

extern std::array<ButtonBindingSlot, 12> ButtonBinding;

void InitButtonKeys();

// The KeyCode of F1-F10, Esc or CtrlX, with or without angle brackets, in any case; script error
// 119 for any other name.
std::uint16_t ParseKeyName(std::string_view text);

// LetButton key Do procedure (or NOTHING, which unbinds the key).
void HandleLetButton();

}  // namespace meridune
