// The library directory's page file and the temporary directory that holds it: what the exit
// handler removes. The directory paging fills this record when it makes them.
#pragma once
#include <cstdint>
#include <string>

namespace meridune {

struct PageFileRecord {
  std::string SwapFilePath;   // SWAPFILE.HDR with its directory; empty when the directory was not paged
  std::uint16_t SwapFileHandle = 0;  // its open handle, closed before it is deleted; 0 when closed
  std::string TempDirectory;  // empty unless the engine made it
};
extern PageFileRecord PageFile;

// Deletes the page file, then the temporary directory with the files in it. Nothing is left to do
// afterwards, so a second call does nothing.
void RemovePageFiles();

}  // namespace meridune
