#include "meridune/script/statement_trace.h"

namespace meridune {

// The statement log and trace mode come with the screen and script-level state.
void TraceStatement(const std::optional<std::string>&) {}

}  // namespace meridune
