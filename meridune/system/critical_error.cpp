#include "meridune/system/critical_error.h"

namespace meridune {

// The handlers come with the critical-error issue; until then the emulated PC's defaults apply
// (fail the call; breaks do not reach the engine).
void InstallCriticalErrorHandler() {}
void InstallBreakHandlers() {}

}  // namespace meridune
