/*
 * Swaps a new boot file in by renaming: the old backup is deleted, the current file becomes the
 * backup, and the new file takes its name.
 */
#include <string>

#include "platform/dos/dos.h"
#include "tools/bootmend/boot_files.h"

namespace bootmend {

void PutInPlace(const SwapNames& names, int failCode) {
  // A DOS rename refuses an existing target, so the backup name must be freed first.
  const uint16_t removed = pc::dos::DeleteFile(names.backup);
  if (removed != pc::dos::kOk && removed != pc::dos::kFileNotFound) {
    Fail("bootmend.exe: error in remove of " + std::string(names.backup), failCode);
  }
  const uint16_t saved = pc::dos::RenameFile(names.bootFile, names.backup);
  if (saved != pc::dos::kOk && saved != pc::dos::kFileNotFound) {
    Fail("bootmend.exe: error in rename of " + std::string(names.bootFile) + " to " +
             std::string(names.backup),
         failCode);
  }
  if (pc::dos::RenameFile(names.newFile, names.bootFile) != pc::dos::kOk) {
    // Moves the old boot file back, if there was one.
    if (saved == pc::dos::kOk) pc::dos::RenameFile(names.backup, names.bootFile);
    Fail("bootmend.exe: error in rename of " + std::string(names.newFile) + " to " +
             std::string(names.bootFile),
         failCode);
  }
}

}  // namespace bootmend
