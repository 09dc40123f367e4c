/*
 * Finds programs on the local fixed drives and checks file dates through DOS calls.
 * LastLocalFixedDrive gives the bound for FindOnLocalDrives, which completes the path in place so
 * that CompareFileDate can open the file found.
 */
#include "tools/menutable/program_search.h"

#include "platform/dos/dos.h"

namespace menutable {
namespace {

namespace dos = pc::dos;

constexpr uint8_t kFirstSearchedDrive = 3;  // C:
constexpr uint8_t kLastSearchedDrive = 19;
constexpr uint16_t kRemoteDeviceBit = 0x1000;

}  // namespace

uint8_t LastLocalFixedDrive() {
  uint8_t last = 0;
  for (uint8_t drive = kFirstSearchedDrive; drive <= kLastSearchedDrive; ++drive) {
    // AX = 0 means removable. The first drive that fails ends the run: with C: and D: fixed and E:
    // removable the result is 4, whatever follows.
    const dos::Registers removable = dos::IoctlIsRemovable(drive);
    if (removable.carry || removable.ax == 0) break;
    const dos::Registers remote = dos::IoctlIsRemote(drive);
    if (remote.carry || (remote.dx & kRemoteDeviceBit) != 0) break;
    last = drive;
  }
  return last;
}

bool FileExists(std::string_view path) {
  dos::FindData found;
  return dos::FindFirst(path, dos::kAttrReadOnly | dos::kAttrHidden | dos::kAttrDirectory, found) ==
         dos::kOk;
}

char FindOnLocalDrives(std::string& path, std::string_view fileName, uint8_t lastDrive) {
  path += fileName.empty() ? std::string_view("*.*") : fileName;
  // A lastDrive of 0 skips the loop and gives the blank.
  for (uint8_t drive = kFirstSearchedDrive; drive <= lastDrive; ++drive) {
    path[0] = static_cast<char>('A' + drive - 1);
    if (FileExists(path)) return path[0];
  }
  return ' ';
}

int CompareFileDate(std::string_view path, std::string_view reference) {
  dos::Handle handle = 0;
  if (dos::OpenFile(path, dos::kOpenRead, handle) != dos::kOk) return kFileUnreadable;
  uint16_t date = 0;
  uint16_t time = 0;
  const uint16_t error = dos::GetFileDateTime(handle, date, time);
  // Closed before the error test, so both ways out release the handle.
  dos::CloseFile(handle);
  if (error != dos::kOk) return kFileUnreadable;
  return CompareDateValues(DosDateValue(date), reference);
}

}  // namespace menutable
