// Run-time script errors and warnings: the user sees the line and 2000 + n (with the text of
// listerrs.idx) and the run ends, or at a nested level only that level ends. Also the reporters
// used while variables are defined, the console form used before the windows are up, and the test
// of a fresh block.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace meridune {

// The number of the last error that ended a nested level, or 9999 after a declined warning there
// (value function SCRIPTERRORCODE).
extern std::uint16_t ScriptErrorCode;
inline constexpr std::uint16_t kDeclinedWarningCode = 9999;

// Never returns into the statement that failed. line is the line as the script counts it.
[[noreturn]] void ReportScriptError(int errorNumber, int line);
// The same at the current statement's line: what a command or function reports when it fails.
[[noreturn]] void Fail(int errorNumber);

// Describes a problem and asks whether to continue. Returns after yes, and after no at a nested
// level (that level then ends after the current statement); no at the top level ends the run.
void AskContinueAfterWarning(std::string_view text, int line);

// Fatal errors about a named thing (a label or procedure that is a variable, a bad definition).
[[noreturn]] void ReportNamedErrorAndStop(int errorNumber, std::string_view name, int line);
void ReportNamedWarning(int errorNumber, std::string_view name, int line);
// A variable of the wrong kind: the user is warned, and the run ends whatever the answer.
[[noreturn]] void ReportVariableTypeError(int errorNumber, std::string& name, int line);

// A fresh block that is null ends the run (out of memory).
[[noreturn]] void StopUnallocated();
template <typename T>
T* CheckAllocated(T* pointer) {
  if (pointer == nullptr) StopUnallocated();
  return pointer;
}

// Each line after a line break ('.' formats dropped), then one more line break.
void PrintMessageLines(const std::vector<std::string>& lines);

// The text of record n of listerrs.idx in the container's directory; none when the file cannot be
// opened.
std::optional<std::string> ReadErrorText(int errorNumber);

// listerrs.idx records: 5 bytes of number, up to 70 of text, CR LF.
inline constexpr std::uint32_t kErrorRecordSize = 77;
inline constexpr std::size_t kErrorTextLimit = 70;
// The text of one record as read (at most its first 76 bytes).
std::string ErrorTextOfRecord(std::string_view record);

}  // namespace meridune
