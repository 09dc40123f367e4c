#include "meridune/script/button_bindings.h"

namespace meridune {

std::array<ButtonBindingSlot, 12> ButtonBinding;

void InitButtonKeys() {
  for (int i = 0; i < 10; ++i) ButtonBinding[i].Key = static_cast<std::uint16_t>((0x3B + i) << 8);
  ButtonBinding[10].Key = 27;
  ButtonBinding[11].Key = 24;
}

}  // namespace meridune
