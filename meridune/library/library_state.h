// The distribution library of the run: which file it is, its directory (through pages) and its
// tables, and the volume state. One global record, opened once per library.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "meridune/library/library_tables.h"
#include "platform/dos/dos.h"

namespace meridune {

// The directory in memory: one page of up to 200 entries; a larger directory lives in the page
// file and pages are exchanged with it.
inline constexpr std::uint32_t EntriesPerPage = 200;

struct DirectoryPageRecord {
  std::vector<std::uint8_t> PageBuffer;
  std::uint16_t PageBytes = 0;
  std::uint32_t PageFirst = 0;  // a multiple of 200
  std::uint8_t PageDirty = 0;
  std::uint8_t Spooled = 0;
  pc::dos::Handle PageFileHandle = 0;
  std::string PageFilePath;
};

struct LibraryStateRecord {
  std::string LibraryFilePath;  // the library, or the current volume's file
  std::uint8_t LibraryFound = 0;  // found by the search (FILEISINLIBRARY reads it)
  std::uint8_t LibraryOpened = 0;
  pc::dos::Handle LibraryHandle = 0;  // 0 when closed
  std::uint32_t DirectoryOffset = 0;
  std::uint32_t HeaderOffset = 0;
  std::uint32_t DataOffset = 0;  // inside the container: where member offsets count from
  std::uint32_t DirectorySize = 0;
  std::uint16_t MemberCount = 0;
  DirectoryPageRecord Page;
  std::vector<std::uint16_t> OriginalDestinations;
  LibraryHeaderRecord Header;
  std::uint16_t DestinationCount = 0;
  std::vector<std::string> Destinations;  // records 1..DestinationCount at index 0..
  std::uint8_t VolumeCount = 0;
  std::vector<VolumeRecord> Volumes;  // volumes 1..VolumeCount at index 0..
  std::uint16_t CurrentVolume = 0;
  std::uint32_t ReadLimit = 0;
  std::uint8_t ContainerVolumeChecked = 0;
};

extern LibraryStateRecord LibraryState;

// Decides LibraryFilePath: the library named, the container, or the first *.001 then *.PVL of the
// install-from directory. 1 when a library was named or found.
int FindLibraryFile();

// Opens the library once and loads its directory and tables; every failure ends the run.
void OpenLibrary();

// The last three characters of path become the volume number in three digits: A:\PROGS.001 with
// 12 gives A:\PROGS.012. False (path unchanged) for a path shorter than three characters.
bool MakeVolumeFileName(std::string& path, unsigned volume);

// Opens path read-only (deny-none from DOS 3.10 on, as the library is shared with other readers).
std::uint16_t OpenLibraryFile(std::string_view path, pc::dos::Handle& handle);

// Positions an open file; false when DOS cannot put it at offset.
bool SeekFileTo(pc::dos::Handle handle, std::uint32_t offset);
// Reads or writes exactly bytes.size() bytes at offset; false on any failure or short transfer.
bool ReadFileAt(pc::dos::Handle handle, std::uint32_t offset, std::span<std::uint8_t> bytes);
bool WriteFileAt(pc::dos::Handle handle, std::uint32_t offset, std::span<const std::uint8_t> bytes);

// "No library for queued files." or "reading a file": the warning with the path, then the run
// ends with the script's exit code whatever the answer.
[[noreturn]] void StopLibraryUnusable(int message, std::string_view path);

}  // namespace meridune
