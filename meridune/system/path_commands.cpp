/*
 * Takes the current statement's arguments, expands the path text and passes it to a file or
 * directory primitive. The argument checks come before the primitive is called, so a malformed
 * statement changes nothing on disk. ScriptPosition supplies the line number for errors and
 * warnings.
 */
#include "meridune/system/path_commands.h"

#include "meridune/machine/file_stamps.h"
#include "meridune/machine/directory_tests.h"
#include "meridune/script/interpreter.h"
#include "meridune/script/message_text.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/text_expansion.h"
#include "meridune/machine/directory_primitives.h"
#include "meridune/system/file_primitives.h"
#include "meridune/script/script_error_numbers.h"

namespace meridune {

namespace {

constexpr int kReadingAFileMessage = 171;

int Line() { return ScriptPosition.CurrentLine + 1; }

// The statement's text from its first argument, expanded once more; error when there is none.
std::string ExpandedArgument(int missingError) {
  if (!HasArgument(0)) ReportScriptError(missingError, Line());
  std::string text(ArgumentRest(0));
  ExpandText(text);
  return text;
}

// One hexadecimal word below 256, else script error 116.
std::uint8_t AttributeByte(std::string_view word) {
  // "1F" gives 1, then 1 * 16 + 15 = 31. Testing the limit after each digit keeps a long word from
  // overflowing: "100" is refused at its third digit, when the value reaches 256.
  unsigned value = 0;
  for (char c : word) {
    const char upper = AsciiUpper(c);
    const bool digit = upper >= '0' && upper <= '9', letter = upper >= 'A' && upper <= 'F';
    if (!digit && !letter) ReportScriptError(ArgumentNotValidError, Line());
    value = value * 16 + static_cast<unsigned>(digit ? upper - '0' : upper - 'A' + 10);
    if (value > 0xFF) ReportScriptError(ArgumentNotValidError, Line());
  }
  return static_cast<std::uint8_t>(value);
}

}  // namespace

std::string RenameTarget(std::string_view oldName, std::string_view newName) {
  if (newName.find_first_of(":\\") != std::string_view::npos) return std::string(newName);
  // The backslash is looked for before the drive, or C:\DOS\A.TXT renamed to B.TXT would become
  // C:B.TXT instead of C:\DOS\B.TXT.
  if (std::size_t slash = oldName.rfind('\\'); slash != std::string_view::npos)
    return std::string(oldName.substr(0, slash + 1)) + std::string(newName);
  if (oldName.size() >= 2 && IsAsciiLetter(oldName[0]) && oldName[1] == ':')
    return std::string(oldName.substr(0, 2)) + std::string(newName);
  return std::string(newName);
}

void HandleChangeDirectoryTo() { ChangeDriveAndDirectory(ExpandedArgument(ArgumentMissingError)); }

void HandleCreateDirectoryIfNecessary() { MakeDirectoryPath(ExpandedArgument(ArgumentMissingError)); }

void HandleCreateFile() {
  std::string path = ExpandedArgument(ArgumentMissingError);
  // Collapsed after the expansion, because a variable's text can bring in backslashes of its own.
  CollapseBackslashes(path);
  CreateEmptyFile(path);
}

void HandleRenameFile() {
  std::string text = ExpandedArgument(ArgumentNotValidError);
  CollapseBackslashes(text);
  const std::size_t oldEnd = SkipWord(text, 0);
  const std::size_t to = SkipBlanks(text, oldEnd);
  // The blank after TO is required: "A.TXT TOOL.TXT" would otherwise rename the file to OL.TXT. In
  // "A.TXT TO B.TXT" oldEnd is 5, to is 6 and the new name starts at 9.
  if (to == oldEnd || !StartsWithNoCase(std::string_view(text).substr(to), "TO") || to + 2 >= text.size() ||
      !IsBlank(text[to + 2]))
    ReportScriptError(ArgumentNotValidError, Line());
  const std::string oldName = text.substr(0, oldEnd);
  const std::string newName = text.substr(SkipBlanks(text, to + 2));
  RenameFileChecked(oldName, RenameTarget(oldName, newName));
}

// SetFileAttrTo hex for file. A failed set is not reported; the word after the value need only
// begin with "for".
void HandleSetFileAttrTo() {
  // Three words are the least that works: the value, "for" and the file. Only the file is
  // expanded.
  if (!HasArgument(2)) ReportScriptError(ArgumentNotValidError, Line());
  const std::uint8_t attributes = AttributeByte(ArgumentWord(0));
  if (!StartsWithNoCase(ArgumentWord(1), "for")) ReportScriptError(ArgumentNotValidError, Line());
  std::string file(ArgumentRest(2));
  ExpandText(file);
  if (!CheckFileExists(file)) {
    AskContinueAfterWarning(MessageText(kReadingAFileMessage, {file}), Line());
    return;
  }
  SetFileAttr(file, attributes);
}

}  // namespace meridune
