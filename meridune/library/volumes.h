// The volumes of a library spread over several disks: switching to the volume that holds a
// member (asking for its disk on a removable drive and recognising it by DISK.ID, its volume
// label or the volume file), and reading the member data stream across volume boundaries.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace meridune {

// What the disk of volume n is expected to show, prepared before a switch.
struct VolumeNamesRecord {
  std::string LabelPath;  // "X:" and the label text, with a dot after its eighth character
  std::string ExpectedLibraryName, ExpectedSeriesName, ExpectedVolumeName;  // collapsed, upper case
  std::string PromptVolumeName;  // the volume name as written, blanks collapsed
};
extern VolumeNamesRecord VolumeNames;

inline constexpr std::uint32_t LastVolumeLimit = 0x7FFFFFFF;

// 1 when volume n is current (its file open) afterwards, 0 when n is outside 1..VolumeCount.
int SwitchToVolume(unsigned n);

// Reads up to buffer.size() bytes of the member data stream through the library's handle,
// crossing into the next volume when the current volume's share ends: the bytes read, or -1.
std::int32_t ReadLibraryStream(std::span<std::uint8_t> buffer);

// Volume n's file, with the library file's path renumbered when it names a volume set (a
// three-digit extension); a .PVL (and the container) is volume 1 itself.
void RenumberLibraryPath(unsigned n);

// Makes volume n current without asking for its disk: SetCurrentMediaTo.
void DeclareCurrentVolume(unsigned n);

void PrepareVolumeNames(unsigned n, char drive);
// Message 72 with the volume's name and the drive, the beep, and a key (Ctrl-X offers to quit).
void PromptForVolume(const std::string& name, char drive);

// The three lines of a DISK.ID file as bytes read: each ends at CR or LF, is upper-cased and has
// its blanks collapsed; lines are cut to 81 characters.
struct DiskIdLines {
  std::string Library, Series, Volume;
};
DiskIdLines ParseDiskId(std::span<const std::uint8_t> bytes);

}  // namespace meridune
