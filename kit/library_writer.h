// Builds distribution libraries as meridune reads them: a stand-alone NAME.PVL, a volume set
// NAME.001, NAME.002 ... whose member data runs across the volumes, or the sections of a library
// appended to a container.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kit/container_writer.h"
#include "meridune/library/library_format.h"

namespace kit {

struct LibraryMember {
  std::string name;            // upper-case 8.3 name
  std::vector<uint8_t> data;   // the file's bytes as installed
  uint8_t method = meridune::pvl::MethodStored;  // one method bit: stored, method 11 or 10
  bool crcValid = true;
  // The stored bytes as they stand, instead of packing data (damaged or hand-made streams);
  // Crc and ExpandedSize still come from data.
  std::optional<std::vector<uint8_t>> stored;
  uint8_t attributes = 0x20;
  uint16_t date = 0x2121;  // 1996-09-01
  uint16_t time = 0x51F2;  // 10:15:36
  std::array<uint8_t, 3> groups{};
  std::array<uint8_t, 3> requiredGroups{};
  uint16_t destination = 0;
  uint8_t defaultQueueFlags = meridune::pvl::QueueInquire;
};

struct LibraryVolume {
  std::string name;   // the insert-disk prompt's disk name; DISK.ID line 3
  std::string label;  // the expected volume label, without a dot
  uint32_t share = 0; // bytes of member data on this volume; the last volume holds the rest
};

struct LibrarySpec {
  std::string libraryName;
  std::string seriesName;
  uint8_t useDiskId = 0;
  uint8_t driveRequirement = 0;
  std::string defaultDirectory;
  std::vector<std::string> destinations;
  std::vector<LibraryMember> members;
  std::vector<LibraryVolume> volumes = {{}};  // one volume unless the set is split
};

// The 47-byte entry of a member whose stored bytes begin at offset of volume startVolume.
std::vector<uint8_t> EncodeMemberEntry(const LibraryMember& member, const std::vector<uint8_t>& stored,
                                       uint32_t offset, uint8_t startVolume);

// The volume files, volume 1 first (for one volume: the whole .PVL). Empty, with error set, when
// the description breaks a rule of the format.
std::vector<std::vector<uint8_t>> BuildLibrary(const LibrarySpec& spec, std::string& error);

// The three sections of the same library appended to a container (one volume).
std::optional<AppendedLibrary> BuildAppendedLibrary(const LibrarySpec& spec, std::string& error);

// DISK.ID of volume v (1-based): library name, series name and volume name, each ended by CR LF.
std::string DiskIdText(const LibrarySpec& spec, unsigned volume);

}  // namespace kit
