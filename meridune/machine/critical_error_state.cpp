/*
 * Holds the shared critical-error record and stores the popup switch in it.
 */
#include "meridune/machine/critical_error_state.h"

namespace meridune {

CriticalErrorStateRecord CriticalErrorState;

void SetCriticalErrorPopup(std::uint8_t on) { CriticalErrorState.PopupEnabled = on; }

}  // namespace meridune
