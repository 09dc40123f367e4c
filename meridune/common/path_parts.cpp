/*
 * Peels drive, directory and extension off a shrinking view of the path, what remains being the
 * name, and leaves the parts in the one shared PathParts, which the next split overwrites.
 */
#include "meridune/common/path_parts.h"

#include "meridune/common/script_text.h"

namespace meridune {

PathPartsRecord PathParts;

namespace {

std::string Cut(std::string_view text, std::size_t limit) { return std::string(text.substr(0, limit)); }

}  // namespace

std::uint8_t SplitFileName(std::string_view path) {
  std::uint8_t flags = path.find_first_of("*?") != std::string_view::npos ? PathHasWildcards : 0;
  PathParts = {};
  if (path.size() >= 2 && path[1] == ':') {
    PathParts.Drive = Cut(path, PathDriveLimit);
    path.remove_prefix(2);
  }
  const std::size_t slash = path.find_last_of("\\/");
  if (slash != std::string_view::npos) {
    PathParts.Directory = Cut(path.substr(0, slash + 1), PathDirectoryLimit);
    path.remove_prefix(slash + 1);
  }
  // The directory is already gone, so a dot inside it cannot match, and the last dot decides:
  // A.B.TXT gives the name A.B and the extension .TXT.
  const std::size_t dot = path.rfind('.');
  if (dot != std::string_view::npos) {
    PathParts.Extension = Cut(path.substr(dot), PathExtensionLimit);
    path = path.substr(0, dot);
  }
  PathParts.Name = Cut(path, PathNameLimit);
  // The flags follow the stored parts: C:\DOS\EDIT.COM has all four and no wildcard, so it gives
  // 0x10 + 0x08 + 0x04 + 0x02 = 0x1E.
  if (!PathParts.Drive.empty()) flags |= PathHasDrive;
  if (!PathParts.Directory.empty()) flags |= PathHasDirectory;
  if (!PathParts.Name.empty()) flags |= PathHasName;
  if (!PathParts.Extension.empty()) flags |= PathHasExtension;
  return flags;
}

void CollapseBackslashes(std::string& path) { FoldRuns(path, '\\'); }

}  // namespace meridune
