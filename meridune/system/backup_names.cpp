#include "meridune/system/backup_names.h"

#include "meridune/common/path_parts.h"
#include "meridune/system/plain_copy.h"
#include "meridune/machine/directory_tests.h"
#include "meridune/script/message_text.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_file_edit_state.h"
#include "meridune/machine/directory_primitives.h"
#include "meridune/system/file_switches.h"
#include "platform/dos/dos.h"

namespace meridune {

namespace {

constexpr int UnableToCreateMessage = 146;

bool IsSystemExampleFile(std::string_view path) {
  return path.size() >= 4 && EqualsNoCase(path.substr(path.size() - 4), ".exm") &&
         (SystemFileEditState.EditKind & EditedSystemFiles) != 0;
}

// The copy quiet switch on for the backup, and put back whatever way the copy ends.
class QuietCopy {
 public:
  QuietCopy() : saved_(FileSwitches.CopyQuietly) { FileSwitches.CopyQuietly = 1; }
  ~QuietCopy() { FileSwitches.CopyQuietly = saved_; }
  QuietCopy(const QuietCopy&) = delete;
  QuietCopy& operator=(const QuietCopy&) = delete;

 private:
  std::uint8_t saved_;
};

bool CopyToBackup(const std::string& path, const std::string& name) {
  // An old backup of that name goes only now, right before the new one is made.
  pc::dos::SetAttributes(name, 0);
  pc::dos::DeleteFile(name);
  SplitFileName(name);
  std::string directory = PathParts.Drive + PathParts.Directory + "\\";
  CollapseBackslashes(directory);
  QuietCopy quiet;
  return CopyPlainFile(path, directory, PathParts.Name + PathParts.Extension);
}

}  // namespace

std::string WithExtension(std::string_view path, std::string_view suffix) {
  const std::size_t last = path.rfind('\\');
  const std::size_t start = last == std::string_view::npos ? 0 : last + 1;
  const std::size_t dot = path.find('.', start);
  return std::string(path.substr(0, dot)) + std::string(suffix);
}

std::string MakeBackupName(std::string_view path) {
  if (IsSystemExampleFile(path)) return "";
  if (SystemFileEditState.BackupMode == BackupBak) return WithExtension(path, ".BAK");
  for (int number = 1; number <= 99; ++number) {
    const char digits[] = {'.', static_cast<char>('0' + number / 10), static_cast<char>('0' + number % 10), 0};
    std::string name = WithExtension(path, digits);
    if (!CheckFileExists(name)) return name;
  }
  return "";
}

std::string MakeExampleName(std::string_view path) { return WithExtension(path, ".EXM"); }

bool IsSamePath(std::string_view a, std::string_view b) {
  return EqualsNoCase(AbsolutePath(a), AbsolutePath(b));
}

void BackupEditedFile(std::string_view written, std::string_view backupName) {
  SystemFileEditStateRecord& s = SystemFileEditState;
  s.BackupNoticeWanted = 1;
  if (!CheckFileExists(written)) {
    s.BackupNoticeWanted = 0;
    return;
  }
  if (backupName.empty()) {
    s.BackupNoticeWanted = 0;
    // Every numbered name is taken: the file is edited without a backup only if the user says so.
    if (!IsSystemExampleFile(written))
      AskContinueAfterWarning(MessageText(UnableToCreateMessage, {WithExtension(written, ".??")}),
                              ScriptPosition.CurrentLine + 1);
    return;
  }
  const std::uint16_t systemKinds = s.EditKind & EditedSystemFiles;
  if (systemKinds && (s.ModifiedFiles & (systemKinds << BackedUpShift)) == (systemKinds << BackedUpShift)) return;
  if (!s.BackupWanted) return;
  // A backup name that is the file itself (X.BAK edited in bak mode) would delete the file.
  if (IsSamePath(written, backupName)) {
    s.BackupNoticeWanted = 0;
    return;
  }
  const std::string path = AbsolutePath(written);
  const std::string name = AbsolutePath(backupName);
  if (!CopyToBackup(path, name)) {
    s.BackupNoticeWanted = 0;
    return;
  }
  s.ModifiedFiles |= static_cast<std::uint8_t>(systemKinds << BackedUpShift);
  s.BackupsWritten[AsciiUpperCased(path)] = name;
}

}  // namespace meridune
