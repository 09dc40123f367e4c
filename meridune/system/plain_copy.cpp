#include "meridune/system/plain_copy.h"

#include <cassert>
#include <cstdint>
#include <span>

#include "meridune/machine/file_stamps.h"
#include "meridune/common/path_parts.h"
#include "meridune/screen/colours.h"
#include "meridune/screen/keys.h"
#include "meridune/screen/message_boxes.h"
#include "meridune/screen/window_stack.h"
#include "meridune/screen/window_text.h"
#include "meridune/script/country_case.h"
#include "meridune/script/directory_names.h"
#include "meridune/machine/directory_tests.h"
#include "meridune/script/message_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/script/system_variables.h"
#include "meridune/script/text_expansion.h"
#include "meridune/machine/directory_primitives.h"
#include "meridune/system/drive_choice.h"
#include "meridune/machine/drive_map.h"
#include "meridune/machine/drive_queries.h"
#include "meridune/system/file_switches.h"
#include "meridune/script/script_error_numbers.h"
#include "platform/bios/keyboard.h"
#include "platform/dos/dos.h"
#include "platform/dos/scoped_handle.h"

namespace meridune {

namespace {

constexpr std::size_t CopyBufferSize = 4096;
constexpr int CopyWindowRow = 14;
constexpr std::size_t CopyWindowWidth = 69;
constexpr int CopyWindowEmptyLines = 6;
constexpr std::uint16_t NoColourAttr = 0x0700;
constexpr std::uint8_t NormalFiles = 0;

void Warn(const std::string& text) { AskContinueAfterWarning(text, ScriptPosition.CurrentLine + 1); }

void ChooseDrive() { ChooseInstallationDrive(0, -1, -1); }

void ChooseDirectory() {
  std::string directory = SystemValues.InstallationDirectory;
  ChooseInstallationDirectory(directory, 0, -1, -1);
}

// A warning after which the copy is given up.
bool Refused(const std::string& text) {
  Warn(text);
  return false;
}

// The target being written: deleted again unless the copy completes, also when the run ends
// while it is open (a warning answered no, the quit question).
class TargetInProgress {
 public:
  TargetInProgress(pc::dos::ScopedHandle& file, std::string path) : file_(file), path_(std::move(path)) {}
  ~TargetInProgress() {
    if (settled_) return;
    // Only on the way out of an ending run: nothing more can be reported then.
    try {
      Discard();
    } catch (...) {
    }
  }
  TargetInProgress(const TargetInProgress&) = delete;
  TargetInProgress& operator=(const TargetInProgress&) = delete;

  void Discard() {
    settled_ = true;
    file_.Close();
    pc::dos::DeleteFile(path_);
  }
  void Complete() { settled_ = true; }

 private:
  pc::dos::ScopedHandle& file_;
  std::string path_;
  bool settled_ = false;
};

// A key typed during the copy is read without flushing the rest. While SetAllowExit is on the user
// is asked whether to stop; true when the copy is to be given up.
bool StopAskedFor() {
  if (!pc::bios::KeyAvailable()) return false;
  const std::uint16_t key = GetKey(1);
  return key != 0 && RunSettings.AllowExit && AskYesNo(-1, -1, "NONE", MessageTextLines(40));
}

void WarnIfAbsent(const std::string& directory) {
  if (directory.empty()) return;
  const DriveMapEntry* entry = DriveMapEntryOf(directory[0]);
  if (entry && entry->DriveClass == kDriveAbsent) Warn(MessageText(12, {directory.substr(0, 1)}));
}

// The pattern, and the target name after "as" (upper-cased; empty without "as"). A second word
// that does not begin with "as" is script error 116. Only the first two letters are tested, so
// "A.TXT asdf" names the target "DF".
void ReadCopyLine(const std::string& line, std::string& pattern, std::string& targetName) {
  const std::size_t start = SkipBlanks(line, 0);
  const std::size_t end = SkipWord(line, start);
  pattern = line.substr(start, end - start);
  targetName.clear();
  const std::size_t second = SkipBlanks(line, end);
  if (second >= line.size()) return;
  if (!StartsWithNoCase(std::string_view(line).substr(second), "as"))
    Fail(ArgumentNotValidError);
  targetName = line.substr(SkipBlanks(line, second + 2));
  UpperCaseString(targetName);
}

}  // namespace

void (*ChooseInstallationDriveOf)() = ChooseDrive;
void (*ChooseInstallationDirectoryOf)() = ChooseDirectory;

void ShowCopyWindow(std::string phrase) {
  const std::uint16_t attr = StartsWithNoCase(phrase, "none") ? NoColourAttr : ParseColourPair(phrase);
  std::vector<std::string> lines{std::string(CopyWindowWidth, ' ')};
  lines.resize(1 + CopyWindowEmptyLines);
  OpenMessageBox(CopyWindowRow, -1, lines, attr);
}

void CloseCopyWindow() { PopWindow(); }

bool CopyPlainFile(std::string_view sourcePath, std::string_view targetDirectory, std::string_view targetName) {
  std::string source(sourcePath), directory(targetDirectory);
  CollapseBackslashes(source);
  CollapseBackslashes(directory);
  // Callers hand over a directory ending with '\': the name is joined to it directly.
  assert(!directory.empty() && directory.back() == '\\');
  if (!IsValidPathName(directory)) return Refused(MessageText(86, {directory}));

  pc::dos::ScopedHandle in;
  if (in.Open(source, pc::dos::kOpenRead) != pc::dos::kOk) return Refused(MessageText(171, {source}));
  std::uint8_t attributes = 0;
  // An unreadable attribute byte gives the target the archive bit alone.
  if (GetFileAttr(source, attributes) < 0) attributes = pc::dos::kAttrArchive;
  FileDateTime stamp;
  if (GetFileDateTime(in.handle(), stamp) != 0) return Refused(MessageText(171, {source}));

  SplitFileName(source);
  std::string name = PathParts.Name + PathParts.Extension;
  UpperCaseString(name);
  if (!targetName.empty()) name = targetName;
  const std::string target = directory + name;

  std::uint8_t targetAttributes = 0;
  if (pc::dos::GetAttributes(target, targetAttributes) == pc::dos::kOk &&
      (targetAttributes & pc::dos::kAttrReadOnly)) {
    if (FileSwitches.ReadOnlyInquiry && !AskYesNo(3, -1, "NONE", MessageTextLines(81, {target}))) return false;
    SetFileAttr(target, 0);
  }

  std::vector<std::uint8_t> buffer(CopyBufferSize);
  pc::dos::DeleteFile(target);
  pc::dos::ScopedHandle out;
  if (out.Create(target, 0) != pc::dos::kOk) return Refused(MessageText(146, {target}));
  TargetInProgress written(out, target);
  if (!FileSwitches.CopyQuietly) WriteToWindow("  " + name);

  // A read error is not the end of the file: the copy would be short.
  std::size_t got = 0;
  auto readNext = [&] { return pc::dos::ReadFile(in.handle(), buffer, got) == pc::dos::kOk; };
  bool readOk = readNext();
  while (readOk && got > 0) {
    if (StopAskedFor()) {
      written.Discard();
      in.Close();
      ConfirmAbort();
      return false;
    }
    std::size_t put = 0;
    const std::uint16_t error = pc::dos::WriteFile(out.handle(), std::span(buffer.data(), got), put);
    if (put < got) {
      written.Discard();
      Warn(MessageText(156, {target.substr(0, 1)}));
      if (error != pc::dos::kOk) Warn(MessageText(170));
      return false;
    }
    readOk = readNext();
  }
  if (!readOk) {
    written.Discard();
    return Refused(MessageText(171, {source}));
  }

  if (SetFileDateTime(out.handle(), stamp.Date, stamp.Time) != 0) Warn(MessageText(170));
  written.Complete();
  out.Close();
  in.Close();
  SetFileAttr(target, attributes);
  return true;
}

void CopyFileList(std::string source, std::string target, const std::vector<std::string>& lines) {
  if (target.empty()) {
    ChooseInstallationDirectoryOf();
    target = SystemValues.InstallationDirectory;
  }
  UpperCaseString(source);
  UpperCaseString(target);
  WarnIfAbsent(source);
  WarnIfAbsent(target);

  if (!source.empty() && source.back() == '\\') source.pop_back();
  std::uint8_t attributes = 0;
  if ((source.empty() || source.back() != ':') && pc::dos::GetAttributes(source, attributes) != pc::dos::kOk)
    Warn(MessageText(85, {source}));
  source += '\\';
  MakeDirectoryPath(target);
  target += '\\';
  UpperCaseString(source);
  UpperCaseString(target);

  if (!FileSwitches.CopyQuietly) {
    std::string from = source, to = target;
    CollapseBackslashes(from);
    CollapseBackslashes(to);
    WriteToWindow(MessageText(215, {from, to}) + "\n");
  }
  for (const std::string& written : lines) {
    std::string line = written;
    ExpandText(line);
    std::string pattern, targetName;
    ReadCopyLine(line, pattern, targetName);
    pc::dos::FindData found;
    if (FindFirstEntry(source + pattern, NormalFiles, found) != 0) {
      Warn(MessageText(134, {source + pattern}));
      continue;
    }
    do {
      CopyPlainFile(source + found.name, target, targetName);
    } while (FindNextEntry(found) == 0);
  }
  if (!FileSwitches.CopyQuietly) WriteToWindow("\n");
}

}  // namespace meridune
