// The statement trace for script authors, called before each statement that runs (assignments
// excepted): the free-memory figure of -DG3, the statement log of -DG2 and the ScriptView window
// of SetTraceMode.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace meridune {

void TraceStatement(const std::optional<std::string>& text);

// The ScriptView window's lines for the statement text on the current line.
std::vector<std::string> ScriptViewLines(const std::string& text);

}  // namespace meridune
