// The library directory in pages of 200 entries. A directory larger than one page is copied once
// into SWAPFILE.HDR in the engine's temporary directory, and pages are exchanged with that file.
#pragma once
#include <cstdint>
#include <string>

#include "platform/dos/dos.h"

namespace meridune {

// "_:\ISFYZQVO.TWJ" with the chosen drive's letter; made at most once per run, also for
// TEMPDIRECTORY.
struct TempDirectoryRecord {
  std::string Path = "_:\\ISFYZQVO.TWJ";
  std::uint8_t Made = 0;
};
extern TempDirectoryRecord TempDirectory;

// Picks the first local fixed drive C:-Z: with bytesNeeded free (else a remote fixed one; else
// script error 104) and makes the directory there, once per run.
void MakeTempDirectory(std::int32_t bytesNeeded);

// Reads the first page from the library at start and spools a larger directory. False on failure.
bool LoadDirectory(pc::dos::Handle library, std::uint32_t start, std::uint32_t directorySize);

// Brings entry i into the page, writing a changed page back first. A page file that cannot be
// read or written ends the run.
void LoadDirectoryPage(std::uint32_t i);

// Copies the directory into SWAPFILE.HDR: 0, or -1 after 30 failed reads or a failed write.
int SpoolDirectoryToSwapFile(pc::dos::Handle library, std::uint32_t start, std::uint32_t directorySize);

}  // namespace meridune
