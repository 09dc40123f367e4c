// The reporters of errors about named things: variable definitions and built-in references.
#pragma once
#include <string_view>

namespace meridune {

// "\nError line %i: (%s): %d"; ends the run.
[[noreturn]] void ReportNamedErrorAndStop(int errorNumber, std::string_view name, int line);

// "\n(%s): %d on line %i"; counts a definition error and returns.
void ReportNamedWarning(int errorNumber, std::string_view name, int line);

}  // namespace meridune
