// Run-time script errors: the user sees the line and 2000 + n; the run ends, or at a nested level
// only that level ends.
#pragma once
#include <cstdint>

namespace meridune {

// The number of the last error that ended a nested level (value function SCRIPTERRORCODE).
extern std::uint16_t ScriptErrorCode;

// Never returns into the statement that failed. line is the line as the script counts it.
[[noreturn]] void ReportScriptError(int errorNumber, int line);

}  // namespace meridune
