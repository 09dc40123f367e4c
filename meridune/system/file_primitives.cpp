/*
 * Wraps single-file DOS calls so that a failed step ends in a script error or a warning that
 * carries the current script line.
 */
#include "meridune/system/file_primitives.h"

#include <string>

#include "meridune/script/directory_names.h"
#include "meridune/machine/directory_tests.h"
#include "meridune/script/message_text.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/machine/directory_primitives.h"
#include "platform/dos/scoped_handle.h"

namespace meridune {

namespace {

int CurrentLine() { return ScriptPosition.CurrentLine + 1; }

}  // namespace

void CreateEmptyFile(std::string_view path) {
  const std::size_t cut = path.rfind('\\');
  // A path without a backslash has no directory part, so no directory is made for it.
  if (cut != std::string_view::npos) MakeDirectoryPath(path.substr(0, cut));
  pc::dos::SetAttributes(path, 0);
  pc::dos::ScopedHandle file;
  if (file.Create(path, 0) != pc::dos::kOk) ReportScriptError(FileNotCreatedError, CurrentLine());
}

void RenameFileChecked(std::string_view oldPath, std::string_view newPath) {
  // The tests run from left to right, so the rename is tried only after both checks pass, and a
  // rename that DOS refuses ends in the same warning.
  if (CheckFileExists(oldPath) && IsWellFormedPath(newPath) && pc::dos::RenameFile(oldPath, newPath) == pc::dos::kOk)
    return;
  AskContinueAfterWarning(MessageText(172), CurrentLine());
}

std::int32_t GetFileSize(std::string_view path) {
  if (!CheckFileExists(path)) AskContinueAfterWarning(MessageText(171, {path}), CurrentLine());
  pc::dos::ScopedHandle file;
  if (file.Open(path, pc::dos::kOpenRead) != pc::dos::kOk) ReportScriptError(FileNotReadableError, CurrentLine());
  std::uint32_t size = 0;
  // Offset 0 from the end puts the file position at the size, so no data is read.
  pc::dos::SeekFile(file.handle(), 0, pc::dos::kSeekEnd, size);
  return static_cast<std::int32_t>(size);
}

}  // namespace meridune
