// The drives at run time: the disk each one holds, its readiness and write protection, its
// geometry and space, and its sidecar of attributes and volume label.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/machine/machine.h"

namespace pc::dos {

// Name of the sidecar at each disk's root: not a DOS name, so DOS can neither see nor touch it.
inline constexpr const char* kSidecarName = ".brim-attributes";

const pc::machine::DriveConfig* DriveConfigOf(uint8_t drive);
// A drive number as DOS calls take it (0 = the current drive, 1 = A:) as a drive (0 = A:).
uint8_t DriveFromNumber(uint8_t number);
// The drive whose unit and disks a letter uses: itself, or the drive it is a second letter of.
uint8_t Physical(uint8_t drive);

// Makes the drive usable for an operation: present (else kInvalidDrive), a disk in it and ready
// (else a "not ready" critical error), and for writes not write-protected (a critical error too).
// On success `rootFd` is the disk's root folder.
uint16_t EnterDrive(uint8_t drive, bool write, int& rootFd);

struct Geometry {
  uint16_t bytesPerSector = 512;
  uint16_t sectorsPerCluster = 1;
  uint32_t totalClusters = 0;
  uint8_t mediaDescriptor = 0xF8;
  uint16_t sectorsPerFat = 0;
  uint32_t ClusterBytes() const { return uint32_t{bytesPerSector} * sectorsPerCluster; }
};
Geometry DriveGeometry(uint8_t drive);

// Free space: clusters not used, from the configured free space or from what the folder holds.
uint32_t FreeClusters(uint8_t drive);
// How many of `count` bytes written at `position` into a file of `size` bytes fit on the disk.
size_t WritableBytes(uint8_t drive, uint64_t size, uint64_t position, size_t count);
// Accounts for a file that grew or shrank (or a directory made or removed: 0 <-> one cluster).
void AccountFileSize(uint8_t drive, uint64_t before, uint64_t after);
void AccountDirectory(uint8_t drive, bool made);

// Attributes of the files of the drive's current disk by "DIR\NAME" (upper case); the directory
// bit is the host's, not kept here.
uint8_t StoredAttributes(uint8_t drive, const std::string& key);
uint16_t StoreAttributes(uint8_t drive, const std::string& key, uint8_t attributes);
void ForgetAttributes(uint8_t drive, const std::string& key);
void MoveAttributes(uint8_t drive, const std::string& from, const std::string& to);
std::string StoredLabel(uint8_t drive);
uint16_t StoreLabel(uint8_t drive, const std::string& label);

// Forgets what was read from the host (sidecars, listings, space, open roots), e.g. after a child
// ran or the machine changed; attributes not yet written are written first. Open handles stay
// valid; injected faults keep their counts.
void RefreshDrives();

}  // namespace pc::dos
