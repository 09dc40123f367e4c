// The system variables that a script assigns with "name := value" and that the dispatcher handles
// itself, and the engine values behind them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace meridune {

inline constexpr std::size_t DirectoryValueLimit = 79;

struct SystemValuesRecord {
  char BootDrive = 'C';
  std::string InstallationDirectory;
  std::string InstallFromDirectory;  // the source directory
  std::string WindowsDirectory;
  std::string LibraryDirectory;  // the library's default installation subdirectory
  std::int32_t AdditionalSpaceRequired = 0;
  // The total size of the queued files; the file queue keeps it, the assignment above adjusts it.
  std::int64_t QueuedTotalSize = 0;
};

extern SystemValuesRecord SystemValues;

// Carries out the current statement when its command index names a system variable; false when it
// names none.
bool AssignSystemVariable();

// The bracketed system variable that text begins with: its value goes to value and the length of
// its name is returned; 0 when text begins with none.
std::size_t SystemVariableAt(std::string_view text, std::string& value);


// Reads a decimal number as the C runtime's strtol does (blanks, a sign, leading digits; else 0),
// saturated to 64 bits.
std::int64_t ReadDecimal(std::string_view text);

}  // namespace meridune
