// The library's header, destination and volume tables and its member names as bytes read from a
// file: outside input, so every length and offset is checked before it is used.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace meridune {

struct LibraryHeaderRecord {
  std::string LibraryName;       // DISK.ID line 1
  std::string SeriesName;        // DISK.ID line 2
  std::uint8_t UseDiskId = 0;    // volume changes are checked through DISK.ID
  std::uint8_t DriveRequirement = 0;
  std::string DefaultDirectory;  // the default installation subdirectory
};

struct VolumeRecord {
  std::string VolumeName;  // shown in the insert-disk prompt; DISK.ID line 3
  std::string LabelText;   // the expected volume label, without its dot
  std::uint32_t VolumeStart = 0;  // where this volume's share of the member data begins
};

// The text of a counted field at `at`: its length byte clamped to limit (and to the bytes there).
std::string CountedText(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t limit);

LibraryHeaderRecord ParseLibraryHeader(std::span<const std::uint8_t> header);  // 263 bytes
VolumeRecord ParseVolumeRecord(std::span<const std::uint8_t> record);          // 117 bytes
std::string ParseDestinationRecord(std::span<const std::uint8_t> record);      // 88 bytes

struct LibraryTablesRecord {
  LibraryHeaderRecord Header;
  std::vector<std::string> Destinations;  // records 1..DestinationCount at index 0..
  std::vector<VolumeRecord> Volumes;      // volumes 1..VolumeCount at index 0.. (at least one)
};

// Reads exactly bytes.size() bytes at a file offset; false when it cannot.
using ReadAtFunction = std::function<bool(std::uint32_t offset, std::span<std::uint8_t> bytes)>;

// Reads the header at headerOffset and the tables behind it, none of which may reach end. A
// volume count of 0 is read as 1. False when they run past the end or a read fails.
bool ReadLibraryTables(const ReadAtFunction& read, std::uint32_t headerOffset, std::uint64_t end,
                       LibraryTablesRecord& tables);

// Where the directory and tables lie, checked against the bytes the file has (end: the file's
// size, or where the container trailer starts). 0 when they fit; otherwise the failure to report:
// 235 when no tag can be there, 49 when the directory holds no entry, 171 when it or the header
// runs past the end.
int CheckLibraryLayout(std::uint64_t end, std::uint32_t directoryOffset, std::uint32_t headerOffset);

// The member name of a 13-byte name field: the characters before its NUL.
std::string MemberNameOf(std::span<const std::uint8_t> field);
// A name that can be joined to a directory: NUL-terminated within its field and a plain 8.3 file
// name (no drive, no path separator, no "..", no device).
bool IsPlainMemberName(std::span<const std::uint8_t> field);

}  // namespace meridune
