// The box of a run-time script error while the windows are up.
#pragma once
#include <string>
#include <vector>

namespace meridune {

// The report's lines in the attention colours until a key; then the reminder of queued files, the
// failing statement's own box closed, and the support information the script gave.
void ShowScriptErrorBox(const std::vector<std::string>& lines);

}  // namespace meridune
