#include "meridune/system/file_deletion.h"

#include "meridune/screen/message_boxes.h"
#include "meridune/screen/window_text.h"
#include "meridune/machine/directory_tests.h"
#include "meridune/script/message_text.h"
#include "meridune/script/run_settings.h"
#include "meridune/common/script_text.h"
#include "meridune/script/text_expansion.h"
#include "meridune/machine/directory_primitives.h"
#include "meridune/machine/drive_map.h"
#include "meridune/machine/drive_queries.h"
#include "meridune/system/file_switches.h"
#include "platform/dos/dos.h"
#include "platform/program.h"

namespace meridune {

namespace {

constexpr int DeclinedRootDeleteExitCode = 255;

// Normal, read-only, archive and hidden files; no system files, no directories.
constexpr std::uint8_t DeletableFiles = pc::dos::kAttrHidden;

// DeleteQuietly holds for one deletion only: it is cleared on every way out, a script error or
// the end of a level included.
struct QuietnessEndsHere {
  QuietnessEndsHere() = default;
  ~QuietnessEndsHere() { FileSwitches.DeleteQuietly = 0; }
  QuietnessEndsHere(const QuietnessEndsHere&) = delete;
  QuietnessEndsHere& operator=(const QuietnessEndsHere&) = delete;
};

bool IsFixedDrive(char letter) {
  const DriveMapEntry* entry = DriveMapEntryOf(letter);
  return entry && entry->DriveMedia == kMediaFixed;
}

// Deleting every file in a fixed drive's root needs the user's certain yes; no ends the run.
void ConfirmRootDelete(const std::string& directory) {
  if (!AskYesNo(-1, -1, "attn", MessageTextLines(82, {directory.substr(0, 1)})))
    pc::EndProgram(ScriptExitCode(DeclinedRootDeleteExitCode));
}

void DeleteOneFile(const std::string& path) {
  std::uint8_t attributes = 0;
  pc::dos::GetAttributes(path, attributes);
  if ((attributes & pc::dos::kAttrReadOnly) && FileSwitches.ReadOnlyInquiry &&
      !AskYesNo(-1, -1, "NONE", MessageTextLines(212, {path})))
    return;
  pc::dos::SetAttributes(path, 0);
  if (!FileSwitches.DeleteQuietly) WriteToWindow("  " + path + "\n");
  pc::dos::DeleteFile(path);
}

}  // namespace

bool IsAllFilesPattern(std::string_view pattern) {
  // Two names that differ in every place: only a '?' in each place matches both.
  if (pattern.find_first_of("\\:") != std::string_view::npos) return false;
  return pc::dos::MatchesDosPattern(pattern, "AAAAAAAA.AAA") && pc::dos::MatchesDosPattern(pattern, "BBBBBBBB.BBB");
}

void DeleteMatchingFiles(std::string_view written, const std::vector<std::string>& patterns) {
  std::string directory(written);
  if (directory.empty() || directory.back() != '\\') directory += '\\';
  directory = AsciiLowerCased(directory);
  const bool fixedRoot = IsBareRoot(directory) && IsFixedDrive(directory[0]);
  QuietnessEndsHere quietness;
  for (const std::string& line : patterns) {
    std::string pattern = line;
    ExpandText(pattern);
    if (fixedRoot && IsAllFilesPattern(pattern)) ConfirmRootDelete(directory);
    pc::dos::FindData found;
    if (FindFirstKeepDta(directory + pattern, DeletableFiles, found) != 0) continue;
    if (!FileSwitches.DeleteQuietly) {
      WriteToWindow("\n");
      WriteToWindow(MessageText(84, {directory}) + "\n");
    }
    do {
      DeleteOneFile(directory + found.name);
    } while (FindNextKeepDta(found) == 0);
  }
}

void DeleteDirectoryWithFiles(std::string_view written) {
  const std::string path = AbsolutePath(written);
  {
    QuietnessEndsHere quietness;
    FileSwitches.DeleteQuietly = 1;
    bool yes = false;
    if (!IsDirectoryEmpty(path)) {
      PopupInAttentionColours attention;
      yes = AskYesNo(-1, -1, "NONE", MessageTextLines(189, {written}));
    }
    if (yes) DeleteMatchingFiles(path, {"*.*"});
  }
  std::string current;
  pc::dos::GetCurrentDirectory(0, current);
  const std::string remembered = std::string(1, GetCurrentDriveLetter()) + ":\\" + current;
  // DOS does not remove the current directory: step out to the root first.
  ChangeDriveAndDirectory(DriveRootOf(path));
  pc::dos::RemoveDirectory(path);
  ChangeDriveAndDirectory(remembered);
}

}  // namespace meridune
