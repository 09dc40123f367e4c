/*
 * Answers questions about drives by asking DOS at each call, except for the network test, which
 * scans DriveMap, and the RAM drive test, which consults both. Functions taking text use its first
 * character as the letter, while the space functions take a number with 1 = A. The two space
 * figures share QueryDriveSpace, and the keep-DTA searches pass straight to the plain ones.
 */
#include "meridune/machine/drive_queries.h"


#include "meridune/common/script_text.h"
#include "meridune/machine/drive_map.h"
#include "meridune/machine/hardware_profile.h"

namespace meridune {
namespace {

int IndexOfText(std::string_view drive) { return drive.empty() ? -1 : DriveIndexOf(drive[0]); }

bool ParameterBlock(int index, pc::dos::DriveParameterBlock& dpb) {
  return pc::dos::GetDriveParameterBlock(static_cast<std::uint8_t>(index + 1), dpb);
}

}  // namespace

int IsCdromDrive(std::string_view drive) {
  int index = IndexOfText(drive);
  if (index < 0 || HardwareProfile.DosMajor < 3) return 0;
  // This check counts drives from 0, unlike the parameter block call, which gets index + 1.
  pc::dos::Registers r = pc::dos::CdromDriveCheck(static_cast<std::uint8_t>(index));
  // ADADh in BX shows that the CD-ROM extension answered at all; only then does a nonzero AX mean
  // that the drive is one of its own.
  return r.bx == 0xADAD && r.ax != 0;
}

int IsBernoulliDrive(std::string_view drive) {
  int index = IndexOfText(drive);
  pc::dos::DriveParameterBlock dpb;
  if (index < 0 || !ParameterBlock(index, dpb)) return 0;
  // The byte at offset 15 of the block: sectors per FAT (its low byte from DOS 4 on).
  return dpb.mediaDescriptor == 0xFD && (dpb.sectorsPerFat & 0xFF) > 2;
}

int IsRamDrive(std::string_view drive) {
  int index = IndexOfText(drive);
  // Needs the map built beforehand. Removable drives are turned away before DOS is asked for their
  // parameter block.
  if (index < 0 || DriveMap[index].DriveMedia == kMediaRemovable) return 0;
  pc::dos::DriveParameterBlock dpb;
  if (!ParameterBlock(index, dpb)) return 0;
  // The unit counts within the drive's own device driver, so the first drive of a separately
  // loaded driver has 0.
  return dpb.unit == 0;
}

int IsNetworkPresent() {
  for (const DriveMapEntry& e : DriveMap) {
    if (e.DriveClass == kDriveRemote) return 1;
  }
  return 0;
}

std::optional<pc::dos::DiskFreeSpace> QueryDriveSpace(std::uint8_t driveNumber) {
  pc::dos::DiskFreeSpace space;
  if (pc::dos::GetDiskFreeSpace(driveNumber, space) != 0) return std::nullopt;
  return space;
}

std::int32_t GetDriveFreeSpace(std::uint8_t driveNumber) {
  auto s = QueryDriveSpace(driveNumber);
  if (!s) return 0;
  // The first factor is widened so that the product is formed in 64 bits: 4 sectors * 1000
  // clusters * 512 bytes = 2048000.
  return static_cast<std::int32_t>(std::int64_t{s->sectorsPerCluster} * s->availableClusters * s->bytesPerSector);
}

std::int32_t GetDriveTotalSpace(std::uint8_t driveNumber) {
  auto s = QueryDriveSpace(driveNumber);
  if (!s) return 0;
  return static_cast<std::int32_t>(std::int64_t{s->sectorsPerCluster} * s->totalClusters * s->bytesPerSector);
}

int GetVolumeLabel(std::string& text) {
  std::string pattern = "_:\\*.*";
  // The letter must be taken before the text is cleared, since the same string carries the result:
  // "C" searches "C:\*.*" and comes back as the label, or empty with 1 returned.
  if (!text.empty()) pattern[0] = text[0];
  text.clear();
  pc::dos::FindData found;
  if (FindFirstEntry(pattern, pc::dos::kAttrVolume, found) != 0) return 1;
  text = AsciiUpperCased(found.name);
  return 0;
}

// The emulated DOS keeps the search state in the block itself, so no transfer area is switched.
int FindFirstEntry(std::string_view pattern, std::uint8_t attributes, pc::dos::FindData& block) {
  // DOS's various error codes all become 1, so callers cannot tell a missing path from an empty
  // result.
  return pc::dos::FindFirst(pattern, attributes, block) == 0 ? 0 : 1;
}

int FindNextEntry(pc::dos::FindData& block) { return pc::dos::FindNext(block) == 0 ? 0 : 1; }

int FindFirstKeepDta(std::string_view pattern, std::uint8_t attributes, pc::dos::FindData& block) {
  return FindFirstEntry(pattern, attributes, block);
}

int FindNextKeepDta(pc::dos::FindData& block) { return FindNextEntry(block); }

char GetCurrentDriveLetter() { return static_cast<char>('A' + pc::dos::GetCurrentDrive()); }

}  // namespace meridune
