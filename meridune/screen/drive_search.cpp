#include "meridune/screen/drive_search.h"

#include "meridune/screen/main_screen.h"
#include "meridune/screen/screen_cells.h"
#include "meridune/screen/screen_settings.h"
#include "meridune/screen/window_stack.h"
#include "meridune/machine/directory_tests.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/machine/directory_primitives.h"
#include "meridune/machine/drive_map.h"
#include "platform/dos/dos.h"

namespace meridune {

namespace {

constexpr std::size_t PathLineWidth = 70;
constexpr int PathBoxRow = 20;
constexpr std::uint8_t FindAll = pc::dos::kAttrReadOnly | pc::dos::kAttrHidden | pc::dos::kAttrSystem |
                                 pc::dos::kAttrDirectory | pc::dos::kAttrArchive;

struct SearchState {
  std::string& Buffer;
  std::string Name;
  bool Quiet = false;
  bool Found = false;
  int PathLine = 0;
};

std::string CurrentPlace() {
  std::string directory;
  pc::dos::GetCurrentDirectory(0, directory);
  return std::string(1, static_cast<char>('A' + pc::dos::GetCurrentDrive())) + ":\\" + directory;
}

bool Searchable(const DriveMapEntry& entry) {
  return entry.DriveClass != kDriveAbsent && entry.DriveMedia != kMediaRemovable;
}

// The drive, its directory and the boxes of the search as they were, on every way out of it.
class SearchScope {
 public:
  explicit SearchScope(bool quiet) : quiet_(quiet), place_(CurrentPlace()) {
    ShowOneMoment(true);
    if (!quiet_) OpenBox(PathBoxRow, -1, {std::string(PathLineWidth, ' ')}, Screen.PopupAttr);
  }
  ~SearchScope() {
    ChangeDriveAndDirectory(place_);
    ShowOneMoment(false);
    if (!quiet_) PopWindow();
  }
  SearchScope(const SearchScope&) = delete;
  SearchScope& operator=(const SearchScope&) = delete;

 private:
  bool quiet_;
  std::string place_;
};

// A searched drive's own current directory, put back once its walk ends.
class DirectoryKept {
 public:
  DirectoryKept() { pc::dos::GetCurrentDirectory(0, directory_); }
  ~DirectoryKept() { pc::dos::ChangeDirectory("\\" + directory_); }
  DirectoryKept(const DirectoryKept&) = delete;
  DirectoryKept& operator=(const DirectoryKept&) = delete;

 private:
  std::string directory_;
};

// The file in start or below it: the directory's own entries first (a directory of that name is
// no match), then each subdirectory (archive or read-only bits or not; the find passes over
// hidden ones), entered by its full path. The last match below wins.
bool SearchDirectoryTree(SearchState& s, const std::string& start) {
  // A directory that cannot be entered holds nothing to find.
  if (pc::dos::ChangeDirectory(start) != pc::dos::kOk) return false;
  const std::string here = CurrentPlace();
  if (!s.Quiet) {
    WriteScreenText(s.PathLine, std::string(PathLineWidth, ' '), Screen.PopupAttr);
    WriteScreenText(s.PathLine, std::string_view(here).substr(0, PathLineWidth), Screen.PopupAttr);
  }
  pc::dos::FindData found;
  for (std::uint16_t e = pc::dos::FindFirst(s.Name, FindAll, found); e == 0; e = pc::dos::FindNext(found)) {
    if (found.attributes & pc::dos::kAttrDirectory) continue;
    s.Buffer = here;
    s.Found = true;
    return true;
  }
  std::vector<std::string> subdirectories;
  for (std::uint16_t e = pc::dos::FindFirst("*.*", pc::dos::kAttrDirectory, found); e == 0;
       e = pc::dos::FindNext(found))
    if ((found.attributes & pc::dos::kAttrDirectory) && !found.name.starts_with('.')) subdirectories.push_back(found.name);
  const std::string parent = here.back() == '\\' ? here : here + "\\";
  for (const std::string& name : subdirectories) {
    SearchDirectoryTree(s, parent + name);
    pc::dos::ChangeDirectory(here);
  }
  return false;
}

}  // namespace

void SearchDrivesForFile(std::string& buffer, std::string_view driveText, bool quiet) {
  SearchState s{buffer, buffer, quiet};
  SearchScope scope(quiet);
  if (!quiet) {
    const WindowRecord& box = WindowStack.Windows[static_cast<std::size_t>(WindowStack.Depth)];
    const int frame = Screen.PopupBorderStyle != kFrameNone ? 1 : 0;
    s.PathLine = ScreenPosition(box.Top + frame, box.Left + frame);
  }
  for (int drive = 0; drive < 26 && !s.Found; ++drive) {
    if (!driveText.empty() && DriveIndexOf(driveText[0]) != drive) continue;
    if (!Searchable(DriveMap[static_cast<std::size_t>(drive)])) continue;
    const auto wanted = static_cast<std::uint8_t>(drive + 1);
    std::uint8_t count = 0, now = 0;
    SelectDrive(wanted, count);
    GetCurrentDriveNumber(now);
    if (now != wanted) Fail(DriveNotSelectableError);
    // A drive text without a directory ("D:") means that drive's root, not its current directory.
    const std::string start = driveText.empty() || IsBareDrive(driveText) ? "\\" : std::string(driveText);
    DirectoryKept kept;
    SearchDirectoryTree(s, start);
  }
  if (EqualsNoCase(buffer, s.Name)) buffer.clear();
}

}  // namespace meridune
