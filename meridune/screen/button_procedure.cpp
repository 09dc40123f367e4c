#include "meridune/screen/keys.h"

#include "meridune/script/button_bindings.h"

namespace meridune {

// A bound key is taken from the caller; running the procedure in a nested level comes with the
// script-level state, until then the key does nothing.
bool RunButtonProcedure(std::uint16_t key) {
  for (const ButtonBindingSlot& slot : ButtonBinding)
    if (slot.Key == key && key != 0 && !slot.ProcedureName.empty()) return true;
  return false;
}

}  // namespace meridune
