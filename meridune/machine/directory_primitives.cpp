/*
 * Turns written paths into rooted ones, makes a path's drive and directory current, and creates
 * directory paths. ChangeDriveAndDirectory leaves its drive and directory current for the caller,
 * and a drive that cannot be selected ends in a script error, while a refused directory change
 * comes back as DOS's code.
 */
#include "meridune/machine/directory_primitives.h"

#include <string>

#include "meridune/machine/directory_tests.h"
#include "meridune/script/script_errors.h"
#include "meridune/script/script_level.h"
#include "meridune/common/script_text.h"
#include "meridune/machine/drive_map.h"
#include "meridune/machine/drive_queries.h"
#include "platform/dos/dos.h"

namespace meridune {

namespace {

bool HasDrive(std::string_view path) { return path.size() >= 2 && path[1] == ':'; }

}  // namespace

bool IsBareDrive(std::string_view path) { return path.size() == 2 && IsAsciiLetter(path[0]) && path[1] == ':'; }

bool IsBareRoot(std::string_view path) { return path.size() == 3 && IsBareDrive(path.substr(0, 2)) && path[2] == '\\'; }

std::string DriveRootOf(std::string_view path) {
  const char letter = HasDrive(path) ? AsciiUpper(path[0]) : GetCurrentDriveLetter();
  return std::string(1, letter) + ":\\";
}

std::string AbsolutePath(std::string_view path) {
  const std::string root = DriveRootOf(path);
  std::string_view rest = HasDrive(path) ? path.substr(2) : path;
  if (!rest.empty() && rest[0] == '\\') return root + std::string(rest.substr(1));
  std::string current;
  // DOS returns the directory without a leading backslash, and empty for the root: "C:SUB" with C:
  // standing in \WORK becomes C:\WORK\SUB.
  pc::dos::GetCurrentDirectory(static_cast<std::uint8_t>(root[0] - 'A' + 1), current);
  return root + (current.empty() ? "" : current + "\\") + std::string(rest);
}

std::uint16_t ChangeDriveAndDirectory(std::string_view written) {
  std::string path(written);
  CollapseBackslashes(path);
  if (!path.empty() && path.back() == '\\') path.pop_back();
  // "C:\" has just lost its only backslash; with it back, the rest passed to DOS is "\" instead of
  // empty.
  if (IsBareDrive(path)) path += '\\';
  std::string_view rest = path;
  if (HasDrive(path)) {
    const int index = DriveIndexOf(path[0]);
    if (index < 0) Fail(DriveNotSelectableError);
    const auto wanted = static_cast<std::uint8_t>(index + 1);
    std::uint8_t count = 0, now = 0;
    SelectDrive(wanted, count);
    // SelectDrive reports no failure, so the drive is read back to see whether the selection took.
    GetCurrentDriveNumber(now);
    if (now != wanted) Fail(DriveNotSelectableError);
    rest.remove_prefix(2);
  }
  // From the root, so that "D:TOOLS" is D:\TOOLS whatever D:'s current directory was.
  pc::dos::ChangeDirectory("\\");
  return pc::dos::ChangeDirectory(rest);
}

void MakeDirectoryPath(std::string_view written) {
  if (IsBareDrive(written) || IsBareRoot(written)) return;
  if (written.empty() || written.size() > CreatablePathLimit) Fail(DirectoryPathLengthError);
  std::string path(written);
  if (path.back() == '\\') path.pop_back();
  std::uint8_t attributes = 0;
  if (pc::dos::GetAttributes(path, attributes) == pc::dos::kOk) return;
  // Every prefix in turn; those that exist, and "X:", fail harmlessly.
  for (std::size_t cut = path.find('\\'); cut != std::string::npos; cut = path.find('\\', cut + 1))
    pc::dos::MakeDirectory(path.substr(0, cut));
  // The loop stops short of the last part, which no backslash follows: for C:\A\B it tried "C:"
  // and C:\A, and this call makes C:\A\B.
  pc::dos::MakeDirectory(path);
}

}  // namespace meridune
