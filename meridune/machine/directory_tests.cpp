/*
 * Answers whether directories and files exist, are empty or could be made, by trying the DOS
 * operation and undoing it. IsExistingDirectory is the core: it changes into the directory and
 * back again, and the emptiness and creation tests build on it. A DriveKeeper restores the drive
 * on every way out, while the directory is put back by an explicit call.
 */
#include "meridune/machine/directory_tests.h"

#include "meridune/script/directory_names.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/machine/drive_map.h"
#include "platform/dos/dos.h"

namespace meridune {
namespace {

// Puts the noted drive back when it goes, also when a script error leaves the test early.
class DriveKeeper {
 public:
  DriveKeeper() { GetCurrentDriveNumber(saved_); }
  ~DriveKeeper() {
    std::uint8_t count = 0;
    SelectDrive(saved_, count);
  }
  DriveKeeper(const DriveKeeper&) = delete;
  DriveKeeper& operator=(const DriveKeeper&) = delete;

 private:
  std::uint8_t saved_ = 0;
};

// A file counts as well. CanCreateDirectory then passes over such a prefix, and making anything
// below it fails.
bool Exists(std::string_view path) {
  std::uint8_t attributes = 0;
  return pc::dos::GetAttributes(path, attributes) == 0 || IsExistingDirectory(path);
}

// Made and removed again at once.
bool TryMakeDirectory(std::string_view path) {
  if (pc::dos::MakeDirectory(path) != 0) return false;
  pc::dos::RemoveDirectory(path);
  return true;
}

constexpr std::uint8_t kAllButLabel = pc::dos::kAttrReadOnly | pc::dos::kAttrHidden | pc::dos::kAttrSystem |
                                      pc::dos::kAttrDirectory | pc::dos::kAttrArchive;

}  // namespace

// DOS numbers the current drive from 0, the callers here from 1: C: is 2 there and 3 here.
void GetCurrentDriveNumber(std::uint8_t& number) { number = static_cast<std::uint8_t>(pc::dos::GetCurrentDrive() + 1); }

void SelectDrive(std::uint8_t number, std::uint8_t& count) {
  count = pc::dos::SelectDrive(static_cast<std::uint8_t>(number - 1));
}

int IsExistingDirectory(std::string_view path) {
  DriveKeeper keeper;
  if (path.size() >= 2 && path[1] == ':') {
    const DriveMapEntry* entry = DriveMapEntryOf(path[0]);
    // The map is asked first, so a letter known to be absent is never selected.
    if (!entry || entry->DriveClass == kDriveAbsent) return 0;
    std::uint8_t wanted = static_cast<std::uint8_t>(DriveIndexOf(path[0]) + 1);
    std::uint8_t count = 0;
    SelectDrive(wanted, count);
    std::uint8_t now = 0;
    GetCurrentDriveNumber(now);
    if (now != wanted) return 0;
    path.remove_prefix(2);
  }
  std::string remembered;
  // Drive 0 means the current one, which by now is the path's own drive. Its directory must be
  // noted before the change below overwrites it.
  if (pc::dos::GetCurrentDirectory(0, remembered) != 0) Fail(CurrentDirectoryUnreadableError);
  // An empty rest ("C:") names the drive's current directory.
  const bool changed = path.empty() || pc::dos::ChangeDirectory(path) == 0;
  // The noted directory has no leading backslash, so one is added; for the root this gives "\". It
  // also runs after a failed change, where it alters nothing.
  pc::dos::ChangeDirectory("\\" + remembered);
  return changed ? 1 : 0;
}

int IsDirectoryEmpty(std::string_view path) {
  if (!IsExistingDirectory(path)) Fail(NotADirectoryError);
  // A root such as "C:\" would give "C:\\*.*", hence the collapsing.
  std::string pattern = std::string(path) + "\\*.*";
  CollapseBackslashes(pattern);
  pc::dos::FindData found;
  // Names starting with a dot are skipped, which covers "." and "..". The first other entry,
  // hidden files and subdirectories included, settles the answer.
  for (std::uint16_t error = pc::dos::FindFirst(pattern, kAllButLabel, found); error == 0;
       error = pc::dos::FindNext(found))
    if (found.name.empty() || found.name[0] != '.') return 0;
  return 1;
}

int CanCreateDirectory(std::string_view written) {
  if (written.empty() || written.size() > CreatablePathLimit || !IsValidPathName(written)) return 0;
  std::string path(written);
  if (path.back() == '\\') path.pop_back();
  if (path.empty()) return 0;
  // Only a directory counts: a file of that name leaves no room for one.
  if (IsExistingDirectory(path)) return 1;
  for (std::size_t cut = path.find('\\'); cut != std::string::npos; cut = path.find('\\', cut + 1)) {
    std::string prefix = path.substr(0, cut);
    // "C:" and "" are the drive's roots, which exist or cannot be made.
    if (prefix.empty() || (prefix.size() == 2 && prefix[1] == ':') || Exists(prefix)) continue;
    // One success is enough. For C:\A\B\C with only C:\A there, C:\A\B is made and removed, and
    // C:\A\B\C is not tried.
    if (TryMakeDirectory(prefix)) return 1;
  }
  return TryMakeDirectory(path) ? 1 : 0;
}

int CheckFileExists(std::string_view path) {
  // The search mask leaves out directories and volume labels, so neither counts as a file.
  pc::dos::FindData found;
  return pc::dos::FindFirst(path, pc::dos::kAttrReadOnly | pc::dos::kAttrHidden | pc::dos::kAttrSystem |
                                      pc::dos::kAttrArchive, found) == 0
             ? 1
             : 0;
}

}  // namespace meridune
