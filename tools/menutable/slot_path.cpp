// Finding a slot's batch file along the saved DOS PATH.
#include <algorithm>

#include "platform/dos/dos.h"
#include "tools/menutable/ascii_case.h"
#include "tools/menutable/slotmend.h"

namespace menutable {
namespace {

constexpr size_t kDirectoryLimit = 64;

// The directory without its drive and final backslash, as PATH stores it ("" for a root).
std::string_view PathPart(std::string_view directory) {
  std::string_view part = directory.substr(2);
  if (!part.empty() && part.back() == '\\') part.remove_suffix(1);
  return part;
}

// Only X:\... fits the record's DRIVE and PATH, and the PATH field holds 50 characters.
bool IsUsableDirectory(std::string_view directory) {
  return directory.size() >= 3 && directory.size() <= kDirectoryLimit && IsAsciiLetter(directory[0]) &&
         directory[1] == ':' && directory[2] == '\\' && PathPart(directory).size() <= kMenuPathLength;
}

}  // namespace

int NextPathDirectory(PathWalk& walk, std::string& directory, bool restart) {
  if (restart) {
    walk.next = 0;
    return 0;
  }
  const std::string& value = walk.value;
  while (walk.next < value.size() && value[walk.next] == ';') ++walk.next;
  if (walk.next >= value.size()) return -1;
  const size_t end = std::min(value.find(';', walk.next), value.size());
  directory = value.substr(walk.next, end - walk.next);
  walk.next = end;
  return 0;
}

int FindOnPath(PathWalk& walk, MenuRecord& record, std::string_view fileName) {
  std::string directory;
  NextPathDirectory(walk, directory, true);
  while (NextPathDirectory(walk, directory, false) == 0) {
    if (!IsUsableDirectory(directory)) continue;
    std::string pattern = directory;
    if (pattern.back() != '\\') pattern += '\\';
    pattern += fileName;
    pc::dos::FindData found;
    if (pc::dos::FindFirst(pattern, 0, found) != pc::dos::kOk) continue;
    record[kMenuDriveOffset] = static_cast<uint8_t>(directory[0]);
    const std::string_view part = PathPart(directory);
    auto path = std::span(record).subspan(kMenuPathOffset, kMenuPathLength);
    std::fill(path.begin(), path.end(), ' ');
    std::copy(part.begin(), part.end(), path.begin());
    return 0;
  }
  return -1;
}

}  // namespace menutable
