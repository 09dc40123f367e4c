/*
 * Assigns the engine's bracketed variables and supplies their values to text expansion. For an
 * assignment, the current statement's command selects a helper that takes the text after ":=",
 * expands and checks it, and stores it in SystemValues, RunSettings or CommandLineSlots.
 * SystemVariableAt reads the same places back when a text refers to a variable. The helpers report
 * bad input through Fail, mostly before anything is stored.
 */
#include "meridune/script/system_variables.h"

#include <limits>
#include <utility>

#include "meridune/script/command_table.h"
#include "meridune/script/conditions.h"
#include "meridune/script/directory_names.h"
#include "meridune/script/in_text_functions.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/path_parts.h"
#include "meridune/common/script_text.h"
#include "meridune/script/text_expansion.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

SystemValuesRecord SystemValues;

namespace {

// The value of "name := value": the first argument is exactly ":=", the value runs from the second
// argument to the end of the statement.
std::string AssignedValue(int missingError, int formError) {
  if (!HasArgument(0)) Fail(missingError);
  std::string_view assign = ArgumentWord(0);
  if (assign.size() < 2 || assign.substr(0, 2) != ":=") Fail(formError);
  if (assign.size() > 2) Fail(formError);  // ":=" must be followed by a blank
  if (!HasArgument(1)) Fail(missingError);
  return std::string(ArgumentRest(1));
}

// For values that are plain text. Assignments that accept a function such as "FullPathTo " call
// AssignedValue instead, because they must recognise its name before the text is expanded.
std::string ExpandedValue(int missingError, int formError) {
  std::string value = AssignedValue(missingError, formError);
  ExpandText(value);
  return value;
}

void CutTo(std::string& text, std::size_t limit) {
  if (text.size() > limit) text.resize(limit);
}

// A directory cut short could name another directory that exists, and files would go there: a
// value too long for the field is refused as an invalid directory name and nothing is assigned.
void RefuseTooLongDirectory(const std::string& value) {
  if (value.size() > DirectoryValueLimit) Fail(InvalidDirectoryNameError);
}

// The expanded value must be exactly one letter: "d" gives 'D', while "d:" and an empty value are
// errors.
char SingleLetter(const std::string& value, int errorNumber) {
  if (value.size() != 1 || !IsAsciiLetter(value[0])) Fail(errorNumber);
  return AsciiUpper(value[0]);
}

// Limits the 64-bit result of ReadDecimal before it is narrowed: 3000000000 becomes 2147483647
// instead of wrapping to a negative number.
std::int32_t ClampToInt32(std::int64_t v) {
  if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
  if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

void AssignAdditionalSpace() {
  std::int32_t required = ClampToInt32(ReadDecimal(ExpandedValue(2, 2)));
  // Only the change is added, so this must run while the record still holds the old value: with a
  // total of 5000, going from 1000 to 1500 gives 5500. A total of 0 is left alone.
  if (SystemValues.QueuedTotalSize != 0)
    SystemValues.QueuedTotalSize += std::int64_t{required} - SystemValues.AdditionalSpaceRequired;
  SystemValues.AdditionalSpaceRequired = required;
}

void AssignBootDrive() { SystemValues.BootDrive = SingleLetter(ExpandedValue(16, 16), 16); }

void AssignCommandLineSlot(int slot) {
  std::string value = AssignedValue(198, 198);
  // This form is tested on the unexpanded text and is handed over with the slot number; nothing
  // more is done to the slot here.
  if (StartsWithNoCase(value, "SubStringOf ")) {
    AssignSubStringToCommandLine(value, slot);
    return;
  }
  if (StartsWithNoCase(value, "FullPathTo ")) {
    EvaluateFullPathToOf(value);
  } else {
    ExpandText(value);
    // The cut comes before the blanks are collapsed, so repeated blanks count towards the limit.
    CutTo(value, CommandLineSlotLimit);
    CollapseBlanks(value);
    EvaluateLineFunctionOf(value);
  }
  // The function results have not been measured yet, so the limit is applied once more before
  // storing.
  CutTo(value, CommandLineSlotLimit);
  CommandLineSlots[slot] = value;
}

void AssignInstallationDirectory() {
  std::string value = ExpandedValue(77, 77);
  // Collapsing first means that the length check measures the text that will be stored.
  CollapseBackslashes(value);
  RefuseTooLongDirectory(value);
  SystemValues.InstallationDirectory = value;
  // The error ends the statement: the text stays assigned, the drive is not changed.
  if (!IsValidDirectoryName(value)) Fail(InvalidDirectoryNameError);
  // The drive follows the first character: "d:\apps" gives 'D', and a value that is empty or
  // begins with no letter gives 0.
  RunSettings.InstallationDrive = (!value.empty() && IsAsciiLetter(value[0])) ? AsciiUpper(value[0]) : 0;
}

void AssignExitCode() {
  std::string value = ExpandedValue(78, 78);
  CollapseBlanks(value);
  // Only the low eight bits are kept: 256 becomes 0, 300 becomes 44 and -1 becomes 255.
  RunSettings.ExitCode = static_cast<std::uint8_t>(ReadDecimal(value) & 0xFF);
  RunSettings.ExitCodeAssigned = 1;
}

void AssignInstallFromDirectory() {
  std::string value = ExpandedValue(80, 77);
  RefuseTooLongDirectory(value);
  SystemValues.InstallFromDirectory = value;
}

void AssignInstallFromDrive() {
  char drive = SingleLetter(ExpandedValue(80, 80), 80);
  RunSettings.InstallFromDrive = drive;
  // Choosing a drive also resets the source directory to its root: "d" gives "D:\". Assigning the
  // directory does not change the drive in return, so the order of the two statements matters.
  SystemValues.InstallFromDirectory = std::string(1, drive) + ":\\";
}

void AssignWindowsDirectory() {
  std::string value = AssignedValue(223, 77);
  // The function is evaluated first and its result then goes through the expansion and the length
  // check like any other value.
  if (StartsWithNoCase(value, "FullPathTo ")) EvaluateFullPathToOf(value);
  ExpandText(value);
  RefuseTooLongDirectory(value);
  SystemValues.WindowsDirectory = value;
}

}  // namespace

std::int64_t ReadDecimal(std::string_view text) {
  std::size_t p = SkipBlanks(text, 0);
  bool negative = false;
  if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
  std::int64_t value = 0;
  constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
  for (; p < text.size() && text[p] >= '0' && text[p] <= '9'; ++p) {
    int digit = text[p] - '0';
    // The test runs before the multiplication, so nothing overflows. At 922337203685477580 a digit
    // 7 still fits and gives exactly max, while an 8 saturates. Once at max, further digits leave
    // it there, and negating it stays in range.
    value = value > (max - digit) / 10 ? max : value * 10 + digit;
  }
  return negative ? -value : value;
}

std::size_t SystemVariableAt(std::string_view text, std::string& value) {
  // A drive letter not set yet inserts nothing rather than a NUL that would end the text.
  auto letter = [](char c) { return c ? std::string(1, c) : std::string(); };
  // In this order; the names are compared without regard to case.
  if (StartsWithNoCase(text, "[AdditionalSpaceRequired]")) {
    value = std::to_string(SystemValues.AdditionalSpaceRequired);
    // The returned lengths count both brackets; the caller resumes right after the name, so a
    // changed name needs its length changed too.
    return 25;
  }
  if (StartsWithNoCase(text, "[BootDrive]")) {
    value = letter(SystemValues.BootDrive);
    return 11;
  }
  // "[COMMANDLINE" has 12 characters, so the slot digit is at index 12 and the bracket at 13; the
  // size test keeps both reads inside the text.
  if (StartsWithNoCase(text, "[COMMANDLINE") && text.size() >= 14 && text[12] >= '0' && text[12] <= '9' &&
      text[13] == ']') {
    value = CommandLineSlots[text[12] - '0'];
    return 14;
  }
  const std::pair<std::string_view, const std::string*> directories[] = {
      {"[INSTALLATIONDIRECTORY]", &SystemValues.InstallationDirectory},
      {"[INSTALLFROMDIRECTORY]", &SystemValues.InstallFromDirectory},
  };
  for (const auto& [name, directory] : directories) {
    if (StartsWithNoCase(text, name)) {
      value = *directory;
      return name.size();
    }
  }
  if (StartsWithNoCase(text, "[INSTALLFROMDRIVE]")) {
    value = letter(RunSettings.InstallFromDrive);
    return 18;
  }
  if (StartsWithNoCase(text, "[MERIDUNEEXITCODE]")) {
    value = std::to_string(RunSettings.ExitCode);
    return 18;
  }
  if (StartsWithNoCase(text, "[WINDOWSDIRECTORY]")) {
    value = SystemValues.WindowsDirectory;
    return 18;
  }
  // The caller then copies the '[' as ordinary text.
  return 0;
}

bool AssignSystemVariable() {
  // Tried in this order, by the command name of the statement's index.
  if (IsCurrentCommandPrefix("[AdditionalSpaceRequired]", 23)) {
    AssignAdditionalSpace();
  } else if (IsCurrentCommand("[BootDrive]")) {
    AssignBootDrive();
  } else if (IsCurrentCommandPrefix("[COMMANDLINE", 12)) {
    // The digit is taken from the command's name in the table, not from the statement's text.
    AssignCommandLineSlot(CommandNameOf(ScriptPosition.CurrentStatement->CommandIndex)[12] - '0');
  } else if (IsCurrentCommand("[InstallationDirectory]")) {
    AssignInstallationDirectory();
  } else if (IsCurrentCommand("[MERIDUNEExitCode]")) {
    AssignExitCode();
  } else if (IsCurrentCommand("[InstallFromDirectory]")) {
    AssignInstallFromDirectory();
  } else if (IsCurrentCommand("[InstallFromDrive]")) {
    AssignInstallFromDrive();
  } else if (IsCurrentCommand("[WindowsDirectory]")) {
    AssignWindowsDirectory();
  } else {
    return false;
  }
  return true;
}

}  // namespace meridune
