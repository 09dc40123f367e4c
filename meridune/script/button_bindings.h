// The twelve keys that LetButton can bind to a procedure.
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace meridune {

struct ButtonBindingSlot {
  std::uint16_t Key = 0;        // F1-F10 as scan code << 8, Esc 27, Ctrl-X 24
  std::string ProcedureName;    // upper-cased; empty = not bound
  std::uint8_t Running = 0;
};

extern std::array<ButtonBindingSlot, 12> ButtonBinding;

void InitButtonKeys();

// LetButton key Do procedure (or NOTHING, which unbinds the key).
void HandleLetButton();

}  // namespace meridune
