/*
 * Probes the drives in order for each directory and collects the results in AutoexecFacts.
 * SeekDirectory and SeekStacker share one search and differ in what they return when it finds
 * nothing.
 */
#include "tools/bootmend/drive_search.h"

#include <string>

#include "platform/dos/dos.h"

namespace bootmend {
namespace {

// The drive, or 0 when none has the directory.
char FindDirectoryDrive(std::string_view directory) {
  for (char drive = 'C'; drive <= 'Z'; ++drive) {
    std::string pattern(1, drive);
    pattern += ":\\";
    pattern += directory;
    // For DOS the first pattern is C:\DOS\*.*, so an empty directory counts as not found and the
    // search moves on to D:.
    pattern += "\\*.*";
    if (NormalFileExists(pattern)) return drive;
  }
  return 0;
}

}  // namespace

bool NormalFileExists(std::string_view path) {
  pc::dos::FindData found;
  return pc::dos::FindFirst(path, 0, found) == pc::dos::kOk;
}

char SeekDirectory(std::string_view directory) {
  const char drive = FindDirectoryDrive(directory);
  return drive ? drive : 'C';
}

char SeekStacker(std::string_view directory) {
  const char drive = FindDirectoryDrive(directory);
  // '9' is no drive letter, so callers can tell a missing directory from one found on C:.
  return drive ? drive : '9';
}

AutoexecFacts FindAutoexecFacts() {
  AutoexecFacts facts;
  facts.dosDrive = SeekDirectory("DOS");
  facts.windowsDrive = SeekDirectory("WINDOWS");
  facts.xjDrive = SeekDirectory("XJ");
  facts.kirvoDrive = SeekDirectory("KIRVO");
  facts.stackerDrive = SeekStacker("STACKER");
  // The drives must be filled in first, since both paths are built from them.
  facts.dosSmartdrvExists = NormalFileExists(DosSmartdrvPath(facts));
  facts.windowsSmartdrvExists = NormalFileExists(WindowsSmartdrvPath(facts));
  return facts;
}

}  // namespace bootmend
