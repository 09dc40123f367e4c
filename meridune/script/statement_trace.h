// The statement trace (the -DG2 statement log and the trace mode), called before each statement
// that runs.
#pragma once
#include <optional>
#include <string>

namespace meridune {

void TraceStatement(const std::optional<std::string>& text);

}  // namespace meridune
