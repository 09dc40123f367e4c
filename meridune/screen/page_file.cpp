/*
 * Removes from disk what the shared PageFile record names: the open file first, then the
 * directory's files, then the directory itself, since DOS removes only an empty directory.
 */
#include "meridune/screen/page_file.h"

#include <vector>

#include "platform/dos/dos.h"

namespace meridune {

PageFileRecord PageFile;

void RemovePageFiles() {
  if (PageFile.SwapFileHandle != 0) pc::dos::CloseFile(PageFile.SwapFileHandle);
  PageFile.SwapFileHandle = 0;
  if (!PageFile.SwapFilePath.empty()) pc::dos::DeleteFile(PageFile.SwapFilePath);
  PageFile.SwapFilePath.clear();
  if (PageFile.TempDirectory.empty()) return;
  const std::string directory = PageFile.TempDirectory;
  PageFile.TempDirectory.clear();
  std::vector<std::string> names;
  pc::dos::FindData found;
  // Mask 07h also finds read-only, hidden and system files. The names are gathered first so that
  // deleting does not disturb the search.
  for (std::uint16_t error = pc::dos::FindFirst(directory + "\\*.*", 0x07, found); error == 0;
       error = pc::dos::FindNext(found))
    names.emplace_back(found.name);
  for (const std::string& name : names) {
    // DOS refuses to delete a read-only file, so the attributes are cleared first.
    pc::dos::SetAttributes(directory + "\\" + name, 0);
    pc::dos::DeleteFile(directory + "\\" + name);
  }
  pc::dos::RemoveDirectory(directory);
}

}  // namespace meridune
