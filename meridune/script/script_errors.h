// Run-time script errors: the user sees the line and 2000 + n; the run ends, or at a nested level
// only that level ends.
// Seam: the script-error issue completes the report (its box, the listerrs.idx text, the key wait,
// nested levels and the exit code a script assigned).
#pragma once

namespace meridune {

// Never returns into the statement that failed. line is the line as the script counts it.
[[noreturn]] void ReportScriptError(int errorNumber, int line);

}  // namespace meridune
